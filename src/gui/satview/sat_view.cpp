#include "satview/sat_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QString>


#include "satview/earth_picture.h"
#include "satview/sat_chart.h"
#include "satview/sky_map.h"
#include "track/sky_cells.h"

namespace velomar {

namespace {

// Large enough that the discs of satellites near the zenith (elevation 80 and
// more, a quarter of the compass apart) do not cover one another, with the
// band for the horizon's discs and the compass letters around the chart.
constexpr int kDesignClientSize = 300;
const QString kTitle = QStringLiteral("Satelliten");
const QString kWholeLogTitle = QStringLiteral("Satelliten \u2013 ganzes Log");

}  // namespace

TSatImageView::TSatImageView(QWidget* parent) : QWidget(parent) {}

void TSatImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (Bitmap.isNull()) return;
    painter.drawImage(0, 0, Bitmap);
    // Moved to a screen of another pixel ratio: the chart is drawn anew for it.
    if (Bitmap.devicePixelRatio() != devicePixelRatioF() && OnRatioChanged) {
        QMetaObject::invokeMethod(this, OnRatioChanged, Qt::QueuedConnection);
    }
}

TfrmSatView::TfrmSatView(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSatView"));
    setWindowTitle(kTitle);

    imgSatView = new TSatImageView(this);
    imgSatView->setObjectName(QStringLiteral("imgSatView"));
    imgSatView->OnRatioChanged = [this] { ShowPosition(currentIndex_); };
    imgSatView->setToolTip(QStringLiteral("Die Satelliten der gew\u00e4hlten Position nach H\u00f6he und Richtung, "
                                          "gef\u00e4rbt nach Signalst\u00e4rke; umrandet: benutzt\n"
                                          "Rechtsklick: Ganzes Log"));

    acGanzesLog = new QAction(QStringLiteral("Ganzes Log"), this);
    acGanzesLog->setObjectName(QStringLiteral("acGanzesLog"));
    acGanzesLog->setCheckable(true);
    acGanzesLog->setToolTip(QStringLiteral("Alle Satellitenmeldungen des Logs in Feldern von 5\u00b0 \u00d7 5\u00b0, "
                                           "gef\u00e4rbt nach mittlerer Signalst\u00e4rke"));
    connect(acGanzesLog, &QAction::toggled, this, [this](bool on) { WholeLogToggled(on); });
    // A switch of the chart's own: the window keeps the chart's square.
    imgSatView->addAction(acGanzesLog);
    imgSatView->setContextMenuPolicy(Qt::ActionsContextMenu);

    resize(kDesignClientSize, kDesignClientSize);
    // Also before the first show, so that drawing while hidden has its size.
    imgSatView->setGeometry(0, 0, kDesignClientSize, kDesignClientSize);

    background_ = EarthPicture();
}

TfrmSatView::~TfrmSatView() = default;

void TfrmSatView::ShowPosition(int index) {
    if (Tracks == nullptr || Tracks->Count() == 0) return;
    currentIndex_ = index;
    const TGPSPosList* track = Tracks->Get(0);
    const TGPSPos* pos = track != nullptr ? track->Get(index) : nullptr;
    if (pos == nullptr) return;

    imgSatView->setUpdatesEnabled(false);
    const int w = imgSatView->width();
    const int h = imgSatView->height();
    const TChartFrame frame{kSkyMargin, imgSatView->devicePixelRatioF()};
    auto drawnFor = [&](const QImage& image) {
        return LogicalSize(image) == QSize(w, h) && image.devicePixelRatio() == frame.PixelRatio;
    };
    try {
        if (!drawnFor(chartBase_)) DrawChartBase(chartBase_, w, h, background_, frame);
        if (WholeLog()) {
            const TSkyCells& cells = GatherCells();  // first: gathering the cells forgets the old picture
            if (!drawnFor(wholeLogBase_)) {
                wholeLogBase_ = chartBase_;
                DrawSkyCells(wholeLogBase_, cells, frame.Margin);
            }
            surface_ = wholeLogBase_;
            DrawSatelliteMarks(surface_, &pos->Satellites, frame.Margin);
        } else {
            surface_ = chartBase_;
            DrawSatellites(surface_, &pos->Satellites, frame.Margin);
        }
    } catch (...) {
        // A failed chart leaves what was drawn; the view is updated all the same.
    }
    imgSatView->Bitmap = surface_;
    imgSatView->setUpdatesEnabled(true);
    imgSatView->repaint();
}

bool TfrmSatView::WholeLog() const { return acGanzesLog->isChecked(); }

void TfrmSatView::SetWholeLog(bool on) { acGanzesLog->setChecked(on); }

void TfrmSatView::WholeLogToggled(bool on) {
    setWindowTitle(on ? kWholeLogTitle : kTitle);
    ShowPosition(currentIndex_);
}

void TfrmSatView::DataChanged() {
    cells_.reset();
    wholeLogBase_ = QImage();
}

const TSkyCells& TfrmSatView::GatherCells() {
    if (!cells_) {
        cells_ = std::make_unique<TSkyCells>();
        if (const TGPSPosList* track = Tracks != nullptr ? Tracks->Get(0) : nullptr) cells_->AddTrack(*track);
        ++cellBuilds_;
        wholeLogBase_ = QImage();
    }
    return *cells_;
}

void TfrmSatView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from being minimised is not shown anew.
    if (!event->spontaneous() && OnVisibleChanged) OnVisibleChanged(this, true);
}

void TfrmSatView::closeEvent(QCloseEvent* event) {
    if (OnVisibleChanged) OnVisibleChanged(this, false);
    event->accept();  // closing only hides the window
}

void TfrmSatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (height() != width()) resize(width(), width());
    imgSatView->setGeometry(rect());
    ShowPosition(currentIndex_);
}

}  // namespace velomar
