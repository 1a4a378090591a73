#include "compare/log_moments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/date_time.h"

namespace velomar {

TLogMoments MomentsOf(const TGPSPosList& track) {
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
    m.First = std::numeric_limits<double>::quiet_NaN();
    m.Last = m.First;
    for (double s : m.Seconds) {
        if (!(s == s)) continue;
        if (!(m.First <= s)) m.First = s;
        if (!(m.Last >= s)) m.Last = s;
    }
    return m;
}

int DaysOntoDates(const TLogMoments& undated, const TLogMoments& dated) {
    if (undated.ValidCount == 0 || dated.ValidCount == 0) return 0;
    const double firstDay = std::floor(undated.First / SecsPerDay);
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
