#pragma once
// The main window: owns the loaded log and the tracks, creates every other
// window, docks the profile graph and the map, keeps the two tool windows in
// step with their menu entries, carries the graph's position to the map and
// the sky view, and moves the settings into and out of the windows.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "check/log_check_runner.h"
#include "geoid/egm96_geoid.h"
#include "import/log_lines.h"
#include "logs/shown_logs.h"
#include "logsview/logs_window.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "platform/dialog_service.h"
#include "platform/picture_export.h"
#include "platform/saved_file.h"
#include "track/gps.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;

namespace velomar {

class TfrmFarbenType;
class TfrmFaultReport;
class TfrmGraph;
class TfrmLogCheck;
class TfrmMap;
class TfrmOptionen;
class TfrmProgress;
class TfrmReferenzpunkte;
class TfrmSatView;
class TfrmSignals;
class TLogCheck;
struct TCheckOptions;
struct TLoadResult;
struct TLoadedLog;
class TReference;
class TfrmAccuracy;

class TfrmGPSmain : public QMainWindow {
    Q_OBJECT
public:
    // ProgramDir: where "Velomar.ini" lies and where the log dialog starts;
    // empty for the executable's directory.
    explicit TfrmGPSmain(const QString& programDir = QString());
    ~TfrmGPSmain() override;

    // The document.
    TLogLines Lines;
    TVelomarList Tracks;

    // The other windows, owned here.
    TfrmGraph* frmGraph = nullptr;
    TfrmMap* frmMap = nullptr;
    TfrmFarbenType* frmFarbenType = nullptr;
    TfrmSatView* frmSatView = nullptr;
    TfrmOptionen* frmOptionen = nullptr;
    TfrmReferenzpunkte* frmReferenzpunkte = nullptr;  // created when first asked for
    TfrmSignals* frmSignals = nullptr;                 // "Signalverlauf" (main_window_signals.cpp)
    TfrmLogCheck* frmLogCheck = nullptr;
    TfrmFaultReport* frmFaultReport = nullptr;         // created at the first load with faulty lines

    // Controls.
    QFrame* panToolbar = nullptr;
    QLabel* Image1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* panGraph = nullptr;
    QFrame* panMap = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[3] = {};
    QMenuBar* MainMenu1 = nullptr;
    TFileDialogOptions OpenDialog1;
    TFileDialogOptions OpenPictureDialog1;

    // Actions.
    QAction* acOpenLogfile = nullptr;
    QAction* acOpenKarte = nullptr;
    QAction* acExit = nullptr;
    QAction* acFarbauswahl = nullptr;
    QAction* acAbout = nullptr;
    QAction* acSaveGraphic = nullptr;
    QAction* acSaveProfil = nullptr;
    QAction* acOptions = nullptr;
    QAction* acSaveKalibrierung = nullptr;
    QAction* acViewSatelliten = nullptr;
    QAction* acKarteZoom100 = nullptr;
    QAction* acKarteZoomBesser = nullptr;
    QAction* acExportTrack = nullptr;
    QAction* acKarteReferenzpunkte = nullptr;
    QAction* acViewSignalverlauf = nullptr;
    QAction* acViewLogpruefung = nullptr;
    // The calibration's editing and the picture (main_window_map.cpp).
    QAction* acUndo = nullptr;
    QAction* acRedo = nullptr;
    QAction* acEditCalibration = nullptr;
    QAction* acResetCalibration = nullptr;
    QAction* acClosePicture = nullptr;
    // Right of the status panels: what the map says about the track's place,
    // shown only while it has something to say.
    QLabel* MapStatusPanel = nullptr;

    // The settings file in the directory of the executable (or the one given).
    QString SettingsFileName() const;

    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);

    // Loads a log into the first track with the progress window, the hourglass
    // and the reports; true when positions came out. Errors of reading the
    // file leave as exceptions (after the progress window is gone and the
    // cursor is back); a folder, a FIFO or a device is refused so before
    // anything shown is cleared. The lines of a log that did not load go once
    // its check is done.
    bool LoadLogFile(const QString& fileName);
    // The log check of a load ends on a thread of its own while the views are
    // drawn, and its report reaches "Logprüfung" when it is done. This waits
    // for it and shows it now.
    void WaitForLogCheck();

    // Values between the windows and the settings.
    void CollectSettings();
    void ApplySettings();
    // The settings as last collected from the windows or read from the file;
    // null until the window has created them.
    const TVelomarOptions* Settings() const { return options_.get(); }
    // What they make of the tracks' measures: the defaults while there are no settings.
    TTrackSettings TrackSettings() const;

    // Handlers of the other windows' events.
    void PositionChanged(int index);
    void ColoursChanged();
    void ColourWindowVisibleChanged(bool visible);
    void SatViewVisibleChanged(bool visible);

    // False when the map's question was cancelled (or failed).
    bool FormCloseQuery();

    // The program is ended by a signal (SIGTERM, SIGINT, SIGHUP): the settings
    // are written as on a normal close, and the program quits without asking
    // about an unsaved calibration, which stays unsaved. Settings that cannot
    // be written are reported on standard error, not in a message box.
    void EndBySignal();
    // The session manager asks before logout: the settings are written, and
    // until the user acts again a close asks nothing.
    void CommitSessionData();

    // What the actions do; the checkable ones act on the state before the click.
    void acOpenLogfileExecute();
    void acOpenKarteExecute();
    void acSaveKalibrierungExecute();
    void acSaveProfilExecute();
    void acSaveGraphicExecute();
    void acExitExecute();
    void acFarbauswahlExecute();
    void acViewSatellitenExecute();
    void acOptionsExecute();
    void acAboutExecute();
    void acKarteZoom100Execute();
    void acKarteZoomBesserExecute();
    void acExportTrackExecute();
    void acKarteReferenzpunkteExecute();
    void acViewSignalverlaufExecute();
    void SignalsVisibleChanged(bool visible);

    // ---- The map (main_window_map.cpp): "Bearbeiten > Rückgängig" and
    // "Wiederholen" of calibration steps; "Karte > Kalibrierung bearbeiten",
    // "Kalibrierung zurücksetzen" and "Karte schließen".
    void acUndoExecute();
    void acRedoExecute();
    void acEditCalibrationExecute();
    void acResetCalibrationExecute();
    void acClosePictureExecute();

    // ---- The log check (main_window_check.cpp): "Ansicht > Logprüfung".
    void acViewLogpruefungExecute();
    void LogCheckVisibleChanged(bool visible);
    // A finding's position chosen in the window: the graph's cursor goes there.
    void LogCheckPositionChosen(int position);

    // ---- The graph (main_window_graph.cpp).
    // The graph panel's share of the splitter's height, kept when the window's
    // height changes: the share last set, or the one the user has dragged the
    // splitter to since.
    double GraphShare() const;
    // The picture format the picture save dialogs offer first (the user's last choice).
    TPictureFormat LastPictureFormat() const { return pictureFormat_; }
    // ---- The map's background (main_window_tiles.cpp): "Karte > Kartenquelle".
    QMenu* mnuKartenquelle = nullptr;
    QAction* acKartenquelleBild = nullptr;
    QAction* acKartenquelleMbTiles = nullptr;
    QAction* acKartenquelleOrdner = nullptr;
    QAction* acKartenquelleServer = nullptr;
    void acKartenquelleBildExecute();
    void acKartenquelleMbTilesExecute();
    void acKartenquelleOrdnerExecute();
    void acKartenquelleServerExecute();
    // Each makes its source the map's background, or throws (the map stays as it was).
    void OpenMbTilesFile(const QString& fileName);
    void OpenTileFolder(const QString& folder);
    // The server of that name among the preset and those of Velomar.ini; empty: the last used.
    void OpenTileServer(const QString& name = QString());
    void ShowPictureMap();
    const TTileSettings& TileSettings() const { return tiles_; }

    // ---- Ways in besides the menu (main_window_desktop.cpp).
    // "Zuletzt geöffnet" under "Datei": the last logs, newest first.
    QMenu* mnuRecent = nullptr;
    QAction* acRecentClear = nullptr;
    const QStringList& RecentLogs() const { return recentLogs_; }
    // What "Logfile laden..." does once a file is chosen: load it, then the
    // status bar, the title, the views and the recent list.
    void OpenLogFile(const QString& fileName);
    // What "Karte laden..." does once a picture is chosen (the map asks first
    // when its calibration has unsaved changes).
    void OpenPictureFile(const QString& fileName);
    // The files named on the command line: the log, then the picture; a file
    // that does not exist or is no regular file is reported.
    // Further logs are added beside the first.
    void OpenFromCommandLine(const QString& logFile, const QString& pictureFile,
                             const QStringList& moreLogFiles = {});
    // Entry I of "Zuletzt geöffnet"; a log that is gone (or no regular file) is
    // reported and taken off the list.
    void OpenRecentLog(int i);
    void ClearRecentLogs();
    // Where the two open dialogs start.
    QString LogDialogFolder() const;
    QString PictureDialogFolder() const;

    // ---- Several logs (main_window_logs.cpp): "Datei > Logfile hinzufügen...",
    // the tool window "Logs" under "Ansicht", the reference they are compared
    // with, and "Ansicht > Genauigkeit".
    TfrmLogs* frmLogs = nullptr;
    TfrmAccuracy* frmAccuracy = nullptr;  // created when first asked for
    QAction* acAddLogfile = nullptr;
    QAction* acViewLogs = nullptr;
    QAction* acViewGenauigkeit = nullptr;
    void acAddLogfileExecute();
    void acViewLogsExecute();
    void acViewGenauigkeitExecute();
    void LogsVisibleChanged(bool visible);
    // Loads a log beside those loaded (the first log loads as by "Logfile
    // laden..."); a file loaded already is refused with a message.
    void AddLogFile(const QString& fileName);
    // The first replaces the logs loaded, the others are added.
    void OpenLogFiles(const QStringList& fileNames);
    int LogCount() const { return static_cast<int>(logs_.size()); }
    int MainLog() const { return mainLog_; }
    const TLoadedLog& LogAt(int i) const { return *logs_[static_cast<std::size_t>(i)]; }
    // The positions of log I, wherever they are kept.
    const TVelomarList& TracksOf(int i) const;
    void ChooseMainLog(int i);
    void RemoveLog(int i);
    void SetLogShown(int i, bool shown);
    void SetLogColour(int i, TColor32 colour);
    void SetReference(const TReferenceChoice& reference);
    void SetEachByValue(bool eachByValue);
    const TReferenceChoice& ReferenceChoice() const { return referenceChoice_; }
    // The reference of the comparison, or null (none chosen, or none to be had).
    const TReference* Reference() const { return reference_.get(); }
    const TShownLogs& ShownLogs() const { return shownLogs_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void CreateMenu();
    QAction* NewAction(const char* name, const char* category, const QString& caption, void (TfrmGPSmain::*execute)(),
                       bool checkable = false);
    void FormCreate();
    void FormDestroy();
    void PlaceToolWindows();
    void PutToolWindowsOnScreen();
    void ToggleToolWindow(QAction* action, QWidget* window);
    // main_window_desktop.cpp
    void CreateRecentMenu(QMenu* parent);
    void UpdateRecentMenu();
    void RememberRecentLog(const QString& fileName);
    void CollectDesktopSettings();
    void ApplyDesktopSettings();
    // CollectSettings, then the settings file written (unless it must be kept):
    // only what this program changed, other programs' changes kept. A file that
    // cannot be written is reported once a run.
    void SaveSettings();
    // The graph and the map take the settings' measures of the tracks (they
    // keep their own copy; the exports and the load ask TrackSettings).
    void HandOutTrackSettings();
    // main_window_map.cpp
    void CreateMapActions();
    void CreateEditMenu();
    void AddCalibrationEntries(QMenu* map);
    void ConnectMapWindow();
    void UpdateMapActions();
    // main_window_graph.cpp
    QSplitter* NewGraphSplitter(QWidget* parent);
    // The graph panel's height from its share, once the window is shown; at least
    // frmGraph's UsableHeight while the map keeps as much (a drag of the user's may go lower).
    void ApplyGraphShare();
    void CollectGraphSettings();
    void ApplyGraphSettings();
    // What an export wrote, in the status bar for a while.
    void ShowSaved(const std::optional<TSavedFile>& saved);
    // main_window_signals.cpp
    void CreateSignalWindow();
    void CollectSignalSettings();
    void ApplySignalSettings();
    // A log was loaded or failed to: the views of the whole log's signals start anew.
    void SignalsDataChanged();
    // main_window_heights.cpp
    // After a load and after the options: the geoid of EGM96 read for the
    // log's places when its heights take it, the user told once when its grid
    // is missing, and the settings handed out.
    void UpdateGeoid();
    // main_window_logs.cpp
    void CreateLogsWindow();
    void CollectLogsSettings();
    void ApplyLogsSettings();
    // Before a log replaces all: the other logs go, the reference with them.
    void DropLogsForLoad();
    // After a log replaced all: it is the one log.
    void TakeMainLog(const QString& fileName, const TLoadResult& result);
    // The moments, the reference, the errors and what the views show of the
    // logs anew, the list of the window "Logs" with them; the views redrawn
    // when Redraw.
    void LogsChanged(bool redraw = true);
    void RememberCheckReport(const TCheckReport& report);
    // main_window_tiles.cpp
    void CreateTileMenu(QMenu* map);
    void UpdateMapSourceActions();
    void CollectTileSettings();
    void ApplyTileSettings();
    // main_window_check.cpp
    void CreateLogCheckWindow();
    void CollectLogCheckSettings();
    void ApplyLogCheckSettings();
    TCheckOptions LogCheckOptions() const;
    // After a load: the window says the check is running; the rest of the
    // check goes on its thread once the views are drawn (StartPendingLogCheck).
    void StartLogCheck(std::unique_ptr<TLogCheck> check, const QString& fileName, const TLoadResult& result);
    void StartPendingLogCheck();
    // The report of run Generation into the window, once (a later run wins).
    void ShowFinishedLogCheck(unsigned generation);
    // main_window_faults.cpp: the report of faulty lines. A load closes the
    // last one; at its end it takes the progress window's entries; it opens
    // once the views are drawn (FaultReportDue) and the log check has
    // numbered the lines (NumberFaultReport), whichever comes last.
    void CloseFaultReport();
    void TakeFaultReport(TfrmProgress& progress, const QString& fileName, bool loaded);
    void NumberFaultReport(const TLogCheck& check);
    void FaultReportDue();

    QString programDir_;
    // The check of the last load, on its thread until its report is shown;
    // it reads Lines and Tracks, so nothing changes them while it runs.
    TLogCheckRunner logCheckRunner_;
    QString logCheckFile_;
    // The check of the last load until the window's events come next: the
    // views are drawn without it sharing the processor.
    std::unique_ptr<TLogCheck> pendingCheck_;
    TLoadResult pendingResult_;
    // The views of the last load are drawn: its report of faulty lines may open.
    bool faultReportDue_ = false;
    std::unique_ptr<TVelomarOptions> options_;
    // The geoid of EGM96 (on this thread alone), the table of the log shown
    // when its heights take it, and whether it is that log's.
    TEgm96Geoid geoid_;
    std::unique_ptr<TGeoidTable> geoidTable_;
    bool geoidTableCurrent_ = false;
    bool geoidMissingTold_ = false;
    bool loading_ = false;
    // Set once closing is allowed: the tool windows closing with the
    // application no longer count as the user's choice.
    bool closing_ = false;
    // The desktop's remembered state (main_window_desktop.cpp).
    QStringList recentLogs_;
    QString logFolder_;
    QString pictureFolder_;
    // Wanted height of the graph panel until the window is laid out (GraphHeight; 0: none given).
    int graphHeight_ = 0;
    double graphShare_ = 0;         // wanted share of the splitter (0: none yet)
    int appliedGraphHeight_ = -1;   // the panel's height the share gave last
    TPictureFormat pictureFormat_ = TPictureFormat::Bitmap;
    bool shownOnce_ = false;
    bool desktopApplied_ = false;
    // Velomar.ini as read at the start; it knows what to write back.
    std::unique_ptr<TSettingsFile> settingsFile_;
    // The user has been told that the settings file cannot be written.
    bool settingsFailureShown_ = false;
    // The session is ending: a close asks no question.
    bool sessionEnding_ = false;
    // The map's background and what Velomar.ini keeps of it.
    TTileSettings tiles_;
    bool tilesApplied_ = false;
    // The logs loaded together (main_window_logs.cpp); the main log's positions in Tracks.
    std::vector<std::unique_ptr<TLoadedLog>> logs_;
    int mainLog_ = 0;
    TReferenceChoice referenceChoice_;
    std::unique_ptr<TReference> reference_;
    TShownLogs shownLogs_;
    bool eachByValue_ = false;
};

}  // namespace velomar
