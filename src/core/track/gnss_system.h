#pragma once
// Satellite systems: which system a satellite belongs to, its letter, and how
// NMEA logs tell the system (talker, satellite number ranges, system ID).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velomar {

// None: the log did not say (a GPS-only reading keeps every satellite so).
enum class TGnssSystem : std::uint8_t { None = 0, GPS, GLONASS, Galileo, BeiDou, QZSS, NavIC, SBAS };

inline constexpr int kGnssSystemCount = 8;  // None included

// G, R, E, C, J, I, S; '\0' for None.
char SystemLetter(TGnssSystem system);
// "GPS", "GLONASS", "Galileo", "BeiDou", "QZSS", "NavIC", "SBAS"; "" for None.
std::string_view SystemName(TGnssSystem system);

// Which systems are there, indexed by TGnssSystem.
using TSystemSet = std::array<bool, kGnssSystemCount>;
// The systems of Present that have a name, in the order of TGnssSystem.
std::vector<TGnssSystem> NamedSystems(const TSystemSet& present);

// The system whose satellites a talker reports: GP GPS, GL GLONASS, GA Galileo,
// GB and BD BeiDou, GQ QZSS, GI NavIC. None for GN (several systems) and any
// other talker. (Inline: asked for every line of a log.)
inline TGnssSystem SystemOfTalker(std::string_view talker) {
    if (talker.size() != 2) return TGnssSystem::None;
    if (talker[0] == 'G') {
        switch (talker[1]) {
        case 'P': return TGnssSystem::GPS;
        case 'L': return TGnssSystem::GLONASS;
        case 'A': return TGnssSystem::Galileo;
        case 'B': return TGnssSystem::BeiDou;
        case 'Q': return TGnssSystem::QZSS;
        case 'I': return TGnssSystem::NavIC;
        default: return TGnssSystem::None;
        }
    }
    return talker[0] == 'B' && talker[1] == 'D' ? TGnssSystem::BeiDou : TGnssSystem::None;
}

// Whether sentences of this talker are read at all: the ones above and GN.
inline bool IsGnssTalker(std::string_view talker) {
    return SystemOfTalker(talker) != TGnssSystem::None || talker == "GN";
}

// A GPS-numbered satellite (GP or GN talker, or a GSA without system ID):
// 33-64 SBAS, 65-96 GLONASS, 193-202 QZSS, any other number GPS.
inline TGnssSystem SystemOfNmeaNumber(std::int32_t number) {
    if (number >= 33 && number <= 64) return TGnssSystem::SBAS;
    if (number >= 65 && number <= 96) return TGnssSystem::GLONASS;
    if (number >= 193 && number <= 202) return TGnssSystem::QZSS;
    return TGnssSystem::GPS;
}

// The system ID of NMEA 4.10 and later: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou,
// 5 QZSS, 6 NavIC; None for any other value.
TGnssSystem SystemOfNmeaId(std::int32_t id);

}  // namespace velomar
