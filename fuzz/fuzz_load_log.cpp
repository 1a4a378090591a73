// Feeds arbitrary bytes through the loading pipeline as if they were a log file,
// read both as of old (GPS-only) and as today's receivers write, on one
// thread and on several; and cut from a file on several threads.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "export/signal_table.h"
#include "import/fault_log.h"
#include "import/import_nmea.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "platform/errors.h"
#include "import/nmea_satellites.h"
#include "import/progress.h"
#include "import/string_op.h"
#include "track/gnss_system.h"
#include "track/satellite_stats.h"
#include "track/sky_cells.h"

namespace {

// Checks what the pipeline reports, like the progress window would take it.
class TCheckingProgress : public velomar::IProgress {
public:
    void SetStatus(std::string_view, int min, int max, int position) override {
        if (min > max || position < min || position > max) __builtin_trap();
        max_ = max;
        errors_ = 0;
    }
    void SetPosition(int position) override {
        if (position < 0 || position > max_) __builtin_trap();
    }
    void SetErrorCount(int count) override { errors_ = count; }
    void AddLogLine(std::string_view text, velomar::TFaultPlace place) override {
        if (text.empty()) __builtin_trap();
        // An entry quotes at most 200 characters of its field or line (twice: in its message and after it).
        if (text.size() > 700) __builtin_trap();
        Log.push_back(text, place);
        Sizes.push_back(text.size());
        Places.push_back(place);
    }
    void ClickDetails() override {}
    int ErrorCount() const override { return errors_; }

    // Kept as the report keeps them, to be read back.
    velomar::TFaultLog Log;
    std::vector<std::size_t> Sizes;
    std::vector<velomar::TFaultPlace> Places;

private:
    int max_ = 0;
    int errors_ = 0;
};

// The most GSV lines that stand between two position sentences: no position
// may get satellites from more messages than that (a GSV group never reaches
// past the next position sentence). Read with every talker, a GGA of the same
// time as the one before may be the same second written by another talker.
int MostGsvLinesBetweenPositions(const velomar::TLogLines& lines, bool modern) {
    int most = 0, run = 0;
    std::string_view lastTime;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string_view sentence = lines[i];
        if (modern) sentence = velomar::TImportNMEA::StripChecksum(velomar::NmeaSentenceOf(sentence));
        const bool known = modern ? sentence.size() >= 6 && velomar::IsGnssTalker(sentence.substr(1, 2))
                                  : velomar::StartsWith(sentence, "$GP");
        if (!known || sentence.size() < 6) continue;
        const std::string_view tag = sentence.substr(3, 3);
        if (tag == "GGA") {
            const std::string_view rest = sentence.substr(std::min<std::size_t>(sentence.size(), 7));
            const std::string_view time = rest.substr(0, rest.find(','));
            if (!modern || time.empty() || time != lastTime) run = 0;
            lastTime = time;
        } else if (tag == "GSV") {
            most = std::max(most, ++run);
        }
    }
    return most;
}

// The figures of the whole log's satellites: every report counted once per
// position and satellite, rows in order and each satellite once, every report
// in a sky cell or skipped; the table writes.
void CheckSignals(const velomar::TGPSPosList& track) {
    long long reports = 0;
    for (int i = 0; i < track.Count(); ++i) reports += track.Get(i)->Satellites.Count();
    const velomar::TSignalSummary summary = velomar::SummariseSignals(track);
    long long seen = 0;
    for (std::size_t r = 0; r < summary.Satellites.size(); ++r) {
        const velomar::TSatelliteStats& s = summary.Satellites[r];
        if (r > 0 && !(summary.Satellites[r - 1].Key < s.Key)) __builtin_trap();
        if (summary.RowOf(s.Key) != static_cast<int>(r)) __builtin_trap();
        if (s.FirstIndex < 0 || s.FirstIndex > s.LastIndex || s.LastIndex >= track.Count()) __builtin_trap();
        if (s.SeenCount < 1 || s.UsedCount > s.SeenCount || s.SnrCount > s.SeenCount) __builtin_trap();
        if (summary.SeenShare(static_cast<int>(r)) > 1.0) __builtin_trap();
        seen += s.SeenCount;
    }
    if (seen > reports) __builtin_trap();
    velomar::TSkyCells cells;
    cells.AddTrack(track);
    if (cells.Binned() + cells.Skipped() != reports) __builtin_trap();
    const velomar::TTrackSettings settings;
    for (int i = 0; i < track.Count(); ++i) {
        (void)track.Value(velomar::vk::SnrInUse, i, settings);
        if (track.Value(velomar::vk::SatsPerSystem, i, settings) > track.Get(i)->Satellites.Count()) __builtin_trap();
    }
    velomar::TTextOut out([](const char*, std::size_t) { return true; });
    velomar::WriteSignalTable(track, summary, out, '\t');
    out.Flush();
}

void LoadAs(const std::string& bytes, bool modern) {
    velomar::TImportOptions options;
    options.ModernLogs = modern;
    velomar::TLogLines lines;
    lines.LoadFromBytes(bytes, !modern);
    const int mostGsv = MostGsvLinesBetweenPositions(lines, modern);
    velomar::TVelomarList tracks;
    TCheckingProgress progress;
    velomar::ImportLogLines(lines, *tracks.AddTrack(), progress, options);
    const velomar::TGPSPosList& track = *tracks.Get(0);
    // Every position is reachable, and the running distance never falls.
    for (int i = 1; i < track.Count(); ++i) {
        if (!(track.Get(i)->DistTotal >= track.Get(i - 1)->DistTotal) && track.Get(i)->DistTotal == track.Get(i)->DistTotal)
            __builtin_trap();
    }
    // Four satellites a message at most. Read as of old, the satellites of a
    // failed group join the next one, so the bound holds when nothing failed.
    // (A UBX log's satellites come in frames, not in GSV messages.)
    if (!track.HasReceiverStates() && (modern || progress.ErrorCount() == 0)) {
        for (int i = 0; i < track.Count(); ++i) {
            const velomar::TSatellitList& sats = track.Get(i)->Satellites;
            if (sats.Count() > 4 * mostGsv) __builtin_trap();
            for (int s = 0; s < sats.Count(); ++s) {
                // A system exactly when the log is read with every system.
                if ((sats.At(s).System != velomar::TGnssSystem::None) != modern) __builtin_trap();
            }
        }
    }
    // Measured without settings and with every one of them on.
    velomar::TTrackSettings every;
    every.UseInvalid = true;
    every.UserGeoid = true;
    every.UserGeoidSep = -48;
    for (const velomar::TTrackSettings& settings : {velomar::TTrackSettings{}, every}) {
        double min = 0, max = 0;
        track.MinMax(velomar::vk::Height, min, max, settings);
        (void)track.Duration(settings);
    }
    // The packed report gives every entry back.
    if (progress.Log.size() != progress.Sizes.size()) __builtin_trap();
    std::size_t i = 0;
    progress.Log.ForEach([&](std::string_view entry) {
        if (entry.size() != progress.Sizes[i++]) __builtin_trap();
    });
    // Each entry names a line that was read, and a position made before it or none.
    for (std::size_t k = 0; k < progress.Places.size(); ++k) {
        const velomar::TFaultPlace place = progress.Places[k];
        if (place.Line < 0 || place.Line >= lines.Count()) __builtin_trap();
        if (place.Position < -1 || place.Position >= track.Count()) __builtin_trap();
        if (!(progress.Log.Place(k) == place)) __builtin_trap();
    }
    CheckSignals(track);
}

// Keeps the faulty-line entries in order.
class TEntries : public velomar::TSilentProgress {
public:
    void AddLogLine(std::string_view text, velomar::TFaultPlace place) override {
        Entries.emplace_back(text);
        Places.push_back(place);
    }
    std::vector<std::string> Entries;
    std::vector<velomar::TFaultPlace> Places;
};

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Read on several threads, in halves or in many small parts, the log must
// give exactly what one thread gives.
void CompareThreads(const std::string& bytes, bool modern) {
    velomar::TImportOptions options;
    options.ModernLogs = modern;
    struct TRun {
        velomar::TLogLines Lines;
        velomar::TGPSPosList Track;
        TEntries Progress;
        std::string Failure;
        int LineNumber = 0;
    } runs[3];
    for (int r = 0; r < 3; ++r) {
        TRun& run = runs[r];
        run.Lines.LoadFromBytes(bytes, !modern);
        velomar::TImportNMEA nmea(options);
        nmea.Progress = &run.Progress;
        // One thread; two halves; three parts at first, taken over in parts of two lines.
        nmea.Threads = r + 1;
        nmea.ThreadLines = 1;
        if (r == 2) nmea.SmallestPartLines = 2;
        try {
            nmea.Import(run.Lines, run.Track);
        } catch (const velomar::EVelomarError& e) {
            run.Failure = e.what();
        }
        run.LineNumber = nmea.LineNumber();
    }
    const TRun& a = runs[0];
    for (int r = 1; r < 3; ++r) {
        const TRun& b = runs[r];
        if (a.Failure != b.Failure || a.LineNumber != b.LineNumber || a.Progress.Entries != b.Progress.Entries ||
            a.Progress.Places != b.Progress.Places)
            __builtin_trap();
        if (a.Track.Count() != b.Track.Count() || a.Lines.Count() != b.Lines.Count()) __builtin_trap();
        for (int i = 0; i < a.Lines.Count(); ++i) {
            if (a.Lines[i] != b.Lines[i]) __builtin_trap();
        }
        for (int i = 0; i < a.Track.Count(); ++i) {
            const velomar::TGPSPos& p = *a.Track.Get(i);
            const velomar::TGPSPos& q = *b.Track.Get(i);
            if (!SameBits(p.Height, q.Height) || !SameBits(p.GeoidSep, q.GeoidSep) || !SameBits(p.RawLat, q.RawLat) ||
                !SameBits(p.RawLon, q.RawLon) || !SameBits(p.Lat, q.Lat) || !SameBits(p.Lon, q.Lon) ||
                !SameBits(p.Time, q.Time) || !SameBits(p.Date, q.Date) || !SameBits(p.Quality, q.Quality) ||
                !SameBits(p.HDOP, q.HDOP) || !SameBits(p.Speed, q.Speed) || !SameBits(p.DistPrev, q.DistPrev) ||
                !SameBits(p.DistTotal, q.DistTotal) || p.SatsInUse != q.SatsInUse || p.SatsInView != q.SatsInView ||
                p.Satellites.Count() != q.Satellites.Count())
                __builtin_trap();
            for (int s = 0; s < p.Satellites.Count(); ++s) {
                if (!velomar::SameSatellite(p.Satellites.At(s), q.Satellites.At(s))) __builtin_trap();
            }
        }
    }
}

// Cut from a file (in memory) on several threads, read into memory or
// mapped, the bytes must give the lines that cutting them in one pass gives.
void CompareCutting(const std::string& bytes, std::size_t threads) {
    const int fd = ::memfd_create("velomar-fuzz-log", MFD_CLOEXEC);
    if (fd < 0) return;
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } close{fd};
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (const bool ctrlZEndsFile : {true, false}) {
        velomar::TLogLines once;
        once.LoadFromBytes(bytes, ctrlZEndsFile);
        for (const bool mapped : {false, true}) {
            velomar::TLogLines pieces;
            pieces.Threads = static_cast<int>(threads);
            pieces.ThreadBytes = 1;
            pieces.MapFile = mapped;
            try {
                pieces.LoadFromFile(path, ctrlZEndsFile);
            } catch (const velomar::EInOutError&) {
                continue;  // the file system refused to read it
            }
            if (pieces.Count() != once.Count() || pieces.RawBytes() != once.RawBytes()) __builtin_trap();
            for (int i = 0; i < once.Count(); ++i) {
                if (pieces[i] != once[i]) __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LoadAs(bytes, false);
    LoadAs(bytes, true);
    CompareThreads(bytes, false);
    CompareThreads(bytes, true);
    if (!bytes.empty()) CompareCutting(bytes, 2 + static_cast<std::size_t>(bytes[0]) % 7);
    return 0;
}
