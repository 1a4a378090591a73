// The main window's loading of a log into the first track: the progress
// window, the hourglass and the reports around the reading.
#include "app/main_window.h"
#include "app/wait_cursor.h"
#include "check/log_check.h"
#include "checkview/log_check_window.h"
#include "import/load_log.h"
#include "import/progress_window.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace velomar {

bool TfrmGPSmain::LoadLogFile(const QString& fileName) {
    const std::string name = FileNameBytes(fileName);
    // A folder, a FIFO or a device is refused before anything is cleared (and
    // the reading refuses it again, should it take the file's place meanwhile).
    if (const TFileKind kind = FileKindOf(name); kind == TFileKind::Folder || kind == TFileKind::Other) {
        RaiseNotAFile(name, kind);
    }
    SetPanelText(0, QString());
    // Destroyed in reverse: the progress window goes before the cursor comes back.
    TWaitCursor wait;
    auto progress = std::make_unique<TfrmProgress>(this);
    loading_ = true;
    struct TLoadingFlag {
        bool& Flag;
        ~TLoadingFlag() { Flag = false; }
    } loadingFlag{loading_};

    // The check of the last log reads it until it is dropped; then the
    // previous log is gone before the progress window shows.
    pendingCheck_.reset();
    logCheckRunner_.Drop();
    CloseFaultReport();
    TGPSPosList& track = ClearForLoad(Lines, Tracks);
    DropLogsForLoad();
    geoidTableCurrent_ = false;
    progress->SetStatus("Lese Logfile...", 0, 0, 0);
    progress->show();
    TLoadResult result;
    // The load only notes where its positions come from; the check reads the
    // lines after it, while the views are drawn.
    TCheckOptions checking = LogCheckOptions();
    checking.Deferred = true;
    auto check = std::make_unique<TLogCheck>(checking);
    try {
        TImportOptions reading;
        reading.ModernLogs = options_ && options_->ModernLogs;
        result = ReadAndImportLogFile(name, Lines, track, *progress, reading, check.get(), TrackSettings());
    } catch (...) {
        // Reading the file failed: no importer ran, so there is no report to show.
        progress->hide();
        frmLogCheck->Clear();
        throw;
    }
    // Before the check can number its lines (a message box below lets events through).
    TakeFaultReport(*progress, fileName, result.Ok);
    StartLogCheck(std::move(check), fileName, result);
    if (result.Ok) {
        SetPanelText(0, UiText(result.StatusLines));
        SetPanelText(1, UiText(result.StatusDistance));
    } else {
        wait.Suspend();
        MessageDlg(this, UiText(FailureBoxText(result)), TMsgKind::Warning, mbOK);
        wait.Resume();
    }
    progress->hide();
    return result.Ok;
}

}  // namespace velomar
