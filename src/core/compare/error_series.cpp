/*
 * Works out how far each validly fixed position of a log lies from the reference at the same
 * moment. ComputeErrorsOfLogs makes two passes over threads: the first lays out each log's moments
 * and entries, the second fills in the errors chunk by chunk through ErrorAgainst. The second
 * needs the finished layout of the first. Entries are packed without gaps, and a bit per position
 * with running counts lets EntryOf find the one that belongs to a position.
 */
#include "compare/error_series.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>

#include "compare/local_frame.h"
#include "platform/date_time.h"
#include "platform/processors.h"

namespace velomar {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRadPerDeg = 3.14159265358979323846 / 180;
// Positions a thread takes at a time.
constexpr std::size_t kChunk = 16384;

// Runs Task(0) ... Task(Count - 1) on up to Threads threads.
template <typename TTask>
void RunTasks(std::size_t count, int threads, const TTask& task) {
    const auto workers = static_cast<std::size_t>(std::max(1, threads));
    if (count <= 1 || workers == 1) {
        for (std::size_t i = 0; i < count; ++i) task(i);
        return;
    }
    // The shared counter hands each index to exactly one thread, so long and short tasks even out.
    // The calling thread works too, hence one thread fewer is started. All are joined before the
    // return because the tasks refer to the caller's locals.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> pool;
    const std::size_t more = std::min(workers, count) - 1;
    pool.reserve(more);
    for (std::size_t t = 0; t < more; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

// An error as a float; beyond a float's range (a log's absurd height) infinite.
float Stored(double value) {
    // Converting a finite double outside the float range is undefined, so the range is tested
    // before the cast. NaN fails both comparisons and is caught by the next test.
    constexpr double kMost = std::numeric_limits<float>::max();
    if (value >= -kMost && value <= kMost) return static_cast<float>(value);
    if (value != value) return std::numeric_limits<float>::quiet_NaN();
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

double TPositionError::Horizontal() const {
    return std::sqrt(static_cast<double>(East) * East + static_cast<double>(North) * North);
}

TErrorParts ErrorAgainst(const TReferenceSample& reference, bool referenceHasHeight, double lat, double lon,
                         double height) {
    // Without a reference height the position is taken at its own height:
    // its Up is not an error then.
    const double refHeight = referenceHasHeight ? reference.Height : height;
    const TLocalFrame frame(reference.Lat, reference.Lon, refHeight);
    const TEnu enu = frame.ToEnu(GeodeticToEcef(lat, lon, height));
    TErrorParts e{enu.East, enu.North, referenceHasHeight ? enu.Up : kNaN, kNaN, kNaN};
    if (reference.HasDirection) {
        // The reference's step in metres east and north, with the radii of
        // curvature at the reference point (a step of a few metres: exact enough
        // for a direction).
        const double sinLat = std::sin(reference.Lat * kRadPerDeg);
        const double w = 1 - kWgs84E2 * sinLat * sinLat;
        const double primeVertical = kWgs84A / std::sqrt(w);
        const double meridian = kWgs84A * (1 - kWgs84E2) / (w * std::sqrt(w));
        const double stepNorth = reference.StepLat * kRadPerDeg * (meridian + refHeight);
        const double stepEast =
            reference.StepLon * kRadPerDeg * (primeVertical + refHeight) * std::cos(reference.Lat * kRadPerDeg);
        const double step = std::sqrt(stepEast * stepEast + stepNorth * stepNorth);
        // A reference that moves too little for its time gives no usable direction, and Along and
        // Cross stay NaN.
        if (reference.StepSeconds > 0 && step >= kLeastTravelSpeed * reference.StepSeconds) {
            const double ue = stepEast / step;
            const double un = stepNorth / step;
            // Projects the error onto the unit vector of travel and onto the one to its right.
            // Heading north (ue 0, un 1), an error of 2 m east and 3 m north gives Along 3 and
            // Cross 2.
            e.Along = e.East * ue + e.North * un;
            e.Cross = e.East * un - e.North * ue;
        }
    }
    return e;
}

const TPositionError* TErrorSeries::EntryOf(int index) const {
    if (index < 0 || index >= positionCount_) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    // The entry's place is the number of entries before it: the count stored for its word plus the
    // set bits below its own. Index 70 is bit 6 of word 1, so bits 0 to 5 of that word are added
    // to before_[1].
    const std::uint64_t bits = present_[i / 64];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if ((bits & bit) == 0) return nullptr;
    return &entries_[static_cast<std::size_t>(before_[i / 64]) + static_cast<std::size_t>(std::popcount(bits & (bit - 1)))];
}

double TErrorSeries::ErrorValue(TValueKind kind, int index) const {
    const TPositionError* e = EntryOf(index);
    if (e == nullptr) return kNaN;
    switch (kind) {
    case vk::ErrorHorizontal: return e->Horizontal();
    case vk::ErrorVertical: return e->Up;
    case vk::ErrorAlong: return e->Along;
    case vk::ErrorCross: return e->Cross;
    default: return kNaN;
    }
}

std::vector<TErrorSeries> ComputeErrors(const TReference& reference, const std::vector<const TGPSPosList*>& logs,
                                        int threads) {
    std::vector<TLogToCompare> plain;
    plain.reserve(logs.size());
    for (const TGPSPosList* track : logs) plain.push_back({track, {}});
    return ComputeErrorsOfLogs(reference, plain, threads);
}

std::vector<TErrorSeries> ComputeErrorsOfLogs(const TReference& reference, const std::vector<TLogToCompare>& logs,
                                              int threads) {
    if (threads <= 0) threads = WorkThreads();
    // Sized before the threads start, so that each task of the first pass writes to its own
    // element and the vector never moves under them.
    std::vector<TErrorSeries> all(logs.size());
    // First each log's moments, on the reference's days, and its entries with
    // their moments and fix qualities.
    RunTasks(logs.size(), threads, [&](std::size_t l) {
        const TGPSPosList& track = *logs[l].Track;
        TErrorSeries& series = all[l];
        const TLogMoments moments = MomentsOf(track, logs[l].Fractions);
        series.positionCount_ = track.Count();
        if (reference.IsLog()) {
            const TLogMoments& ref = reference.LogMoments();
            if (!moments.HasDates && ref.HasDates) {
                series.alignment_ = TDayAlignment::LogOntoDates;
                series.shift_ = DaysOntoDates(moments, ref) * SecsPerDay;
            } else if (moments.HasDates && !ref.HasDates) {
                series.alignment_ = TDayAlignment::ReferenceOntoDates;
                // The reference itself is never shifted. The days that would carry it onto the log
                // are taken off the log's moments instead, so that both passes compare on the
                // reference's own axis.
                series.shift_ = -DaysOntoDates(ref, moments) * SecsPerDay;
            }
            // Both ends get a tolerance of kSameMoment, so spans that just touch still count. The
            // shift has to be settled before this test.
            series.overlaps_ = moments.ValidCount > 0 && !reference.Moments().empty() &&
                               moments.First + series.shift_ <= reference.Moments().back() + kSameMoment &&
                               moments.Last + series.shift_ >= reference.Moments().front() - kSameMoment;
        } else {
            series.overlaps_ = moments.ValidCount > 0;
        }
        const auto count = static_cast<std::size_t>(track.Count());
        // Rounded up to whole words of 64 positions: 100 positions take two words, none take no
        // word.
        series.present_.assign((count + 63) / 64, 0);
        series.before_.assign((count + 63) / 64, 0);
        series.entries_.resize(static_cast<std::size_t>(moments.ValidCount));
        std::size_t n = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Taken before this block's own positions are counted, as EntryOf adds those from the
            // bits.
            if (i % 64 == 0) series.before_[i / 64] = static_cast<std::int32_t>(n);
            const double s = moments.Seconds[i];
            // NaN, the one value unequal to itself, marks a position that gets no entry. The
            // entries were sized by ValidCount, so it has to agree with the number of moments that
            // pass here.
            if (!(s == s)) continue;
            series.present_[i / 64] |= std::uint64_t{1} << (i % 64);
            TPositionError& e = series.entries_[n++];
            e.Moment = s + series.shift_;
            e.Quality = static_cast<std::uint8_t>(std::clamp(track.Get(static_cast<int>(i))->Quality, 0.0, 255.0));
        }
    });
    // Then the errors, a chunk of a log at a time.
    struct TPart {
        std::size_t Log, From, To;
        int Index;  // of the position of entry From
    };
    std::vector<TPart> parts;
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const TErrorSeries& series = all[l];
        if (!series.overlaps_) continue;
        // The first position of each chunk of entries.
        std::size_t entry = 0;
        for (std::size_t w = 0; w < series.present_.size(); ++w) {
            std::uint64_t bits = series.present_[w];
            while (bits != 0) {
                const int bit = std::countr_zero(bits);
                bits &= bits - 1;
                // Chunks are counted in entries, not positions, so each part also notes the
                // position its first entry belongs to. 40000 entries give parts starting at 0,
                // 16384 and 32768, the last one holding 7232.
                if (entry % kChunk == 0) {
                    parts.push_back({l, entry, std::min(entry + kChunk, series.entries_.size()),
                                     static_cast<int>(w * 64 + static_cast<std::size_t>(bit))});
                }
                ++entry;
            }
        }
    }
    // One counter per part keeps threads from adding to the same number; the sums per log are made
    // after the threads have finished. Parts also cover separate ranges of entries, and the
    // presence bits are only read by now.
    std::vector<int> compared(parts.size(), 0);
    RunTasks(parts.size(), threads, [&](std::size_t p) {
        const TPart& part = parts[p];
        const TGPSPosList& track = *logs[part.Log].Track;
        TErrorSeries& series = all[part.Log];
        std::size_t hint = 0;
        int index = part.Index;
        int found = 0;
        TReferenceSample point;
        for (std::size_t k = part.From; k < part.To; ++k, ++index) {
            // The next position with an entry.
            while ((series.present_[static_cast<std::size_t>(index) / 64] >> (index % 64) & 1) == 0) ++index;
            TPositionError& e = series.entries_[k];
            if (!reference.At(e.Moment, point, hint)) {
                // HasReference tests East for NaN, so this is also what marks the entry as not
                // compared.
                e.East = e.North = e.Up = e.Along = e.Cross = std::numeric_limits<float>::quiet_NaN();
                continue;
            }
            const TGPSPos& pos = *track.Get(index);
            const TErrorParts error = ErrorAgainst(point, reference.HasHeight(), pos.Lat, pos.Lon, EllipsoidHeight(pos));
            e.East = Stored(error.East);
            e.North = Stored(error.North);
            e.Up = Stored(error.Up);
            e.Along = Stored(error.Along);
            e.Cross = Stored(error.Cross);
            ++found;
        }
        compared[p] = found;
    });
    for (std::size_t p = 0; p < parts.size(); ++p) all[parts[p].Log].compared_ += compared[p];
    // A log that does not overlap has its entries without reference.
    for (TErrorSeries& series : all) {
        // These logs got no parts, so their errors still hold the initial zeros. Left like that,
        // HasReference would take every entry for a perfect match.
        if (series.overlaps_) continue;
        for (TPositionError& e : series.entries_) {
            e.East = e.North = e.Up = e.Along = e.Cross = std::numeric_limits<float>::quiet_NaN();
        }
    }
    return all;
}

}  // namespace velomar
