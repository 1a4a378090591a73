#pragma once
// The colours the logs beside the main log are drawn in: eight that stay
// apart from one another on a map picture, on white and in the colour scale's
// blue-green-red (no pure red, green or blue; dark and light alternate).

#include <array>
#include <span>

#include "platform/colour32.h"

namespace velomar {

inline constexpr std::array<TColor32, 8> kLogColours = {
    0xFFE6194Bu,  // crimson
    0xFF3CB44Bu,  // green
    0xFF4363D8u,  // blue
    0xFFF58231u,  // orange
    0xFF911EB4u,  // purple
    0xFF42D4F4u,  // cyan
    0xFFF032E6u,  // magenta
    0xFF9A6324u,  // brown
};

// The first colour of the palette that none of Used has; when all are taken,
// the one taken least often (the first of them).
TColor32 NextLogColour(std::span<const TColor32> used);

}  // namespace velomar
