#pragma once
// What the user's settings change in the measures of a track. Whoever holds
// the settings hands this value to the track model, the views and the
// exports; the defaults are those of a run without a settings file: invalid
// positions left out, no geoid correction, the HDOP profile up to the largest
// HDOP of the tracks.

#include <cstdint>
#include <optional>

namespace velomar {

class TGeoidTable;
class IPositionErrors;

// Where the user's geoid correction takes the separation it stands in with.
enum class TGeoidMode : std::uint8_t {
    Fixed,  // the user's value, UserGeoidSep
    // The geoid of EGM96 at the position (Geoid), for the tracks read as
    // today's NMEA logs (THeightReading::Nmea); the others take UserGeoidSep.
    Auto,
};

struct TTrackSettings {
    // Positions without a valid fix count too: in the extremes, the duration
    // and the exported tracks.
    bool UseInvalid = false;
    // The user's geoid separation (m) stands in for the positions whose log
    // gives none: their corrected height is Height + UserGeoidSep.
    bool UserGeoid = false;
    double UserGeoidSep = 0;
    TGeoidMode GeoidMode = TGeoidMode::Fixed;
    // The separations of Auto at the places of the tracks shown; where it has
    // none (no table: the grid is missing), UserGeoidSep stands in.
    const TGeoidTable* Geoid = nullptr;
    // The top of the HDOP profile; none: the largest HDOP of the tracks.
    std::optional<double> HDOPMax;
    // The errors of the track's positions against a reference, for the error
    // kinds (vk::ErrorHorizontal ...); none: those kinds have no values. The
    // settings handed to a track carry that track's own errors.
    const IPositionErrors* Errors = nullptr;

    bool operator==(const TTrackSettings&) const = default;
};

}  // namespace velomar
