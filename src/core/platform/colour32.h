#pragma once
// 32-bit colours (0xAARRGGBB, alpha 255 opaque) and the one 8-bit blend of the system.

#include <cstdint>

namespace velomar {

using TColor32 = std::uint32_t;

constexpr std::uint8_t AlphaOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t RedOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TColor32 c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TColor32 c) { return static_cast<std::uint8_t>(c); }

constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return (TColor32{a} << 24) | (TColor32{r} << 16) | (TColor32{g} << 8) | TColor32{b};
}

constexpr TColor32 WithAlpha(TColor32 c, std::uint8_t alpha) {
    return (c & 0x00FFFFFFu) | (TColor32{alpha} << 24);
}

// Lays F over B with the weight of F's alpha a, on all four channels:
// floor((256*b + a*(f - b) + 128) / 256). a = 0 gives B exactly.
constexpr TColor32 Blend(TColor32 f, TColor32 b) {
    const std::int32_t a = AlphaOf(f);
    TColor32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int32_t fc = static_cast<std::int32_t>((f >> shift) & 0xFF);
        const std::int32_t bc = static_cast<std::int32_t>((b >> shift) & 0xFF);
        // The dividend is never negative, so the shift is the floor division.
        const std::int32_t c = (256 * bc + a * (fc - bc) + 128) >> 8;
        result |= static_cast<TColor32>(c) << shift;
    }
    return result;
}

}  // namespace velomar
