#pragma once
// The brightness overlay that darkens or lightens the map picture: the slider
// position as a colour and a strength, and the blend of one channel. No Qt here.

#include <cstdint>

#include "platform/colour32.h"

namespace velomar {

// The overlay that darkens or lightens the picture: a colour (opaque black or
// white) laid over with strength M, 0 (no effect) .. 257.
struct TBrightness {
    TColor32 Colour = 0xFF000000u;
    int M = 0;
};

// The overlay for brightness slider position P (0..512, 255 neutral).
TBrightness BrightnessFor(int sliderPosition);

// One channel C under an overlay channel O of strength M.
constexpr std::uint8_t OverlayChannel(int c, int o, int m) {
    if (m <= 0) return static_cast<std::uint8_t>(c);
    if (m >= 255) return static_cast<std::uint8_t>(o);
    // The dividend is never negative, so the shift is the floor division.
    return static_cast<std::uint8_t>((256 * c + m * (o - c) + 128) >> 8);
}

}  // namespace velomar
