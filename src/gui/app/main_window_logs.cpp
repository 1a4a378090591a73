// The main window's part of several logs: "Datei > Logfile hinzufügen...",
// the tool window "Logs", the main log among them, the reference they are
// compared with and the errors against it, and what the graph and the map
// are handed to show of the logs beside the main log.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>

#include "app/loaded_log.h"
#include "app/main_window.h"
#include "app/wait_cursor.h"
#include "checkview/log_check_window.h"
#include "colour/colour_window.h"
#include "compare/reference.h"
#include "graph/graph_window.h"
#include "import/progress_window.h"
#include "logs/log_palette.h"
#include "logsview/accuracy_window.h"
#include "map/map_window.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"

namespace velomar {
namespace {

const QString kProgramTitle = QStringLiteral("Quendal Velomar");

QString ShortName(const QString& fileName) { return QFileInfo(fileName).fileName(); }

}  // namespace

// ---- The window and its settings -------------------------------------------

void TfrmGPSmain::CreateLogsWindow() {
    frmLogs = new TfrmLogs(this);
    // The window only reports what the user did; the work is done by the methods below, which end
    // in LogsChanged and fill the window's list anew from logs_. The rows it passes are indices
    // into logs_, so the rows must keep the order of that list.
    frmLogs->OnVisibleChanged = [this](QWidget*, bool visible) { LogsVisibleChanged(visible); };
    frmLogs->OnMainChosen = [this](int row) { RunGuarded(this, [this, row] { ChooseMainLog(row); }); };
    frmLogs->OnShownChanged = [this](int row, bool shown) { RunGuarded(this, [=, this] { SetLogShown(row, shown); }); };
    frmLogs->OnColourChanged = [this](int row, TColor32 c) { RunGuarded(this, [=, this] { SetLogColour(row, c); }); };
    frmLogs->OnRemove = [this](int row) { RunGuarded(this, [this, row] { RemoveLog(row); }); };
    frmLogs->OnReferenceChanged = [this](const TReferenceChoice& r) { RunGuarded(this, [this, r] { SetReference(r); }); };
    frmLogs->OnEachByValueChanged = [this](bool on) { RunGuarded(this, [this, on] { SetEachByValue(on); }); };
    // Before any settings exist: right of the main window's lower half when
    // the screen has room there, otherwise inside its lower right corner.
    const QRect main = OuterBounds(*this);
    const QRect own = OuterBounds(*frmLogs);
    // Stands in when there is no primary screen: so large that the test for room below practically
    // decides for the right side.
    QRect screen(0, 0, 1 << 16, 1 << 16);
    if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->availableGeometry();
    // QRect::right() is the last column inside, so + 1 is the first one outside and 8 the gap. A
    // main window at 100 with a width of 800 gives 908; a list 300 wide then ends at 1207. Where
    // the screen ends at 1199 it goes inside instead, to 900 - 300 - 16 = 584, but not left of the
    // main window's own edge.
    int left = main.right() + 1 + 8;
    if (left + own.width() - 1 > screen.right()) left = std::max(main.left(), main.right() + 1 - own.width() - 16);
    // The lower edge ends 40 pixels above the main window's, unless the list is too tall for that:
    // then the tops are level.
    SetOuterPos(*frmLogs, left, std::max(main.top(), main.bottom() + 1 - own.height() - 40));
    FitOnScreen(*frmLogs);
    // While this attribute is set, show() makes the window visible for Qt without putting it on
    // the screen, so ApplyLogsSettings may call show() before the main window is there.
    frmLogs->setAttribute(Qt::WA_DontShowOnScreen);
}

void TfrmGPSmain::CollectLogsSettings() {
    TVelomarOptions& o = *options_;
    // The place only once the window was on the screen or had one from the file.
    if (frmLogs->property("placed").toBool()) o.LogsPlace = OuterPlace(*frmLogs);
    o.LogsVisible = acViewLogs->isChecked();
    o.LogsEachByValue = eachByValue_;
}

void TfrmGPSmain::ApplyLogsSettings() {
    const TVelomarOptions& o = *options_;
    // A width or height of 0 means that no place was stored; the window then keeps the one
    // CreateLogsWindow gave it.
    if (o.LogsPlace.Width > 0 && o.LogsPlace.Height > 0) {
        RestorePlace(*frmLogs, o.LogsPlace);
        // Marks the place as worth saving, so CollectLogsSettings writes it back even if the
        // window stays closed for the whole run.
        frmLogs->setProperty("placed", true);
    }
    eachByValue_ = o.LogsEachByValue;
    frmLogs->cbAlleNachWert->setChecked(eachByValue_);
    acViewLogs->setChecked(o.LogsVisible);
    if (o.LogsVisible) frmLogs->show();
    else frmLogs->close();
}

void TfrmGPSmain::acViewLogsExecute() {
    ToggleToolWindow(acViewLogs, frmLogs);
    if (acViewLogs->isChecked()) frmLogs->setProperty("placed", true);
}

void TfrmGPSmain::LogsVisibleChanged(bool visible) {
    // CollectLogsSettings reads the window's visibility from this menu entry. While the program
    // closes, the entry keeps its state, or a window hidden on the way out could be remembered as
    // closed by the user.
    if (!closing_) acViewLogs->setChecked(visible);
    if (visible) frmLogs->setProperty("placed", true);
}

// Serves the menu and also LogsChanged, which calls it to refill the window while it is visible.
// The window is made at the first call and kept.
void TfrmGPSmain::acViewGenauigkeitExecute() {
    if (frmAccuracy == nullptr) {
        frmAccuracy = new TfrmAccuracy(this);
    }
    std::vector<TAccuracyLog> logs;
    for (int i = 0; i < LogCount(); ++i) {
        const TLoadedLog& log = LogAt(i);
        // The errors and the reference are handed over as plain pointers and stay owned by logs_
        // and reference_. Whoever replaces them must refill or empty this window, as LogsChanged
        // and DropLogsForLoad do. The pointer is null for a log without errors, such as the
        // reference itself.
        logs.push_back({ShortName(log.FileName), log.Colour, log.Errors.get(), i == mainLog_});
    }
    frmAccuracy->SetLogs(std::move(logs), reference_.get());
    frmAccuracy->show();
    frmAccuracy->raise();
}

// ---- Adding, choosing and removing logs ------------------------------------

const TVelomarList& TfrmGPSmain::TracksOf(int i) const {
    // The main log's positions are in the window's own Tracks, not in its entry of logs_;
    // ChooseMainLog swaps them in and out. Code that wants the positions of any log by index has
    // to come through here. For other logs the index must be in range, it is not checked.
    return i == mainLog_ ? Tracks : logs_[static_cast<std::size_t>(i)]->OwnTracks;
}

void TfrmGPSmain::acAddLogfileExecute() {
    OpenDialog1.InitialDir = LogDialogFolder();
    QString fileName;
    if (!Dialogs().OpenFile(this, OpenDialog1, fileName)) return;
    logFolder_ = QFileInfo(fileName).absolutePath();
    AddLogFile(fileName);
}

// The first file replaces the logs loaded, the rest join it. If the first cannot be imported,
// logs_ is left empty and AddLogFile opens the next one as the main log.
void TfrmGPSmain::OpenLogFiles(const QStringList& fileNames) {
    for (int i = 0; i < fileNames.size(); ++i) {
        if (i == 0) OpenLogFile(fileNames[i]);
        else AddLogFile(fileNames[i]);
    }
}

void TfrmGPSmain::DropLogsForLoad() {
    logs_.clear();
    mainLog_ = 0;
    reference_.reset();
    referenceChoice_ = {};
    // The shown logs point into the entries cleared above. They are emptied and handed out at
    // once, so that the views hold no pointer to a log that is gone.
    shownLogs_ = {};
    if (frmGraph && frmMap && frmFarbenType) HandOutTrackSettings();
    if (frmLogs) {
        frmLogs->SetLogs({}, referenceChoice_);
        frmLogs->SetNote(QString());
    }
    if (frmAccuracy) frmAccuracy->SetLogs({}, nullptr);
}

// Called after a successful load, when the positions are already in Tracks: the entry gets only
// the name, colour, result and moments, and its OwnTracks stay unused while it is the main log.
void TfrmGPSmain::TakeMainLog(const QString& fileName, const TLoadResult& result) {
    auto log = std::make_unique<TLoadedLog>();
    log->FileName = QFileInfo(fileName).absoluteFilePath();
    log->Colour = kLogColours[0];
    log->Result = result;
    if (Tracks.Get(0) != nullptr) log->Moments = MomentsOf(*Tracks.Get(0));
    logs_.clear();
    logs_.push_back(std::move(log));
    mainLog_ = 0;
    // No redraw here: OpenLogFile updates the geoid first and then rebuilds both views itself.
    LogsChanged(false);
}

void TfrmGPSmain::AddLogFile(const QString& fileName) {
    // Events can arrive while a log is being read, for instance at a message box; a second load
    // must not start inside the first.
    if (loading_) return;
    // Without a main log that has positions there is nothing to add to, so the file becomes the
    // main log.
    if (logs_.empty() || Tracks.Count() == 0 || Tracks.Get(0)->Count() == 0) {
        OpenLogFile(fileName);
        return;
    }
    const QString full = QFileInfo(fileName).absoluteFilePath();
    for (const auto& log : logs_) {
        if (log->FileName == full) {
            MessageDlg(this, QStringLiteral("Dieses Logfile ist schon geladen:\n") + QDir::toNativeSeparators(full),
                       TMsgKind::Information, mbOK);
            return;
        }
    }
    const std::string name = FileNameBytes(full);
    if (const TFileKind kind = FileKindOf(name); kind == TFileKind::Folder || kind == TFileKind::Other) {
        RaiseNotAFile(name, kind);
    }
    // The log is built outside logs_ and joins it only once it has been imported. A failure or an
    // exception on the way frees it and leaves the logs already loaded as they were, unlike
    // LoadLogFile, which clears them first.
    auto log = std::make_unique<TLoadedLog>();
    log->FileName = full;
    log->OwnLines.MapFile = true;
    log->OwnLines.LinesReadAgain = false;
    TGPSPosList& track = ClearForLoad(log->OwnLines, log->OwnTracks);
    TLoadResult result;
    {
        // The block ends the load before the list is updated: loading_ is false again, the
        // progress window is gone and the cursor is back when LogsChanged runs.
        TWaitCursor wait;
        auto progress = std::make_unique<TfrmProgress>(this);
        loading_ = true;
        // Resets loading_ on each way out of the block, including the exception and the early
        // return; left set, it would block further adding, choosing and removing.
        struct TLoadingFlag {
            bool& Flag;
            ~TLoadingFlag() { Flag = false; }
        } loadingFlag{loading_};
        progress->SetStatus("Lese Logfile...", 0, 0, 0);
        progress->show();
        // Its check waits until the log becomes the main log.
        TCheckOptions checking = LogCheckOptions();
        checking.Deferred = true;
        log->PendingCheck = std::make_unique<TLogCheck>(checking);
        TImportOptions reading;
        reading.ModernLogs = options_ && options_->ModernLogs;
        try {
            result = ReadAndImportLogFile(name, log->OwnLines, track, *progress, reading, log->PendingCheck.get(),
                                          TrackSettings());
        } catch (...) {
            progress->hide();
            throw;
        }
        progress->hide();
        if (!result.Ok) {
            // The message box gets the normal cursor. No Resume is needed, since the return ends
            // the wait cursor anyway.
            wait.Suspend();
            MessageDlg(this, UiText(FailureBoxText(result)), TMsgKind::Warning, mbOK);
            return;
        }
    }
    log->Result = result;
    log->Moments = MomentsOf(track);
    std::vector<TColor32> used;
    for (const auto& other : logs_) used.push_back(other->Colour);
    log->Colour = NextLogColour(used);
    logs_.push_back(std::move(log));
    LogsChanged();
    // The list of the logs comes up with the second: it holds their notes and the reference.
    if (!acViewLogs->isChecked()) acViewLogsExecute();
}

void TfrmGPSmain::RememberCheckReport(const TCheckReport& report) {
    // Kept with the main log so that ChooseMainLog can show it again without a second check. While
    // logs_ is still empty the report is not kept.
    if (mainLog_ >= 0 && mainLog_ < LogCount()) logs_[static_cast<std::size_t>(mainLog_)]->Report = report;
}

void TfrmGPSmain::ChooseMainLog(int i) {
    if (loading_ || i < 0 || i >= LogCount() || i == mainLog_) return;
    // The check reads the main log's lines and positions: it ends first, and its report is kept.
    WaitForLogCheck();
    TLoadedLog& before = *logs_[static_cast<std::size_t>(mainLog_)];
    TLoadedLog& after = *logs_[static_cast<std::size_t>(i)];
    // The order of the two pairs matters. With log 0 as main and log 2 chosen, the first pair
    // gives log 0 its own data back and leaves its unused lists in the window; the second brings
    // in the data of log 2 and parks the unused lists there. The other way round, log 0 would end
    // up with the data of log 2.
    Tracks.Swap(before.OwnTracks);
    std::swap(Lines, before.OwnLines);
    Tracks.Swap(after.OwnTracks);
    std::swap(Lines, after.OwnLines);
    mainLog_ = i;
    // The geoid table was made for the places of the former main log. Cleared here, the flag makes
    // UpdateGeoid below read a new table or drop the old one.
    geoidTableCurrent_ = false;
    SetPanelText(0, UiText(after.Result.StatusLines));
    SetPanelText(1, UiText(after.Result.StatusDistance));
    SetPanelText(2, QDir::toNativeSeparators(after.FileName));
    setWindowTitle(TitleFileName(ShortName(after.FileName)) + QStringLiteral(" \u2013 ") + kProgramTitle);
    if (after.Report) {
        frmLogCheck->ShowReport(*after.Report, after.FileName);
    } else if (after.PendingCheck) {
        // The first time this log is the main one: its check, noted while loading, runs now.
        // Moving it out means it is started once; later the kept report is shown.
        StartLogCheck(std::move(after.PendingCheck), after.FileName, after.Result);
    } else {
        // Neither report nor waiting check: the window is emptied, or it would go on showing the
        // former main log's findings.
        frmLogCheck->Clear();
    }
    UpdateGeoid();
    SignalsDataChanged();
    frmFarbenType->DataChanged();
    LogsChanged();
}

void TfrmGPSmain::RemoveLog(int i) {
    if (loading_ || i < 0 || i >= LogCount() || LogCount() < 2) return;
    // The data of the main log are in the window's Tracks and Lines, so another log takes over
    // first: log 1 when log 0 goes, otherwise log 0. The last remaining log cannot be removed, so
    // there is one to take over.
    if (i == mainLog_) ChooseMainLog(i == 0 ? 1 : 0);
    const QString name = ShortName(LogAt(i).FileName);
    // Only the owning pointers move up; the other entries keep their addresses, so pointers to
    // them stay valid. Those to the removed log are replaced in LogsChanged below.
    logs_.erase(logs_.begin() + i);
    // Indices behind the gap move down by one: with log 3 as main, removing log 1 makes it log 2.
    // The reference's index is treated the same way below.
    if (mainLog_ > i) --mainLog_;
    using K = TReferenceChoice::TKind;
    QString note;
    if (referenceChoice_.Kind == K::Log || referenceChoice_.Kind == K::MeanOfLog) {
        if (referenceChoice_.Log == i) {
            referenceChoice_ = {};
            note = QStringLiteral("Die Referenz \u201E%1\u201C wurde entfernt; die Logs werden mit keiner "
                                  "Referenz mehr verglichen.").arg(name);
        } else if (referenceChoice_.Log > i) {
            --referenceChoice_.Log;
        }
    }
    LogsChanged();
    // After LogsChanged, which sets the window's note itself and would overwrite this one.
    if (!note.isEmpty()) frmLogs->SetNote(note);
}

void TfrmGPSmain::SetLogShown(int i, bool shown) {
    if (i < 0 || i >= LogCount()) return;
    // The main log is always shown.
    logs_[static_cast<std::size_t>(i)]->Shown = shown || i == mainLog_;
    // Also when nothing changed: refilling the list sets the tick of the main log again after an
    // attempt to hide it.
    LogsChanged();
}

void TfrmGPSmain::SetLogColour(int i, TColor32 colour) {
    if (i < 0 || i >= LogCount()) return;
    // Sets the top byte, the opacity, to full: 0x00336699 becomes 0xFF336699.
    logs_[static_cast<std::size_t>(i)]->Colour = colour | 0xFF000000u;
    LogsChanged();
}

void TfrmGPSmain::SetReference(const TReferenceChoice& reference) {
    referenceChoice_ = reference;
    LogsChanged();
}

void TfrmGPSmain::SetEachByValue(bool eachByValue) {
    eachByValue_ = eachByValue;
    LogsChanged();
}

// ---- The comparison and what the views show ----------------------------------

void TfrmGPSmain::LogsChanged(bool redraw) {
    // Everything derived from logs_ is made anew here, in an order in which later steps use
    // earlier ones: time lookups, reference, errors, what the views show, the list. Any change to
    // the logs, their order or the reference has to end in a call of this.
    const int n = LogCount();
    if (n == 0) return;
    // Every log on the main log's days.
    const TLogMoments& mainMoments = logs_[static_cast<std::size_t>(mainLog_)]->Moments;
    for (int i = 0; i < n; ++i) {
        TLoadedLog& log = *logs_[static_cast<std::size_t>(i)];
        // In seconds. If only one of the two logs has dates, this one is moved by whole days: 3
        // days onto a dated main log give +259200, a dated log beside an undated main log goes the
        // other way. If both or neither have dates, it stays 0.
        double shift = 0;
        if (i != mainLog_ && log.Moments.ValidCount > 0 && mainMoments.ValidCount > 0) {
            if (!log.Moments.HasDates && mainMoments.HasDates) shift = 86400.0 * DaysOntoDates(log.Moments, mainMoments);
            else if (log.Moments.HasDates && !mainMoments.HasDates)
                shift = -86400.0 * DaysOntoDates(mainMoments, log.Moments);
        }
        log.Lookup = TMomentLookup(log.Moments, shift);
        log.Errors.reset();
    }

    // The reference.
    using K = TReferenceChoice::TKind;
    QStringList notes;
    reference_.reset();
    int referenceLog = -1;
    // A reference to the member, not a copy: when the index below is out of range and
    // referenceChoice_ is reset, choice is reset with it, and no row is marked as the reference
    // further down.
    const TReferenceChoice& choice = referenceChoice_;
    if ((choice.Kind == K::Log || choice.Kind == K::MeanOfLog) && (choice.Log < 0 || choice.Log >= n)) {
        referenceChoice_ = {};
    } else if (choice.Kind == K::Log) {
        const TGPSPosList* track = TracksOf(choice.Log).Get(0);
        if (track != nullptr) {
            reference_ = std::make_unique<TReference>(TReference::OfLog(*track));
            // Set only when the log itself is the reference, which is then left out of the
            // comparison. With the mean of a log it stays -1, so that log is compared with its own
            // mean like the others.
            referenceLog = choice.Log;
        }
    } else if (choice.Kind == K::MeanOfLog) {
        const TGPSPosList* track = TracksOf(choice.Log).Get(0);
        if (track != nullptr) {
            if (std::optional<TReference> mean = TReference::MeanOf(*track)) {
                reference_ = std::make_unique<TReference>(std::move(*mean));
            } else {
                notes << QStringLiteral("\u201E%1\u201C hat keine g\u00fcltige Position: es gibt kein Mittel.")
                             .arg(ShortName(LogAt(choice.Log).FileName));
            }
        }
    } else if (choice.Kind == K::FixedPoint) {
        reference_ = std::make_unique<TReference>(TReference::FixedPoint(choice.Lat, choice.Lon, choice.Height));
    }
    if (reference_ != nullptr && reference_->IsLog() && reference_->Moments().empty()) {
        notes << QStringLiteral("Die Referenz hat keine g\u00fcltige Position.");
    }

    // The errors of every other log against it.
    if (reference_ != nullptr) {
        std::vector<const TGPSPosList*> tracks;
        // Runs parallel to tracks, since the reference and logs without a track are skipped: with
        // three logs and log 1 as reference it holds 0 and 2, and series[1] belongs to log 2.
        std::vector<int> which;
        for (int i = 0; i < n; ++i) {
            if (i == referenceLog) continue;
            if (const TGPSPosList* track = TracksOf(i).Get(0)) {
                tracks.push_back(track);
                which.push_back(i);
            }
        }
        std::vector<TErrorSeries> series = ComputeErrors(*reference_, tracks);
        for (std::size_t k = 0; k < series.size() && k < which.size(); ++k) {
            TLoadedLog& log = *logs_[static_cast<std::size_t>(which[k])];
            if (log.Moments.ValidCount == 0) {
                notes << QStringLiteral("\u201E%1\u201C hat keine g\u00fcltige Position.").arg(ShortName(log.FileName));
            } else if (!series[k].Overlaps()) {
                notes << QStringLiteral("\u201E%1\u201C \u00fcberschneidet sich zeitlich nicht mit der Referenz: "
                                        "keine Abweichungen.").arg(ShortName(log.FileName));
            }
            log.Errors = std::make_unique<TErrorSeries>(std::move(series[k]));
        }
    }

    // What the views show.
    TShownLogs shown;
    TLoadedLog& main = *logs_[static_cast<std::size_t>(mainLog_)];
    // Points into the entry, as do the tracks, moments and errors of the others below. This holds
    // because logs_ owns its entries through pointers, so adding a log does not move them.
    shown.MainMoments = &main.Lookup;
    shown.MainColour = main.Colour;
    shown.MainName = ShortName(main.FileName).toStdString();
    shown.MainIsReference = referenceLog == mainLog_;
    shown.EachByValue = eachByValue_;
    const TTrackSettings settings = TrackSettings();
    for (int i = 0; i < n; ++i) {
        if (i == mainLog_) continue;
        TLoadedLog& log = *logs_[static_cast<std::size_t>(i)];
        if (!log.Shown || log.OwnTracks.Get(0) == nullptr) continue;
        TShownLog other;
        other.Track = log.OwnTracks.Get(0);
        other.Colour = log.Colour;
        other.Name = ShortName(log.FileName).toStdString();
        other.Moments = &log.Lookup;
        other.Settings = settings;
        // The common settings are copied for each log, then given that log's own errors; null when
        // there is no reference or the log is the reference itself.
        other.Settings.Errors = log.Errors.get();
        other.IsReference = i == referenceLog;
        shown.Others.push_back(std::move(other));
    }
    // Logs that share no time with the main log.
    for (const TShownLog& other : shown.Others) {
        // Compares the lookups, which already include the shift by days. Hidden logs are not in
        // the list of others and get no such note.
        if (!MomentsOverlap(*other.Moments, main.Lookup))
            notes << QStringLiteral("\u201E%1\u201C \u00fcberschneidet sich zeitlich nicht mit dem Hauptlog.")
                         .arg(QString::fromStdString(other.Name));
    }
    shownLogs_ = std::move(shown);
    // Must follow the assignment: the errors the views were given before have been freed above.
    HandOutTrackSettings();

    // The list.
    std::vector<TLogRow> rows;
    for (int i = 0; i < n; ++i) {
        const TLoadedLog& log = *logs_[static_cast<std::size_t>(i)];
        TLogRow row;
        row.Name = ShortName(log.FileName);
        row.Colour = log.Colour;
        const TGPSPosList* track = TracksOf(i).Get(0);
        row.Positions = track != nullptr ? track->Count() : 0;
        // Duration counts in days, the row in seconds: 0.5 becomes 43200.
        row.DurationSeconds = track != nullptr ? track->Duration(settings) * 86400.0 : 0;
        row.Shown = log.Shown;
        row.Main = i == mainLog_;
        // Wider than IsReference above: the log whose mean serves as the reference is marked in
        // the list too.
        row.Reference = reference_ != nullptr && (choice.Kind == K::Log || choice.Kind == K::MeanOfLog) && choice.Log == i;
        rows.push_back(row);
    }
    frmLogs->SetLogs(rows, referenceChoice_);
    frmLogs->SetNote(notes.join(QLatin1Char('\n')));
    // The same limit as in RemoveLog, which refuses to remove the only log.
    frmLogs->btnEntfernen->setEnabled(n > 1);
    // The accuracy window keeps no errors of before: they are gone.
    if (frmAccuracy != nullptr) {
        if (frmAccuracy->isVisible()) acViewGenauigkeitExecute();
        else frmAccuracy->SetLogs({}, nullptr);
    }

    if (!redraw) return;
    frmGraph->Rebuild();
    frmGraph->Redraw();
    frmMap->Rebuild();
    frmMap->Redraw();
}

}  // namespace velomar
