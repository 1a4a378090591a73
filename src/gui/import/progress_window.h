#pragma once
// The small window that accompanies the loading of one log file: what the loader
// is doing, a bar over the lines, the number of faulty lines and, on demand, the
// log of the faulty lines. After a load with faulty lines it stays open as a
// modal report until the user presses "Schließen".

#include <QDialog>
#include <QElapsedTimer>
#include <QProgressBar>

#include <string_view>

#include "import/fault_log.h"
#include "import/progress.h"
#include "platform/dialog_service.h"

class QFrame;
class QLabel;
class QPushButton;

namespace velomar {

class TFaultListModel;
class TFaultListView;

// A progress bar whose empty range (minimum = maximum) shows an empty bar
// rather than the style's busy animation.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TfrmProgress : public QDialog, public IProgress {
    Q_OBJECT
public:
    // Owner: the main window, over which the window is centred when it is shown.
    explicit TfrmProgress(QWidget* owner = nullptr);
    ~TfrmProgress() override;

    // Shows Text (repainted at once), sets the bar to Min..Max and Position,
    // closes the details, sets the error count to 0 and shrinks the window to
    // the status area. The faulty-line log is kept.
    void SetStatus(std::string_view text, int min, int max, int position) override;
    // Called before every line: stores the position; the bar follows a few dozen
    // times a second at most.
    void SetPosition(int position) override;
    // Shows Count; the count, its caption and "Details" are visible exactly when Count > 0.
    void SetErrorCount(int count) override;
    // Appends one faulty-line entry (Windows-1252) as the last line of the log.
    // The entries are kept packed (TFaultLog) with their places and reach
    // memLog together, a few times a second (see FlushLog): a flood of faulty
    // lines costs little time and memory.
    void AddLogLine(std::string_view text, TFaultPlace place) override;
    // Clicks "Details".
    void ClickDetails() override;
    int ErrorCount() const override { return errorCount_; }

    // Shows the window modally (the faulty-line report) until "Schließen".
    TModalResult ShowModal();

    // "Details": opens or closes the details area, growing or shrinking the window by its height.
    void pbDetailsClick();
    // "Schließen": ends the modal show with OK.
    void Button1Click();

    // The window's outer height: the client height plus the frame. Window managers
    // draw frames of their own size, so the frame counts as the fixed kFrameHeight.
    int OuterHeight() const { return height() + kFrameHeight; }
    void SetOuterHeight(int outerHeight);
    static constexpr int kFrameHeight = 30;

    // The last position passed to SetPosition (the bar may show it a moment later).
    int Position() const { return position_; }
    // Puts the collected log entries into memLog. Happens by itself when the
    // details open, the window is shown, the bar moves, or the event loop runs.
    void FlushLog();
    // The entries memLog shows, one line each (a NUL byte as "␀").
    QString LogText() const;
    // The entries of the log, shown or not.
    const TFaultLog& Log() const { return log_; }
    // Hands the entries over (to the report after the load); memLog is empty then.
    TFaultLog TakeLog();

    // Controls.
    QFrame* panAnzeige = nullptr;
    QLabel* labStatus = nullptr;
    TProgressBar* pbar1 = nullptr;
    QLabel* labErrorText = nullptr;
    QLabel* labErrorCount = nullptr;
    QPushButton* pbDetails = nullptr;
    QFrame* panDetail = nullptr;
    TFaultListView* memLog = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Places panAnzeige at the top and, while it is open, panDetail below it.
    void AlignControls();
    void CentreOverOwner();
    // Moves the bar to the stored position and lets waiting paint events through.
    // The bar at the last position, within its range.
    void MoveBar();
    void ShowPosition();
    // Lets paint and window events through while the load keeps the event loop
    // busy; the user's input waits until the load is over.
    void LetPaintThrough();
    // Until the window manager has put a newly shown window on the screen, paints go nowhere.
    void WaitUntilExposed();

    int errorCount_ = 0;
    int position_ = 0;
    // Every entry; memLog shows those published to its model.
    TFaultLog log_;
    TFaultListModel* logModel_ = nullptr;
    bool flushQueued_ = false;
    // SetPosition reads the clock only every kCallsPerClockCheck calls.
    int callsUntilClockCheck_ = 1;
    QElapsedTimer sinceRefresh_;
};

}  // namespace velomar
