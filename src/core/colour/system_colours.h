#pragma once
// A pale colour for each satellite system, the same wherever systems are told
// apart by colour (the graph's bands of satellites per system, the signal
// chart's groups).

#include <array>

#include "platform/colour32.h"
#include "track/gnss_system.h"

namespace velomar {

inline TColor32 SystemColour(TGnssSystem system) {
    // None, GPS, GLONASS, Galileo, BeiDou, QZSS, NavIC, SBAS.
    static constexpr std::array<TColor32, kGnssSystemCount> kColours = {
        0xFFD9D9D9u, 0xFFB3CDE3u, 0xFFFBB4AEu, 0xFFCCEBC5u, 0xFFDECBE4u, 0xFFFED9A6u, 0xFFFFFFCCu, 0xFFE5D8BDu,
    };
    const auto i = static_cast<std::size_t>(system);
    return i < kColours.size() ? kColours[i] : kColours[0];
}

}  // namespace velomar
