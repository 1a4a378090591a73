/*
 * Shows the satellites of one position of the first track as a chart in a square tool window.
 * ShowPosition composes the picture off screen from a cached base and the satellites, then hands
 * it to the child widget, which only paints it. A resize draws the last requested position again,
 * and showing or closing the window is reported through OnVisibleChanged.
 */
#include "satview/sat_view.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QString>


#include "satview/earth_picture.h"
#include "satview/sat_chart.h"

namespace velomar {

namespace {

constexpr int kDesignClientSize = 200;

}  // namespace

TSatImageView::TSatImageView(QWidget* parent) : QWidget(parent) {}

void TSatImageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!Bitmap.isNull()) painter.drawImage(0, 0, Bitmap);
}

TfrmSatView::TfrmSatView(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSatView"));
    setWindowTitle(QStringLiteral("Satelliten"));

    imgSatView = new TSatImageView(this);
    imgSatView->setObjectName(QStringLiteral("imgSatView"));
    imgSatView->setToolTip(QStringLiteral("Die Satelliten der gew\u00e4hlten Position nach H\u00f6he und Richtung, "
                                          "gef\u00e4rbt nach Signalst\u00e4rke; umrandet: benutzt"));

    resize(kDesignClientSize, kDesignClientSize);
    // Also before the first show, so that drawing while hidden has its size.
    imgSatView->setGeometry(0, 0, kDesignClientSize, kDesignClientSize);

    background_ = EarthPicture();
}

TfrmSatView::~TfrmSatView() = default;

void TfrmSatView::ShowPosition(int index) {
    if (Tracks == nullptr || Tracks->Count() == 0) return;
    // Kept before the position is looked up, since resizeEvent asks for this index again.
    currentIndex_ = index;
    const TGPSPosList* track = Tracks->Get(0);
    const TGPSPos* pos = track != nullptr ? track->Get(index) : nullptr;
    if (pos == nullptr) return;

    imgSatView->setUpdatesEnabled(false);
    const int w = imgSatView->width();
    const int h = imgSatView->height();
    try {
        // The base depends on the size alone and is redrawn only when that changes. Satellites go
        // onto a copy, so those of one position do not remain under the next.
        if (chartBase_.size() != QSize(w, h)) DrawChartBase(chartBase_, w, h, background_);
        surface_ = chartBase_;
        DrawSatellites(surface_, &pos->Satellites);
    } catch (...) {
        // A failed chart leaves what was drawn; the view is updated all the same.
    }
    imgSatView->Bitmap = surface_;
    imgSatView->setUpdatesEnabled(true);
    imgSatView->repaint();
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
    // The width decides: 260 by 200 becomes 260 by 260. The resize event this causes finds both
    // sides equal and goes no further.
    if (height() != width()) resize(width(), width());
    imgSatView->setGeometry(rect());
    ShowPosition(currentIndex_);
}

}  // namespace velomar
