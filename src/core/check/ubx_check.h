#pragma once
// The log check's look at binary logs: the UBX frames (broken ones, stray
// bytes, counts per message) and interference as the receiver reports it
// (jamming indicator, AGC, antenna, spoofing detection).

#include "check/check_report.h"
#include "check/line_lookup.h"
#include "import/log_lines.h"
#include "track/gps.h"

namespace velomar {

// Goes through the frames of Lines' bytes: counts in Report.Ubx, each broken
// frame and each run of stray bytes a finding at its line.
void CheckUbxFrames(const TLogLines& lines, const TLineLookup& where, TCheckReport& report, TFindings& findings);

struct TInterferenceLimits {
    // "Störung": a jamming indicator (0..255) above this.
    double JammingIndicator = 50;
    // "AGC auffällig": this many percent of the AGC's range from its median in the log.
    double AgcDeviation = 20;
};

// One finding per stretch of positions with jamming above the limit (with
// its peak), an unusual AGC, an antenna that is short, open or off, and
// spoofing indicated.
void CheckInterference(const TGPSPosList& track, const TLineLookup& where, const TInterferenceLimits& limits,
                       TFindings& findings);

}  // namespace velomar
