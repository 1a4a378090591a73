#pragma once
// The colour of a satellite's signal-to-noise ratio, as the sky view, its map
// of the whole log and the signal chart show it: red at 0 over yellow at 25
// to green at 50 and more; grey when the log gave no ratio.

#include "platform/colour32.h"

namespace velomar {

inline constexpr TColor32 kSignalNone = 0xFFBFBFBFu;   // no signal-to-noise ratio logged
inline constexpr TColor32 kSignalRed = 0xFFFF0000u;    // 0
inline constexpr TColor32 kSignalYellow = 0xFFFFFF00u; // 25
inline constexpr TColor32 kSignalGreen = 0xFF007F00u;  // 50 and more

// Grey when no ratio was logged (below 0); red at 0 over yellow at 25 to green
// at 50; anything above 50 is green. Always opaque.
TColor32 SignalColour(double snr);

}  // namespace velomar
