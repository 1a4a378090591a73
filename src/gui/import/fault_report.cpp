/*
 * Drives a modeless dialog that lists the faulty lines of a load and hands on the position of a
 * chosen one. SetReport fills the model and drops earlier line numbers, SetLineNumbers may follow,
 * and Open sizes, places and shows the window. While the owner's window is visible but not
 * exposed, Open only leaves a request in waitingForOwner_, and eventFilter calls it again once the
 * owner appears. Clear withdraws such a request together with the report.
 */
#include "import/fault_report.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "import/fault_report_list.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {
namespace {

// The list at its default size: as wide as the longest entry needs within
// these bounds, and this many rows high at most.
constexpr int kLeastListWidth = 460;
constexpr int kMostRowsShown = 16;
constexpr int kLeastRowsShown = 4;
// However small the window is made, the list keeps room for this many lines of text.
constexpr int kLeastListLines = 3;


}  // namespace

TfrmFaultReport::TfrmFaultReport(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmFaultReport"));
    setWindowTitle(QStringLiteral("Fehlerhafte Zeilen"));
    setFont(UiFontPixels(11));
    setModal(false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    model_ = new TFaultReportModel(this);
    lvFaults = new TFaultReportList(this);
    lvFaults->setObjectName(QStringLiteral("lvFaults"));
    lvFaults->SetReportModel(model_);
    lvFaults->setToolTip(QStringLiteral("Die fehlerhaften Zeilen des Logfiles, jede mit der Nummer ihrer Zeile, wie ein "
                                        "Texteditor sie z\u00e4hlt; ein Doppelklick f\u00fchrt den Cursor der Grafik zur "
                                        "Position"));
    const int lineHeight = lvFaults->fontMetrics().lineSpacing();
    lvFaults->setMinimumSize(kLeastListWidth / 2, kLeastListLines * lineHeight + 2 * lvFaults->frameWidth());
    layout->addWidget(lvFaults, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    labFaultCount = new QLabel(this);
    labFaultCount->setObjectName(QStringLiteral("labFaultCount"));
    buttons->addWidget(labFaultCount, 1);
    pbClose = new QPushButton(QStringLiteral("Schlie\u00dfen"), this);
    pbClose->setObjectName(QStringLiteral("pbClose"));
    pbClose->setDefault(true);
    pbClose->setMinimumWidth(75);
    buttons->addWidget(pbClose);
    layout->addLayout(buttons);

    // Closing only hides the dialog, as no delete-on-close is set here: the report and placed_
    // outlast it, and Open can show it again.
    connect(pbClose, &QPushButton::clicked, this, &QDialog::close);
    connect(lvFaults, &QListView::doubleClicked, this, [this](const QModelIndex& index) { ChooseRow(index.row()); });
}

TfrmFaultReport::~TfrmFaultReport() = default;

void TfrmFaultReport::SetReport(TFaultLog log, const QString& fileName, bool positions) {
    model_->SetLog(std::move(log));
    fileName_ = fileName;
    positions_ = positions;
    setWindowTitle(QStringLiteral("Fehlerhafte Zeilen \u2013 ") + TitleFileName(QFileInfo(fileName).fileName()));
    labFaultCount->setText(QStringLiteral("Fehlerhafte Zeilen: ") + QString::number(model_->rowCount()));
    // No line count is known yet, so the gutter gets room for a single digit until SetLineNumbers.
    lvFaults->FitRows(1);
}

void TfrmFaultReport::SetLineNumbers(const TEditorLines& lines, int lineCount) {
    model_->SetLineNumbers(lines);
    lvFaults->FitRows(lineCount);
}

void TfrmFaultReport::Clear() {
    // Reset so that an opening still awaited, or already queued by eventFilter, does not bring up
    // the emptied report.
    waitingForOwner_ = false;
    hide();
    model_->SetLog(TFaultLog());
    fileName_.clear();
    positions_ = false;
    setWindowTitle(QStringLiteral("Fehlerhafte Zeilen"));
    labFaultCount->clear();
}

bool TfrmFaultReport::HasReport() const { return model_->rowCount() > 0; }

bool TfrmFaultReport::HasLineNumbers() const { return model_->HasLineNumbers(); }

int TfrmFaultReport::Rows() const { return model_->rowCount(); }

QString TfrmFaultReport::EntryText(int row) const { return model_->EntryText(row); }

int TfrmFaultReport::LineNumber(int row) const { return model_->LineNumber(row); }

int TfrmFaultReport::PositionOf(int row) const { return positions_ ? model_->Place(row).Position : -1; }

void TfrmFaultReport::ChooseRow(int row) {
    if (row < 0 || row >= Rows()) return;
    lvFaults->setCurrentIndex(model_->index(row));
    const int position = PositionOf(row);
    // Position 0 is a real one. The callback is tested too, because calling an empty std::function
    // throws.
    if (position >= 0 && OnPositionChosen) OnPositionChosen(position);
}

void TfrmFaultReport::Open() {
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QWindow* ownerWindow = owner != nullptr ? owner->windowHandle() : nullptr;
    // Only a visible owner with a native window is waited for; with a hidden one the exposure that
    // ends the wait might not come.
    if (ownerWindow != nullptr && owner->isVisible() && !ownerWindow->isExposed()) {
        if (!waitingForOwner_) ownerWindow->installEventFilter(this);
        waitingForOwner_ = true;
        return;
    }
    waitingForOwner_ = false;
    // Sized before it is placed, since PlaceOverOwner centres the window by its size.
    FitToEntries();
    // Placed anew as well when the middle of the window lies on no screen, for instance after a
    // monitor was unplugged.
    if (!placed_ || QGuiApplication::screenAt(frameGeometry().center()) == nullptr) PlaceOverOwner();
    placed_ = true;
    show();
    raise();
    activateWindow();
    lvFaults->setFocus();
    lvFaults->scrollToTop();
    lvFaults->horizontalScrollBar()->setValue(0);
}

bool TfrmFaultReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* ownerWindow = qobject_cast<QWindow*>(watched);
        // An Expose event also comes when a window goes out of sight, so the event alone does not
        // prove that the owner is showing.
        if (ownerWindow != nullptr && ownerWindow->isExposed()) {
            ownerWindow->removeEventFilter(this);
            // After the owner has handled its exposure: then it is on the screen.
            if (waitingForOwner_) QMetaObject::invokeMethod(this, [this] {
                    // Asked again when the queued call runs: Clear or another Open may have come
                    // in between.
                    if (waitingForOwner_) Open();
                }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFaultReport::FitToEntries() {
    const QWidget* owner = parentWidget();
    const QScreen* shown = owner != nullptr ? owner->screen() : screen();
    const QRect area = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, 1600, 1000);
    const QMargins margins = layout()->contentsMargins();
    // The frame the window manager draws, roughly.
    constexpr int kFrame = 40;
    // The outer max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. An area 1920 wide gives 1728 - 16 - 40 = 1672 pixels at most.
    const int mostListWidth = std::max(kLeastListWidth, area.width() * 9 / 10 - margins.left() - margins.right() - kFrame);
    const int listWidth = std::clamp(lvFaults->OneLineWidth(), kLeastListWidth, mostListWidth);
    // A single entry still gets the room of 4 rows, and 200 entries get that of 16; the rest is
    // scrolled.
    const int rows = std::clamp(Rows(), kLeastRowsShown, kMostRowsShown);
    const int below = layout()->spacing() + std::max(pbClose->sizeHint().height(), labFaultCount->sizeHint().height());
    const int mostListHeight = std::max(lvFaults->minimumHeight(), area.height() * 7 / 10 - margins.top() -
                                                                        margins.bottom() - below - kFrame);
    // The height depends on the chosen width, because a narrower list wraps the longest entry into
    // more lines. Both measures use the gutter that FitRows has set, so FitRows has to come first.
    const int listHeight = std::clamp(lvFaults->HeightOfRows(rows, listWidth), lvFaults->minimumHeight(), mostListHeight);
    resize(listWidth + margins.left() + margins.right(), listHeight + margins.top() + margins.bottom() + below);
}

void TfrmFaultReport::PlaceOverOwner() {
    const QWidget* owner = parentWidget();
    QRect area;
    if (owner != nullptr) {
        area = owner->window()->frameGeometry();
    } else if (const QScreen* shown = screen()) {
        area = shown->availableGeometry();
    } else {
        return;
    }
    QRect frame = frameGeometry();
    // Only the window's own size counts here, without a frame; kTitleBar allows for the title bar
    // below.
    frame.setSize(size());
    frame.moveCenter(area.center());
    // Below the part to keep in sight, if the whole report fits there on the screen.
    const QRect keep = KeepInSight ? KeepInSight() : QRect();
    const QScreen* shown = QGuiApplication::screenAt(area.center());
    if (shown == nullptr) shown = screen();
    if (keep.isValid() && shown != nullptr) {
        constexpr int kGap = 8;
        // The frame the window manager draws above the window, roughly.
        constexpr int kTitleBar = 32;
        // QRect::bottom() is the last row inside, hence the 1. A part to keep from 100 with height
        // 400 ends at 499, so the report starts at 508; if it does not fit there, it stays
        // centred.
        const int top = keep.bottom() + 1 + kGap;
        if (top + kTitleBar + frame.height() <= shown->availableGeometry().bottom() + 1) frame.moveTop(top);
    }
    move(frame.topLeft());
}

}  // namespace velomar
