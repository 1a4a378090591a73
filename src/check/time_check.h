#pragma once
// The checks of time over the positions: the usual interval between them,
// gaps, time running backwards, repeated times, midnight, dates that jump.
//
// The usual interval is the median of the steps forward. A gap is a step of
// more than two and a half intervals: at least two positions are missing.

#include <vector>

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "track/gps.h"

namespace velomar {

inline constexpr double kGapIntervals = 2.5;

// Seconds: of each position, from PositionSeconds. Fills the times of the
// summary (first, last, duration, interval).
void CheckTimes(const TGPSPosList& track, const std::vector<double>& seconds, const TLineLookup& where,
                TCheckReport& report, TFindings& findings);

// The median of the steps (in seconds) greater than 0, to the millisecond; 0 when there is none.
double UsualInterval(std::vector<double> steps);

}  // namespace velomar
