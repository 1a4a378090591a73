#pragma once
// Jumps: two consecutive positions with a valid fix, at least kMinJumpMetres
// apart, whose distance over the time between them gives a speed above what
// a vehicle does (the limit MaxSpeedKmh, 500 km/h unless told otherwise) or,
// when the log gives speeds, far above the speed it gives: more than three
// times the larger of the two positions' speeds plus 50 km/h.

#include <vector>

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "check/position_times.h"

namespace velomar {

inline constexpr double kDefaultMaxSpeedKmh = 500;
inline constexpr double kMinJumpMetres = 50;
inline constexpr double kLoggedSpeedFactor = 3;
inline constexpr double kLoggedSpeedMarginKmh = 50;

// Whether a step of Metres in Seconds is a jump; LoggedKmh is the larger of
// the two speeds the log gave, LogHasSpeed whether it gives speeds at all.
bool IsJump(double metres, double seconds, double loggedKmh, bool logHasSpeed, double maxSpeedKmh);

void CheckJumps(const TPositionColumns& positions, double maxSpeedKmh, const TLineLookup& where,
                TFindings& findings);

}  // namespace velomar
