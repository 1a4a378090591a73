// Feeds arbitrary bytes through a comparison as two logs (split in the
// middle): the first as the reference of the second and of itself, and the
// mean of the first as a fixed point; on one thread and on several, with the
// fractions of the seconds the sentences wrote and without.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/reference.h"
#include "import/load_log.h"
#include "import/load_watch.h"
#include "import/progress.h"
#include "import/second_fractions.h"

namespace {

// Gives the importer a vector to fill through PositionLines(); Load then hands its contents to
// SecondFractions to find each position's sentence again.
class TPositionLineWatch : public velomar::ILoadWatch {
public:
    void LinesRead(const velomar::TLogLines&, velomar::TLogFormat) override {}
    std::vector<std::int32_t>* PositionLines() override { return &Lines; }
    std::vector<std::int32_t> Lines;
};

// One imported half of the input. Track() reads the list at index 0, so it may be called only
// after Load has added that list.
struct TLog {
    velomar::TLogLines Lines;
    velomar::TVelomarList Tracks;
    std::vector<float> Fractions;
    const velomar::TGPSPosList& Track() const { return *Tracks.Get(0); }
};

// The order matters: the fractions need the lines, the position lines gathered during the import
// and the final number of positions.
void Load(const std::string& bytes, TLog& log) {
    log.Lines.LoadFromBytes(bytes, false);
    TPositionLineWatch watch;
    velomar::TSilentProgress progress;
    velomar::TImportOptions options;
    options.ModernLogs = true;
    velomar::ImportLogLines(log.Lines, *log.Tracks.AddTrack(), progress, options, &watch);
    log.Fractions = velomar::SecondFractions(log.Lines, watch.Lines, log.Track().Count());
    for (float f : log.Fractions) {
        // Written as a negated range, so that NaN, which fails both comparisons, traps too.
        if (!(f >= 0 && f < 1)) __builtin_trap();
    }
}

// Equality that also takes two NaNs as equal, since a != a holds only for NaN.
bool Same(float a, float b) { return a == b || (a != a && b != b); }

void CheckStats(const velomar::TErrorSeries& series, const velomar::TReference& reference) {
    for (const velomar::TQualityFilter filter : {velomar::TQualityFilter::All(), velomar::TQualityFilter::RtkFixed()}) {
        const velomar::TErrorStats s = velomar::ErrorStatsOf(series, reference, filter);
        // With 10 valid entries of which 7 were compared, exactly 3 must be without reference.
        if (s.Compared > s.Valid || s.WithoutReference != s.Valid - s.Compared) __builtin_trap();
        if (!(s.Availability >= 0 && s.Availability <= 1)) __builtin_trap();
        if (s.Compared == 0) continue;
        if (s.Cep50 > s.Cep95 || s.Cep95 != s.R95 || s.Cep50 < 0 || s.Drms2 < 0) __builtin_trap();
        if (s.StdEast < 0 || s.StdNorth < 0) __builtin_trap();
    }
}

void Compare(const TLog& reference, const TLog& log) {
    for (const bool fractions : {false, true}) {
        const std::span<const float> none;
        const velomar::TReference ref =
            velomar::TReference::OfLog(reference.Track(), fractions ? std::span<const float>(reference.Fractions) : none);
        // Moments must rise strictly, so a duplicate traps as well as a step back.
        for (std::size_t k = 1; k < ref.Moments().size(); ++k) {
            if (!(ref.Moments()[k] > ref.Moments()[k - 1])) __builtin_trap();
        }
        // The entries only point at the tracks and fractions of the two TLog objects, which
        // outlive this call.
        const std::vector<velomar::TLogToCompare> logs = {
            {&log.Track(), fractions ? std::span<const float>(log.Fractions) : none},
            {&reference.Track(), fractions ? std::span<const float>(reference.Fractions) : none}};
        const auto one = velomar::ComputeErrorsOfLogs(ref, logs, 1);
        const auto many = velomar::ComputeErrorsOfLogs(ref, logs, 3);
        for (std::size_t l = 0; l < logs.size(); ++l) {
            const auto& a = one[l].Entries();
            const auto& b = many[l].Entries();
            // Checked before the loop below, which indexes b by the size of a.
            if (a.size() != b.size() || one[l].ComparedCount() != many[l].ComparedCount()) __builtin_trap();
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!Same(a[i].East, b[i].East) || !Same(a[i].Cross, b[i].Cross) || !Same(a[i].Up, b[i].Up))
                    __builtin_trap();
            }
            CheckStats(one[l], ref);
            // The value kinds read the same errors.
            velomar::TTrackSettings settings;
            // Borrows the series; one stays alive and unchanged while settings is in use.
            settings.Errors = &one[l];
            const velomar::TGPSPosList& track = *logs[l].Track;
            for (int i = 0; i < track.Count(); ++i) {
                const double v = track.Value(velomar::vk::ErrorHorizontal, i, settings);
                const velomar::TPositionError* e = one[l].EntryOf(i);
                // An entry must exist exactly for the valid positions: a missing one at a valid
                // position traps, and so does one at an invalid position.
                if ((e == nullptr) != !track.Get(i)->IsValid()) __builtin_trap();
                // v == v is false only for NaN, so a position without an entry must read as NaN.
                if (e == nullptr && v == v) __builtin_trap();
            }
            double min = 0, max = 0;
            // The range itself is not checked; the call only has to get through.
            track.MinMax(velomar::vk::ErrorCross, min, max, settings);
        }
    }
    // Without a mean there is nothing to compare against, and this part is skipped.
    if (const auto mean = velomar::TReference::MeanOf(reference.Track())) {
        const auto series = velomar::ComputeErrors(*mean, std::vector<const velomar::TGPSPosList*>{&log.Track(), &reference.Track()});
        for (const auto& s : series) CheckStats(s, *mean);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // At the line end nearest the middle, or in the middle.
    std::size_t cut = bytes.find('\n', size / 2);
    // For "ab\ncd" the search starts at 2 and finds the line end there, so the halves are "ab" and
    // "\ncd". Seven bytes without a line end are cut at 3, and empty input gives two empty logs.
    if (cut == std::string::npos) cut = size / 2;
    TLog reference, log;
    Load(bytes.substr(0, cut), reference);
    Load(bytes.substr(cut), log);
    Compare(reference, log);
    return 0;
}
