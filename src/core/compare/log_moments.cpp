/*
 * Gives each valid position of a track its second on a common time axis and finds the day shift
 * that lays an undated log onto a dated one. MomentsOf settles the days first, forward and then
 * back from the first date, next adds the part of the second, either as logged or made up from the
 * rate, and takes the span last, since the earlier steps move the moments. NaN marks a position
 * without a moment all the way through.
 */
#include "compare/log_moments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/date_time.h"

namespace velomar {

namespace {

// The runs of valid positions sharing one moment, spread over their second (see the header).
void SpreadWithinSeconds(TLogMoments& m) {
    std::vector<double>& seconds = m.Seconds;
    std::vector<int> runs;
    double previous = std::numeric_limits<double>::quiet_NaN();
    for (double s : seconds) {
        // False for NaN, which equals nothing, itself included. Both passes must skip the same
        // entries, or the run index of the second would no longer match the counts of the first.
        if (!(s == s)) continue;
        if (s == previous) {
            ++runs.back();
        } else {
            runs.push_back(1);
            previous = s;
        }
    }
    if (runs.empty()) return;
    std::vector<int> sorted = runs;
    // Works on a copy, since nth_element reorders and the second pass needs the runs in log order.
    // With an even number of runs the upper of the two middle values is taken.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const int rate = sorted[sorted.size() / 2];
    m.PerSecond = rate;
    if (rate <= 1) return;
    std::size_t run = 0;
    int j = 0;
    previous = std::numeric_limits<double>::quiet_NaN();
    for (double& s : seconds) {
        if (!(s == s)) continue;
        if (s != previous) {
            if (previous == previous) ++run;
            // Keeps the moment as it was before the spreading below, so that the next position of
            // the same second still compares equal.
            previous = s;
            j = 0;
        }
        const int count = runs[run];
        // With a rate of 5, a first run of 2 takes slots 3 and 4 (0.6 and 0.8 s), a later run of 3
        // takes 0, 1 and 2 (0, 0.2 and 0.4 s), and a run of 7 is divided by 7, so that it stays
        // within its second.
        const int slot = count > rate ? j : run == 0 ? rate - count + j : j;
        s += static_cast<double>(slot) / std::max(count, rate);
        ++j;
    }
}

}  // namespace

TLogMoments MomentsOf(const TGPSPosList& track, std::span<const float> fractions) {
    TLogMoments m;
    const int count = track.Count();
    m.Seconds.assign(static_cast<std::size_t>(count), std::numeric_limits<double>::quiet_NaN());
    // Days from the dates, carried forward over positions without one.
    int firstDated = -1;
    double day = 0;
    double previousTime = -1;
    for (int i = 0; i < count; ++i) {
        const TGPSPos& pos = *track.Get(i);
        if (!pos.IsValid()) continue;
        if (pos.Date != 0) {
            day = pos.Date;
            if (firstDated < 0) firstDated = i;
        } else if (previousTime >= 0 && pos.Time < previousTime - 0.5) {
            day += 1;  // over midnight
        }
        previousTime = pos.Time;
        m.Seconds[static_cast<std::size_t>(i)] = (day + pos.Time) * SecsPerDay;
        ++m.ValidCount;
    }
    m.HasDates = firstDated >= 0;
    // In front of the first dated position the days run back from its date.
    if (firstDated > 0) {
        // The first pass counted the days of these positions from 0; they are overwritten here,
        // and ValidCount already includes them.
        day = track.Get(firstDated)->Date;
        double nextTime = track.Get(firstDated)->Time;
        for (int i = firstDated - 1; i >= 0; --i) {
            const TGPSPos& pos = *track.Get(i);
            if (!pos.IsValid()) continue;
            if (pos.Time > nextTime + 0.5) day -= 1;
            nextTime = pos.Time;
            m.Seconds[static_cast<std::size_t>(i)] = (day + pos.Time) * SecsPerDay;
        }
    }
    const bool logged = fractions.size() == static_cast<std::size_t>(count) &&
                        std::any_of(fractions.begin(), fractions.end(), [](float f) { return f > 0 && f < 1; });
    if (logged) {
        for (std::size_t i = 0; i < m.Seconds.size(); ++i) {
            const double f = fractions[i];
            if (f > 0 && f < 1) m.Seconds[i] += f;
        }
    } else {
        SpreadWithinSeconds(m);
    }
    m.First = std::numeric_limits<double>::quiet_NaN();
    m.Last = m.First;
    for (double s : m.Seconds) {
        if (!(s == s)) continue;
        // Negated so that the NaN start value lets the first moment in. The whole list is searched
        // because the times of a log may run back.
        if (!(m.First <= s)) m.First = s;
        if (!(m.Last >= s)) m.Last = s;
    }
    return m;
}

int DaysOntoDates(const TLogMoments& undated, const TLogMoments& dated) {
    if (undated.ValidCount == 0 || dated.ValidCount == 0) return 0;
    const double firstDay = std::floor(undated.First / SecsPerDay);
    // One day is tried on either side because a span may cross midnight. If the undated log runs
    // from day 0.9 to 1.1 and the dated one from 45000.0 to 45000.2, the shift 44999 overlaps by
    // 0.1 day and 45000 not at all. On a tie the earlier day stays.
    const int from = static_cast<int>(std::floor(dated.First / SecsPerDay) - firstDay) - 1;
    const int to = static_cast<int>(std::floor(dated.Last / SecsPerDay) - firstDay) + 1;
    int best = from + 1;
    double bestOverlap = -std::numeric_limits<double>::infinity();
    for (int d = from; d <= to; ++d) {
        const double shift = d * SecsPerDay;
        // Negative: the gap between the spans.
        const double overlap = std::min(undated.Last + shift, dated.Last) - std::max(undated.First + shift, dated.First);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = d;
        }
    }
    return best;
}

}  // namespace velomar
