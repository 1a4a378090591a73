/*
 * Looks up a satellite system's letter and name in one table indexed by the enum's value, and
 * turns sets and NMEA IDs back into enum values.
 */
#include "track/gnss_system.h"

#include <array>

namespace velomar {
namespace {

struct TSystemText {
    char Letter;
    std::string_view Name;
};

// Rows must follow the order of TGnssSystem, or a system would answer with another's letter and
// name.
constexpr std::array<TSystemText, kGnssSystemCount> kSystems{{
    {'\0', ""},
    {'G', "GPS"},
    {'R', "GLONASS"},
    {'E', "Galileo"},
    {'C', "BeiDou"},
    {'J', "QZSS"},
    {'I', "NavIC"},
    {'S', "SBAS"},
}};

// The NMEA system IDs are the enum's values.
static_assert(static_cast<int>(TGnssSystem::GPS) == 1 && static_cast<int>(TGnssSystem::NavIC) == 6);

}  // namespace

char SystemLetter(TGnssSystem system) {
    const auto i = static_cast<std::size_t>(system);
    return i < kSystems.size() ? kSystems[i].Letter : '\0';
}

std::string_view SystemName(TGnssSystem system) {
    const auto i = static_cast<std::size_t>(system);
    return i < kSystems.size() ? kSystems[i].Name : std::string_view();
}

std::vector<TGnssSystem> NamedSystems(const TSystemSet& present) {
    std::vector<TGnssSystem> systems;
    for (std::size_t i = 1; i < present.size(); ++i) {
        if (present[i]) systems.push_back(static_cast<TGnssSystem>(i));
    }
    return systems;
}

TGnssSystem SystemOfNmeaId(std::int32_t id) {
    // The upper bound is 6 because SBAS, enum value 7, has no system ID: 7 gives None.
    return id >= 1 && id <= 6 ? static_cast<TGnssSystem>(id) : TGnssSystem::None;
}

}  // namespace velomar
