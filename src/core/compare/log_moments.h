#pragma once
// The moment of each position of a track on one UTC axis, so that logs
// recorded together can be laid side by side: seconds from the zero of the
// date-time scale (1899-12-30 00:00 UTC), from the position's date and time of
// day.
//
// A position without a date takes the day of the dated position before it
// (after it, for those in front of the first dated one), a day more (less)
// each time the time of day runs back over midnight. A log without any date
// counts its days from 0 that way; DaysOntoDates lays it onto the days of a
// log with dates.
//
// The importer keeps whole seconds: the positions of a receiver of several
// a second share one time. Their moments within the second are made up again
// from the log's rate R, the usual number of valid positions a second (the
// median over the seconds that have any): the j-th (from 0) of a second's m
// positions lies at j / R s, the last of the log's first second at (R - 1) / R
// (a log begins within a second, it ends at the end of one), and m > R of them
// at j / m. At 1 Hz (R = 1) the moments are the logged times, a second
// written twice included. A caller that has the fractions of the seconds as
// the log wrote them (import/second_fractions.h) hands them in instead: the
// moments are then the logged times to the fraction.

#include <span>
#include <vector>

#include "track/gps.h"

namespace velomar {

struct TLogMoments {
    // Per position index; NaN for a position without a valid fix (its time
    // may be missing, so it takes no part in finding the days either).
    std::vector<double> Seconds;
    bool HasDates = false;  // a valid position of the log has a date
    int ValidCount = 0;
    // The earliest and latest moment of the valid positions; NaN without any.
    double First = 0;
    double Last = 0;
    int PerSecond = 1;  // R, positions a second
};

// Fractions: empty, or one per position of Track (a fraction of a second,
// 0 where unknown); all 0, they change nothing and the seconds are spread.
TLogMoments MomentsOf(const TGPSPosList& track, std::span<const float> fractions = {});

// The whole days to add to the moments of Undated (a log without dates) so
// that its time span overlaps most with Dated's: the day of Dated on which
// the time of day of Undated's positions falls within Dated's span. When no
// day gives an overlap, the day that brings the two spans closest.
int DaysOntoDates(const TLogMoments& undated, const TLogMoments& dated);

}  // namespace velomar
