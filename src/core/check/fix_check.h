#pragma once
// The checks of the fix over the positions: stretches without a valid fix
// (GGA quality 0), the share of positions per fix quality, and the means of
// the summary (satellites in use, HDOP).

#include <vector>

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "check/position_times.h"

namespace velomar {

void CheckFix(const TPositionColumns& positions, const TLineLookup& where, TCheckReport& report,
              TFindings& findings);

}  // namespace velomar
