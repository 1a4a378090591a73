// The main window's part of the log check: the window "Logprüfung" under
// "Ansicht", filled after every load, its place in the settings, and a
// chosen finding's position handed to the graph's cursor.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "app/main_window.h"
#include "check/log_check.h"
#include "checkview/log_check_window.h"
#include "graph/graph_window.h"
#include "platform/window_bounds.h"

namespace velomar {

void TfrmGPSmain::CreateLogCheckWindow() {
    frmLogCheck = new TfrmLogCheck(this);
    frmLogCheck->OnVisibleChanged = [this](QWidget*, bool visible) { LogCheckVisibleChanged(visible); };
    frmLogCheck->OnPositionChosen = [this](int position) { LogCheckPositionChosen(position); };
    // Before any settings exist: inside the main window's lower right corner.
    const QRect main = OuterBounds(*this);
    const QRect own = OuterBounds(*frmLogCheck);
    SetOuterPos(*frmLogCheck, std::max(main.left(), main.right() + 1 - own.width() - 16),
                std::max(main.top(), main.bottom() + 1 - own.height() - 40));
    FitOnScreen(*frmLogCheck);
    // Put on the screen only after the main window (see PutToolWindowsOnScreen).
    frmLogCheck->setAttribute(Qt::WA_DontShowOnScreen);
}

void TfrmGPSmain::CollectLogCheckSettings() {
    TVelomarOptions& o = *options_;
    o.LogCheckPlace = OuterPlace(*frmLogCheck);
    o.LogCheckVisible = acViewLogpruefung->isChecked();
}

void TfrmGPSmain::ApplyLogCheckSettings() {
    const TVelomarOptions& o = *options_;
    if (o.LogCheckPlace.Width > 0 && o.LogCheckPlace.Height > 0) RestorePlace(*frmLogCheck, o.LogCheckPlace);
    acViewLogpruefung->setChecked(o.LogCheckVisible);
    if (o.LogCheckVisible) {
        frmLogCheck->show();
    } else {
        frmLogCheck->close();
    }
}

TCheckOptions TfrmGPSmain::LogCheckOptions() const {
    TCheckOptions options;
    if (options_ && options_->LogCheckMaxSpeed > 0) options.MaxSpeedKmh = options_->LogCheckMaxSpeed;
    return options;
}

void TfrmGPSmain::StartLogCheck(std::unique_ptr<TLogCheck> check, const QString& fileName,
                                const TLoadResult& result) {
    logCheckFile_ = fileName;
    frmLogCheck->ShowRunning(fileName);
    pendingCheck_ = std::move(check);
    pendingResult_ = result;
    QMetaObject::invokeMethod(this, [this] { StartPendingLogCheck(); }, Qt::QueuedConnection);
}

void TfrmGPSmain::StartPendingLogCheck() {
    if (pendingCheck_ == nullptr) return;
    logCheckRunner_.Start(std::move(pendingCheck_), Lines, Tracks.Get(0), pendingResult_, [this](unsigned generation) {
        // Called on the check's thread: the report goes in on the window's own.
        QMetaObject::invokeMethod(
            this, [this, generation] { ShowFinishedLogCheck(generation); }, Qt::QueuedConnection);
    });
}

void TfrmGPSmain::ShowFinishedLogCheck(unsigned generation) {
    if (generation != logCheckRunner_.Generation()) return;
    const std::unique_ptr<TLogCheck> check = logCheckRunner_.Take();
    // The lines of a log that did not load are read no more: their memory goes back.
    if (!pendingResult_.Ok) Lines.Clear();
    if (check == nullptr) return;
    NumberFaultReport(*check);
    RememberCheckReport(check->Report());
    frmLogCheck->ShowReport(std::move(check->Report()), logCheckFile_);
}

void TfrmGPSmain::WaitForLogCheck() {
    StartPendingLogCheck();
    ShowFinishedLogCheck(logCheckRunner_.Generation());
}

void TfrmGPSmain::acViewLogpruefungExecute() { ToggleToolWindow(acViewLogpruefung, frmLogCheck); }

void TfrmGPSmain::LogCheckVisibleChanged(bool visible) {
    if (!closing_) acViewLogpruefung->setChecked(visible);
}

void TfrmGPSmain::LogCheckPositionChosen(int position) {
    RunGuarded(this, [this, position] {
        // As the keys move it: the map and the sky view follow the graph.
        if (!frmGraph->MoveCursorToPosition(position)) PositionChanged(position);
    });
}

}  // namespace velomar
