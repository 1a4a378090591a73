#pragma once
// The checks of time over the positions: the usual interval between them,
// gaps, time running backwards, repeated times, midnight, dates that jump.
//
// The usual interval is the median of the steps forward. A gap is a step of
// more than two and a half intervals: at least two positions are missing.

#include <cstdint>
#include <vector>

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "check/position_times.h"

namespace velomar {

inline constexpr double kGapIntervals = 2.5;

// Fills the times of the summary too (first, last, duration, interval).
void CheckTimes(const TPositionColumns& positions, const TLineLookup& where, TCheckReport& report,
                TFindings& findings);

// The median of the steps greater than 0 (in milliseconds; the vector is
// reordered), in seconds; 0 when there is none.
double UsualInterval(std::vector<std::int32_t>& stepsMs);

}  // namespace velomar
