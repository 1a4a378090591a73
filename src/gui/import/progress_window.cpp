#include "import/progress_window.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QThread>
#include <QWindow>

#include <algorithm>

#include "import/fault_list_view.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// Client size at design: the status area (85) above the details area (138).
constexpr int kClientWidth = 280;
constexpr int kStatusHeight = 85;
constexpr int kDetailHeight = 138;
constexpr int kButtonPanelHeight = 36;

// The bar and the count follow the load at most this often (milliseconds).
constexpr int kRefreshMs = 40;
// SetPosition runs for every line; the clock is read only every this many calls.
constexpr int kCallsPerClockCheck = 256;
// How long a newly shown window may take to appear before the load goes on.
constexpr int kExposeWaitMs = 250;

QLabel* NewLabel(QWidget* parent, const char* name, int x, int y, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QRect& place, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

}  // namespace

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {}

void TProgressBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    if (option.minimum == option.maximum) {
        // An empty range is an empty bar, not "busy".
        option.minimum = 0;
        option.maximum = 1;
        option.progress = 0;
    }
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

TfrmProgress::TfrmProgress(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Fortschritt"));
    setFont(UiFontPixels(11));
    setSizeGripEnabled(false);
    resize(kClientWidth, kStatusHeight + kDetailHeight);

    panAnzeige = new QFrame(this);
    panAnzeige->setObjectName(QStringLiteral("panAnzeige"));
    panAnzeige->setFrameShape(QFrame::NoFrame);
    panAnzeige->setGeometry(0, 0, kClientWidth, kStatusHeight);

    labStatus = NewLabel(panAnzeige, "labStatus", 8, 12, QString());
    pbar1 = new TProgressBar(panAnzeige);
    pbar1->setObjectName(QStringLiteral("pbar1"));
    pbar1->setGeometry(8, 32, 269, 17);
    pbar1->setTextVisible(false);
    pbar1->setRange(0, 100);
    pbar1->setValue(0);
    labErrorText = NewLabel(panAnzeige, "labErrorText", 8, 56, QStringLiteral("Fehlerhafte Zeilen:"));
    // The count stands at 100 unless the caption before it is wider in the font at hand.
    const int countLeft = std::max(100, labErrorText->geometry().right() + 6);
    labErrorCount = NewLabel(panAnzeige, "labErrorCount", countLeft, 56, QStringLiteral("0"));
    // Wide enough for any count once and for all: sizing it at every faulty line
    // would cost more than the line itself.
    labErrorCount->resize(labErrorCount->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + 2,
                          labErrorCount->height());
    pbDetails = NewButton(panAnzeige, "pbDetails", QRect(200, 52, 75, 25), QStringLiteral("Details"));
    connect(pbDetails, &QPushButton::clicked, this, [this] { pbDetailsClick(); });

    panDetail = new QFrame(this);
    panDetail->setObjectName(QStringLiteral("panDetail"));
    panDetail->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panDetail->setLineWidth(1);
    panDetail->setGeometry(0, kStatusHeight, kClientWidth, kDetailHeight);

    // A report to read and copy from, not to edit.
    memLog = new TFaultListView(panDetail);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setFrameShape(QFrame::NoFrame);
    logModel_ = new TFaultListModel(log_, this);
    memLog->SetFaultModel(logModel_);
    memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QFrame(panDetail);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Button1 = NewButton(Panel1, "Button1", QRect(96, 6, 75, 25), QStringLiteral("Schließen"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Enter leaves the report, wherever the focus is.
    pbDetails->setAutoDefault(false);
    Button1->setDefault(true);

    AlignControls();
    sinceRefresh_.start();
    SetErrorCount(0);
}

TfrmProgress::~TfrmProgress() = default;

void TfrmProgress::SetStatus(std::string_view text, int min, int max, int position) {
    labStatus->setText(UiText(text));
    labStatus->adjustSize();
    labStatus->repaint();

    pbar1->setMinimum(min);
    pbar1->setMaximum(max);
    position_ = position;
    MoveBar();

    panDetail->hide();
    FlushLog();
    SetErrorCount(0);
    SetOuterHeight(panAnzeige->height() + kFrameHeight);

    WaitUntilExposed();
    LetPaintThrough();
    callsUntilClockCheck_ = 1;
}

void TfrmProgress::SetPosition(int position) {
    position_ = position;
    if (--callsUntilClockCheck_ > 0) return;
    callsUntilClockCheck_ = kCallsPerClockCheck;
    if (sinceRefresh_.hasExpired(kRefreshMs)) ShowPosition();
}

void TfrmProgress::SetErrorCount(int count) {
    errorCount_ = count;
    labErrorCount->setText(QString::number(count));
    const bool visible = count > 0;
    const bool switched = labErrorCount->isHidden() == visible;
    labErrorCount->setVisible(visible);
    labErrorText->setVisible(visible);
    pbDetails->setVisible(visible);
    // A log full of faulty lines calls this for each of them: the count on the
    // screen follows at the pace of the bar, the controls appear at once.
    if (switched || sinceRefresh_.hasExpired(kRefreshMs)) {
        MoveBar();
        repaint();
        LetPaintThrough();
    }
}

void TfrmProgress::AddLogLine(std::string_view text, TFaultPlace place) {
    log_.push_back(text, place);
    // With the log in sight, an entry shows at once.
    if (memLog->isVisible()) {
        FlushLog();
        return;
    }
    if (!flushQueued_) {
        // Should nothing else bring them in, the event loop does.
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { FlushLog(); }, Qt::QueuedConnection);
    }
}

void TfrmProgress::FlushLog() {
    flushQueued_ = false;
    if (static_cast<std::size_t>(logModel_->rowCount()) == log_.size()) return;
    logModel_->Publish();
    memLog->FitWidth(log_);
}

QString TfrmProgress::LogText() const { return memLog->AllText(); }

TFaultLog TfrmProgress::TakeLog() {
    logModel_->Forget();
    TFaultLog taken = std::move(log_);
    log_.clear();
    return taken;
}

void TfrmProgress::ClickDetails() { pbDetailsClick(); }

TModalResult TfrmProgress::ShowModal() { return Dialogs().ExecModal(*this); }

void TfrmProgress::pbDetailsClick() {
    if (!panDetail->isHidden()) {
        panDetail->hide();
        SetOuterHeight(OuterHeight() - panDetail->height());
    } else {
        SetOuterHeight(OuterHeight() + panDetail->height());
        FlushLog();
        panDetail->show();
        AlignControls();
        // The log opens at its newest entry, from the left: laid out now, not
        // at the next turn of the event loop, so that its end is known.
        memLog->doItemsLayout();
        memLog->scrollToBottom();
        memLog->horizontalScrollBar()->setValue(0);
    }
}

void TfrmProgress::Button1Click() { accept(); }

void TfrmProgress::SetOuterHeight(int outerHeight) {
    resize(width(), std::max(outerHeight - kFrameHeight, 0));
    // A hidden window gets its resize event only when it is shown.
    AlignControls();
}

void TfrmProgress::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FlushLog();
        CentreOverOwner();
        MoveBar();
    }
    QDialog::showEvent(event);
}

void TfrmProgress::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    AlignControls();
}

void TfrmProgress::keyPressEvent(QKeyEvent* event) {
    // No caption buttons, no Escape: "Schließen" ends the report.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProgress::AlignControls() {
    const int w = width();
    panAnzeige->setGeometry(0, 0, w, panAnzeige->height());
    if (panDetail->isHidden()) return;  // keeps the height it last had
    const int top = panAnzeige->height();
    panDetail->setGeometry(0, top, w, std::max(height() - top, 0));
    // Inside the bevel: the log above the button panel.
    const QRect inner = panDetail->contentsRect();
    const int panelHeight = std::min(kButtonPanelHeight, inner.height());
    Panel1->setGeometry(inner.left(), inner.bottom() + 1 - panelHeight, inner.width(), panelHeight);
    memLog->setGeometry(inner.left(), inner.top(), inner.width(), inner.height() - panelHeight);
}

void TfrmProgress::CentreOverOwner() {
    QRect area;
    if (QWidget* owner = parentWidget()) {
        area = owner->window()->frameGeometry();
    } else if (QScreen* shown = screen()) {
        area = shown->availableGeometry();
    } else {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TfrmProgress::MoveBar() { pbar1->setValue(std::clamp(position_, pbar1->minimum(), pbar1->maximum())); }

void TfrmProgress::ShowPosition() {
    MoveBar();
    FlushLog();
    LetPaintThrough();
}

void TfrmProgress::LetPaintThrough() {
    if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceRefresh_.restart();
}

void TfrmProgress::WaitUntilExposed() {
    if (!isVisible()) return;
    QWindow* shown = windowHandle();
    if (shown == nullptr || shown->isExposed()) return;
    QElapsedTimer waited;
    waited.start();
    while (!shown->isExposed() && !waited.hasExpired(kExposeWaitMs)) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
}

}  // namespace velomar
