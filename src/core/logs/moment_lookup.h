#pragma once
// The positions of a log by their moment on the UTC axis of the logs shown
// together (compare/log_moments.h): which position a moment of the cursor
// stands for in this log.

#include <cstdint>
#include <vector>

#include "compare/log_moments.h"

namespace velomar {

class TMomentLookup {
public:
    TMomentLookup() = default;
    // The valid positions of Moments, each moved by Shift seconds (the whole
    // days that lay the log onto the main log's days).
    TMomentLookup(const TLogMoments& moments, double shift);

    // The moment of position Index (shift included); NaN for a position
    // without a valid fix or outside the log.
    double MomentOf(int index) const;
    // The position whose moment is nearest Seconds, when it lies within twice
    // the log's usual interval of it; -1 otherwise.
    int Nearest(double seconds) const;
    // The usual step between the moments (the median), s; 0 below two positions.
    double UsualInterval() const { return interval_; }
    double First() const { return sorted_.empty() ? 0 : sorted_.front().Seconds; }
    double Last() const { return sorted_.empty() ? 0 : sorted_.back().Seconds; }
    bool Empty() const { return sorted_.empty(); }
    double Shift() const { return shift_; }

private:
    struct TEntry {
        double Seconds;
        std::int32_t Index;
    };
    std::vector<TEntry> sorted_;   // by Seconds
    std::vector<double> moments_;  // per position, shifted
    double interval_ = 0;
    double shift_ = 0;
};

// Whether the moments of two logs overlap at all.
bool MomentsOverlap(const TMomentLookup& a, const TMomentLookup& b);

}  // namespace velomar
