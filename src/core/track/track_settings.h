#pragma once
// What the user's settings change in the measures of a track. Whoever holds
// the settings hands this value to the track model, the views and the
// exports; the defaults are those of a run without a settings file
// (velomar-info): invalid positions left out, no geoid correction, the HDOP
// profile up to the largest HDOP of the tracks.

#include <optional>

namespace velomar {

struct TTrackSettings {
    // Positions without a valid fix count too: in the extremes, the duration
    // and the exported tracks.
    bool UseInvalid = false;
    // The user's geoid separation (m) stands in for the positions whose log
    // gives none: their corrected height is Height + UserGeoidSep.
    bool UserGeoid = false;
    double UserGeoidSep = 0;
    // The top of the HDOP profile; none: the largest HDOP of the tracks.
    std::optional<double> HDOPMax;

    bool operator==(const TTrackSettings&) const = default;
};

}  // namespace velomar
