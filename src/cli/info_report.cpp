#include "cli/info_report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <sys/stat.h>

#include "import/load_log.h"
#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

namespace velomar {
namespace {

// Collects the faulty-line log and, on a terminal, draws a bar on standard error.
class TConsoleProgress : public IProgress {
public:
    explicit TConsoleProgress(bool showBar) : showBar_(showBar) {}
    ~TConsoleProgress() override { EndBar(); }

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
        const int span = max_ - min_;
        nextDraw_ = position + std::max(1, span / 100);
        const int percent = static_cast<int>((static_cast<long long>(position - min_) * 100) / span);
        const int filled = percent * 30 / 100;
        std::fprintf(stderr, "\r%s [%-30s] %3d%%", status_.c_str(), std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     percent);
        drawn_ = true;
    }
    void SetErrorCount(int count) override { errorCount_ = count; }
    void AddLogLine(std::string_view text) override { log_.emplace_back(text); }
    void ClickDetails() override {}
    int ErrorCount() const override { return errorCount_; }

    const std::vector<std::string>& Log() const { return log_; }
    void EndBar() {
        if (drawn_) std::fputs("\r\033[K", stderr);
        drawn_ = false;
    }

private:
    bool showBar_;
    bool drawn_ = false;
    std::string status_;
    int min_ = 0, max_ = 0, nextDraw_ = 0, errorCount_ = 0;
    std::vector<std::string> log_;
};

std::string CrToNewline(std::string text) {
    for (char& c : text) {
        if (c == '\r') c = '\n';
    }
    return text;
}

constexpr long long kLargeFile = 8ll << 20;

bool WantsProgressBar(const std::string& fileName) {
    struct stat st {};
    return ::isatty(STDERR_FILENO) == 1 && ::stat(fileName.c_str(), &st) == 0 && st.st_size >= kLargeFile;
}

void Usage(std::ostream& err) { err << "Aufruf: velomar-info [--positions] LOGDATEI\n"; }

}  // namespace

void WritePositionTable(const TGPSPosList& track, std::ostream& out) {
    out << "Index\tDate\tTime\tLat\tLon\tHeight\tGeoidSep\tQuality\tSatsInUse\tSatsInView\tHDOP\tSpeed\tDistPrev\t"
           "DistTotal\tSatellites\n";
    std::string row;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        row.clear();
        row += IntToStr(i);
        for (double v : {p.Date, p.Time, p.Lat, p.Lon, p.Height, p.GeoidSep, p.Quality}) {
            row += '\t';
            row += ShortestRoundTrip(v);
        }
        row += '\t';
        row += IntToStr(p.SatsInUse);
        row += '\t';
        row += IntToStr(p.SatsInView);
        for (double v : {p.HDOP, p.Speed, p.DistPrev, p.DistTotal}) {
            row += '\t';
            row += ShortestRoundTrip(v);
        }
        row += '\t';
        for (int s = 0; s < p.Satellites.Count(); ++s) {
            const TSatellit& sat = *p.Satellites.Get(s);
            if (s > 0) row += ' ';
            row += IntToStr(sat.PRN);
            row += ':';
            row += ShortestRoundTrip(sat.Elevation);
            row += ':';
            row += ShortestRoundTrip(sat.Azimuth);
            row += ':';
            row += ShortestRoundTrip(sat.SNR);
            row += ':';
            row += sat.InUse ? '1' : '0';
        }
        row += '\n';
        out << row;
    }
}

int RunVelomarInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool positions = false;
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg == "--positions") {
            positions = true;
        } else if (arg == "-h" || arg == "--help") {
            Usage(out);
            return 0;
        } else if (fileName.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
            fileName = arg;
        } else {
            Usage(err);
            return 2;
        }
    }
    if (fileName.empty()) {
        Usage(err);
        return 2;
    }

    TLogLines lines;
    TVelomarList tracks;
    TConsoleProgress progress(WantsProgressBar(fileName));
    TLoadResult result;
    try {
        result = LoadLogFile(fileName, lines, tracks, progress);
    } catch (const EInOutError& e) {
        progress.EndBar();
        err << "velomar-info: " << fileName << ": " << Cp1252ToUtf8(WithFullStop(e.what())) << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        progress.EndBar();
        err << "velomar-info: " << fileName << ": Zu wenig Arbeitsspeicher.\n";
        return 2;
    }
    progress.EndBar();

    if (result.Ok) {
        out << Cp1252ToUtf8(result.StatusLines) << '\n' << Cp1252ToUtf8(result.StatusDistance) << '\n';
    }
    if (progress.ErrorCount() > 0) {
        out << "Fehlerhafte Zeilen: " << progress.Log().size() << '\n';
        for (const std::string& entry : progress.Log()) out << Cp1252ToUtf8(entry) << '\n';
    }
    if (positions) WritePositionTable(*tracks.Get(0), out);
    out.flush();
    if (!result.Ok) {
        err << Cp1252ToUtf8(CrToNewline(result.Message)) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace velomar
