/*
 * Runs velomar-info from its argument list to its exit status. Arguments become options and export
 * requests, contradictions are turned away before the log is opened, and the log is then loaded
 * into a TInfoRun, with a log check alongside if asked for. The report, the faulty lines, a table
 * and the exports are written from that one load, in this order. TConsoleProgress goes through the
 * load as its progress sink and afterwards supplies the collected faulty lines. The loader's texts
 * are Windows-1252 and are converted to UTF-8 on their way out, while file names arrive as UTF-8.
 */
#include "info_report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <sys/stat.h>

#include "check/check_json.h"
#include "compare_report.h"
#include "check/check_text.h"
#include "check/log_check.h"
#include "export/position_table.h"
#include "export/signal_table.h"
#include "export/track_export.h"
#include "import/fault_log.h"
#include "import/load_log.h"
#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"

namespace velomar {
namespace {

// Collects the faulty-line log and, on a terminal, draws a bar on standard error.
class TConsoleProgress : public IProgress {
public:
    explicit TConsoleProgress(bool showBar) : showBar_(showBar) {}
    // Takes a bar still on screen away when the object goes out of scope, for instance through an
    // exception that no handler here catches.
    ~TConsoleProgress() override { EndBar(); }

    // Starts a new stage. The old bar goes first, because a shorter status text would leave its
    // tail on the line. The error count and the drawing threshold start over, but the collected
    // log keeps the entries of earlier stages.
    void SetStatus(std::string_view text, int min, int max, int position) override {
        EndBar();
        status_ = Cp1252ToUtf8(text);
        min_ = min;
        max_ = max;
        errorCount_ = 0;
        nextDraw_ = 0;
        SetPosition(position);
    }
    void SetPosition(int position) override {
        // One integer comparison per line; the bar is drawn about a hundred times per stage.
        if (!showBar_ || position < nextDraw_ || max_ <= min_) return;
        // The guard above leaves max_ greater than min_, so the span is at least 1 and the
        // division below cannot be by zero.
        const int span = max_ - min_;
        // The next drawing is due one hundredth of the span further on, or one step on for spans
        // under 200: a span of 250 gives steps of 2, a span of 50 steps of 1.
        nextDraw_ = position + std::max(1, span / 100);
        // Multiplied as long long, because 100 times an offset above about 21 million no longer
        // fits a 32-bit int.
        const int percent = static_cast<int>((static_cast<long long>(position - min_) * 100) / span);
        // The bar is 30 characters wide, so 50 percent gives 15 marks and 99 percent gives 29; the
        // format pads the rest with blanks.
        const int filled = percent * 30 / 100;
        std::fprintf(stderr, "\r%s [%-30s] %3d%%", status_.c_str(), std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     percent);
        drawn_ = true;
    }
    void SetErrorCount(int count) override { errorCount_ = count; }
    // The report names no lines: the place is the viewer's.
    void AddLogLine(std::string_view text, TFaultPlace) override { log_.push_back(text); }
    void ClickDetails() override {}
    int ErrorCount() const override { return errorCount_; }

    const TFaultLog& Log() const { return log_; }
    // Goes back to the line start and erases to its end. May be called repeatedly: drawn_ makes a
    // further call, or one without a bar, print nothing.
    void EndBar() {
        if (drawn_) std::fputs("\r\033[K", stderr);
        drawn_ = false;
    }

private:
    bool showBar_;
    bool drawn_ = false;
    std::string status_;
    int min_ = 0, max_ = 0, nextDraw_ = 0, errorCount_ = 0;
    TFaultLog log_;
};

// An entry or a message as UTF-8, a NUL byte shown as "␀".
std::string ReportLine(std::string_view entry) {
    std::string text = Cp1252ToUtf8(entry);
    // The replacement is three bytes long, so the search goes on at + 3, just behind it.
    for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 3)) {
        text.replace(at, 1, "\xE2\x90\x80");
    }
    return text;
}

// Turns each CR into a line feed, since a bare CR on a terminal would make the next line overwrite
// the last. A CR LF pair would come out as two line feeds.
std::string CrToNewline(std::string text) {
    for (char& c : text) {
        if (c == '\r') c = '\n';
    }
    return text;
}

// 8 MiB; a smaller log is loaded without a bar.
constexpr long long kLargeFile = 8ll << 20;

// Standard error must be a terminal, so that redirected messages hold no control characters. If
// stat fails there is no bar, and reporting the unreadable file is left to the load.
bool WantsProgressBar(const std::string& fileName) {
    struct stat st {};
    return ::isatty(STDERR_FILENO) == 1 && ::stat(fileName.c_str(), &st) == 0 && st.st_size >= kLargeFile;
}

void Usage(std::ostream& err) {
    err << "Aufruf: velomar-info [--strict] [--positions | --signals] [--gpx DATEI] [--csv DATEI] [--kml DATEI] "
           "LOGDATEI\n"
           "       velomar-info --check [--json] [--max-speed KMH] [--strict] LOGDATEI\n"
           "       velomar-info --compare REFERENZ [--quality Q[,Q...]] [--json | --errors] [--strict] LOGDATEI...\n"
           "       velomar-info --reference BREITE,L\u00c4NGE[,H\u00d6HE] | --reference mean  [...] LOGDATEI...\n"
           "  DATEI -      ein Export in die Standardausgabe (nicht mit --positions, --signals, --check)\n"
           "  --check      pr\u00fcft das Log: S\u00e4tze, Pr\u00fcfsummen, Zeit, Fix, Spr\u00fcnge, Satelliten;\n"
           "               Ende mit 0 ohne Befund, 3 mit Befunden\n"
           "  --json       der Bericht als JSON\n"
           "  --max-speed  Sprung: zwei g\u00fcltige Positionen, mindestens 50 m auseinander, mit mehr\n"
           "               als KMH km/h (500, wenn nicht angegeben) oder, wenn das Log Geschwindigkeiten\n"
           "               schreibt, mehr als dem Dreifachen der geloggten plus 50 km/h dazwischen\n"
           "  --compare    vergleicht jedes Log mit dem Log REFERENZ (zur selben Zeit, dazwischen linear\n"
           "               interpoliert, wenn dessen Positionen h\u00f6chstens 2 s auseinander liegen):\n"
           "               CEP50, CEP95, R95, 2DRMS, Mittel und Standardabweichung Ost/Nord/H\u00f6he, ...\n"
           "  --reference  vergleicht mit einem festen Punkt (Grad, H\u00f6he in m \u00fcber dem Ellipsoid)\n"
           "               oder mit dem Mittel des ersten Logs (mean)\n"
           "  --quality    nur Positionen dieser Fix-Qualit\u00e4ten (GGA, z. B. 4 f\u00fcr RTK fest)\n"
           "  --errors     die Abweichung jeder Position als Tabelle (Tabulatoren), die Kennzahlen\n"
           "               dann in die Standardfehlerausgabe\n";
}

// The check's report on Out, as German text or JSON.
void WriteCheckReport(const TCheckReport& report, const std::string& fileName, bool json, std::ostream& out) {
    TTextOut text([&out, json](const char* data, std::size_t size) {
        if (json) {
            out.write(data, static_cast<std::streamsize>(size));
        } else {
            // Converting piece by piece is sound because Windows-1252 has one byte per character,
            // so a buffer boundary cannot split one. JSON is passed on unchanged.
            out << Cp1252ToUtf8(std::string_view(data, size));
        }
        return static_cast<bool>(out);
    });
    if (json) {
        WriteCheckJson(report, fileName, text);
    } else {
        WriteCheckText(report, Utf8ToCp1252(fileName), text);
    }
    text.Flush();
}

// One export option with its file name. ToStandardOutput is settled while the arguments are read,
// so conflicts over standard output show before the load.
struct TExportRequest {
    TExportFormat Format;
    std::string FileName;
    bool ToStandardOutput = false;  // "-", or a name of the file standard output goes to
};

// "-", as by convention, or the terminal, pipe or file that standard output goes to.
bool NamesStandardOutput(const std::string& fileName) {
    if (fileName == "-") return true;
    struct stat target {};
    struct stat output {};
    // Device and inode together identify the file, so with "--gpx a.gpx > a.gpx" the name counts
    // as standard output. A file that does not exist yet fails stat and counts as an ordinary
    // target.
    return ::stat(fileName.c_str(), &target) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
           target.st_dev == output.st_dev && target.st_ino == output.st_ino;
}

constexpr std::string_view kOneExportOnStandardOutput =
    "velomar-info: In die Standardausgabe kann nur ein Export geschrieben werden, und nur ohne --positions, "
    "--signals und --check.\n";

// Writes the exports of a loaded track; false (with the message on Err) when one could not be written.
// A FIFO or a device (/dev/null, a terminal) is written into as it is.
bool WriteExports(const std::vector<TExportRequest>& exports, const std::string& logName, const TGPSPosList& track,
                  std::ostream& out, std::ostream& err) {
    TKmlExport what;
    // Holds a pointer to the caller's track, which must outlive the exports.
    what.Track.Track = &track;
    what.Track.Name = TrackNameOf(logName);
    // Without a settings file: the valid positions, their heights as logged (the default settings).
    for (const TExportRequest& e : exports) {
        try {
            if (e.ToStandardOutput) {
                TTextOut text([&out](const char* data, std::size_t size) {
                    out.write(data, static_cast<std::streamsize>(size));
                    return static_cast<bool>(out);
                });
                WriteTrackExport(e.Format, what, text);
                // Both buffers are emptied here, the text's and then the stream's, so that a late
                // write error such as a full disk still counts as a failure of this export.
                if (!text.Flush() || !out.flush()) {
                    err << "velomar-info: " << e.FileName << ": Die Standardausgabe kann nicht geschrieben werden.\n";
                    return false;
                }
                continue;
            }
            // Checked before the target is opened, since the log may still be mapped and writing
            // over it would destroy the source. The exception is caught just below and so gets the
            // same message form as a failed save.
            if (IsSameFile(e.FileName, logName)) throw EInOutError(std::string(ExportOverLogMessage), EEXIST);
            SaveTrackExport(e.Format, what, e.FileName, Utf8ToCp1252(e.FileName), TDeviceTargets::WrittenStraight);
        } catch (const EInOutError& error) {
            err << "velomar-info: " << e.FileName << ": " << Cp1252ToUtf8(CrToNewline(WithFullStop(error.what())))
                << '\n';
            // The first failure ends the run of exports: later ones are not tried, and files
            // already written stay.
            return false;
        } catch (const std::bad_alloc&) {
            err << "velomar-info: " << e.FileName << ": Zu wenig Arbeitsspeicher.\n";
            return false;
        }
    }
    return true;
}

// The tab-separated table of every position (--positions) or of every satellite (--signals) on Out.
void WriteTable(const TGPSPosList& track, bool signals, std::ostream& out) {
    TTextOut text([&out](const char* data, std::size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
        return static_cast<bool>(out);
    });
    if (signals) {
        WriteSignalTable(track, SummariseSignals(track), text, '\t');
    } else {
        WritePositionTable(track, text, '\t');
    }
    text.Flush();
}

}  // namespace

// For callers that don't need the loaded data: lines and tracks are released on return. The other
// overload leaves them in the caller's TInfoRun.
int RunVelomarInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TInfoRun run;
    return RunVelomarInfo(args, out, err, run);
}

// Answers 0 for success, 1 when the log was read but the load was not Ok, 2 for wrong arguments,
// an unreadable file or lack of memory, and 3 when an export failed or the check has findings.
int RunVelomarInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TInfoRun& run) {
    // Must come before the parsing below, which knows neither --compare nor --reference and would
    // answer them with the usage text.
    if (AsksForComparison(args)) return RunComparison(args, out, err);
    bool positions = false;
    bool signals = false;
    bool check = false;
    bool json = false;
    TCheckOptions checking;
    TImportOptions reading;
    std::string fileName;
    std::vector<TExportRequest> exports;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--positions") {
            positions = true;
        } else if (arg == "--signals") {
            signals = true;
        } else if ((arg == "--gpx" || arg == "--csv" || arg == "--kml") && i + 1 < args.size() &&
                   !args[i + 1].empty()) {
            // Reached only with a non-empty file name following; otherwise the option falls
            // through to the usage error.
            const TExportFormat format =
                arg == "--gpx" ? TExportFormat::Gpx : arg == "--csv" ? TExportFormat::Csv : TExportFormat::Kml;
            ++i;
            exports.push_back({format, args[i], NamesStandardOutput(args[i])});
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--max-speed" && i + 1 < args.size() &&
                   TryStrToFloat(args[i + 1], checking.MaxSpeedKmh, '.') && checking.MaxSpeedKmh > 0) {
            // The condition has already parsed the value into checking. Text that is no number,
            // zero or a negative speed fails it and ends in the usage error.
            ++i;
        } else if (arg == "--strict") {
            reading = TImportOptions::Strict();
        } else if (arg == "-h" || arg == "--help") {
            // Help wins at once over whatever follows, and goes to standard output with status 0
            // because it was asked for.
            Usage(out);
            return 0;
        } else if (fileName.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
            // A lone "-" is taken as a log name, other words with a leading dash are not. A second
            // name finds fileName filled and ends in the usage error.
            fileName = arg;
        } else {
            Usage(err);
            return 2;
        }
    }
    // --check writes the report to standard output, --signals its table: one of them.
    if (fileName.empty() || (positions && signals) || (json && !check) || (check && signals)) {
        Usage(err);
        return 2;
    }
    const auto toOutput =
        std::count_if(exports.begin(), exports.end(), [](const TExportRequest& e) { return e.ToStandardOutput; });
    if (toOutput > 1 || (toOutput == 1 && (positions || signals || check))) {
        err << kOneExportOnStandardOutput;
        return 2;
    }

    TLogLines& lines = run.Lines;
    // Done in a moment, the run maps the log rather than copying it; a log
    // cut short meanwhile by another program ends it with a word, not a crash.
    lines.MapFile = true;
    lines.LinesReadAgain = check;  // the log check reads every line again
    EndProgramOnLostMappedBytes("velomar-info: " + fileName +
                                ": Die Datei wurde während des Lesens gekürzt oder ist nicht mehr lesbar.\n");
    TVelomarList& tracks = run.Tracks;
    // Declared outside the try block because the handlers erase its bar and the report below reads
    // its log.
    TConsoleProgress progress(WantsProgressBar(fileName));
    TLoadResult result;
    TLogCheck logCheck(checking);
    try {
        result = check ? LoadAndCheckLog(fileName, lines, tracks, progress, reading, logCheck)
                       : LoadLogFile(fileName, lines, tracks, progress, reading);
    } catch (const EInOutError& e) {
        progress.EndBar();
        err << "velomar-info: " << fileName << ": " << Cp1252ToUtf8(WithFullStop(e.what())) << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        progress.EndBar();
        err << "velomar-info: " << fileName << ": Zu wenig Arbeitsspeicher.\n";
        return 2;
    }
    // The bar has to go before the report, or the first line would land behind it when both
    // streams share a terminal.
    progress.EndBar();

    // With --signals standard output holds the satellite table alone, with an export there that export.
    std::ostream& report = signals || toOutput > 0 ? err : out;
    if (check) {
        WriteCheckReport(logCheck.Report(), fileName, json, out);
    } else if (result.Ok) {
        report << Cp1252ToUtf8(result.StatusLines) << '\n' << Cp1252ToUtf8(result.StatusDistance) << '\n';
    }
    if (!check && progress.ErrorCount() > 0) {
        report << "Fehlerhafte Zeilen: " << progress.Log().size() << '\n';
        progress.Log().ForEach([&report](std::string_view entry) { report << ReportLine(entry) << '\n'; });
    }
    if (positions || signals) WriteTable(*tracks.Get(0), signals, out);
    // Pushes out the report and table before a failure message goes to standard error, which keeps
    // the two in order.
    out.flush();
    if (!result.Ok) {
        err << ReportLine(CrToNewline(result.Message)) << '\n';
        // A failed load ends here, so no export file is created or replaced from it.
        return 1;
    }
    if (!WriteExports(exports, fileName, *tracks.Get(0), out, err)) return 3;
    return check && logCheck.Report().HasFindings() ? 3 : 0;
}

}  // namespace velomar
