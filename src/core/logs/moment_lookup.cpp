/*
 * Holds a log's shifted moments twice: by position index, gaps included, for MomentOf, and sorted
 * by time without the gaps for the search in Nearest. The median step between the sorted moments
 * sets how far from a position Nearest still accepts a time.
 */
#include "logs/moment_lookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velomar {

TMomentLookup::TMomentLookup(const TLogMoments& moments, double shift) : shift_(shift) {
    moments_.resize(moments.Seconds.size());
    sorted_.reserve(static_cast<std::size_t>(moments.ValidCount));
    for (std::size_t i = 0; i < moments.Seconds.size(); ++i) {
        const double s = moments.Seconds[i] + shift;
        moments_[i] = s;
        // NaN marks a position without a moment; in the sorted list it would break the order the
        // search relies on.
        if (s == s) sorted_.push_back({s, static_cast<std::int32_t>(i)});
    }
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const TEntry& a, const TEntry& b) { return a.Seconds < b.Seconds; });
    std::vector<double> steps;
    steps.reserve(sorted_.size());
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        const double step = sorted_[i].Seconds - sorted_[i - 1].Seconds;
        if (step > 0) steps.push_back(step);
    }
    if (!steps.empty()) {
        // Of the steps 1, 1, 1 and 60 the middle one is 1, so a single long pause does not widen
        // the reach of Nearest.
        const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
        std::nth_element(steps.begin(), middle, steps.end());
        interval_ = *middle;
    }
}

double TMomentLookup::MomentOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= moments_.size()) return std::numeric_limits<double>::quiet_NaN();
    return moments_[static_cast<std::size_t>(index)];
}

int TMomentLookup::Nearest(double seconds) const {
    if (sorted_.empty() || !(seconds == seconds)) return -1;
    const auto after = std::lower_bound(sorted_.begin(), sorted_.end(), seconds,
                                        [](const TEntry& e, double s) { return e.Seconds < s; });
    const TEntry* best = nullptr;
    if (after != sorted_.end()) best = &*after;
    if (after != sorted_.begin()) {
        const TEntry& before = *(after - 1);
        // A tie goes to the earlier moment: between 10 and 11, a time of 10.5 takes 10.
        if (best == nullptr || seconds - before.Seconds <= best->Seconds - seconds) best = &before;
    }
    // A single position stands for its own moment only.
    const double limit = 2 * interval_;
    return std::fabs(best->Seconds - seconds) <= limit ? best->Index : -1;
}

bool MomentsOverlap(const TMomentLookup& a, const TMomentLookup& b) {
    if (a.Empty() || b.Empty()) return false;
    // Compares closed ranges from first to last moment: touching ends overlap, and pauses inside a
    // log do not matter.
    return a.First() <= b.Last() && b.First() <= a.Last();
}

}  // namespace velomar
