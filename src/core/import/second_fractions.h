#pragma once
// The fractions of a second the track leaves out: its positions keep whole
// seconds, the NMEA sentences that made them may say more ("hhmmss.ss"). For
// a reader that lays logs of several positions a second side by side.

#include <cstdint>
#include <vector>

#include "import/log_lines.h"

namespace velomar {

// For each of Count positions, the fraction of a second (0 <= f < 1) of the
// time field of the line that made it (PositionLines, as a load watch noted
// them; see load_watch.h): of a GGA, RMC or GNS sentence of any talker. 0 where
// the line is not one of them, has no fraction or is not known.
std::vector<float> SecondFractions(const TLogLines& lines, const std::vector<std::int32_t>& positionLines, int count);

}  // namespace velomar
