#pragma once
// The checks of the fix over the positions: stretches without a valid fix
// (GGA quality 0), the share of positions per fix quality, and the means of
// the summary (satellites in use, HDOP).

#include <vector>

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "track/gps.h"

namespace velomar {

// Seconds: of each position, from PositionSeconds.
void CheckFix(const TGPSPosList& track, const std::vector<double>& seconds, const TLineLookup& where,
              TCheckReport& report, TFindings& findings);

// The bucket of a fix quality: 0 to 8, 9 for any other value.
int QualityBucket(double quality);

}  // namespace velomar
