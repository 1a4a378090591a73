#pragma once
// Tracks made in code for the comparison's tests: positions at a moment and a
// place, or at metres east/north/up of a place.

#include <cmath>

#include "compare/local_frame.h"
#include "platform/date_time.h"
#include "track/gps.h"

namespace velomar::test {

struct TPlace {
    double Lat = 0, Lon = 0, Height = 0;  // Height ellipsoidal (the fixture writes no geoid separation)
};

// The place East, North, Up metres from Origin, through the radii of
// curvature (metres: exact to a few micrometres).
inline TPlace Offset(const TPlace& origin, double east, double north, double up) {
    constexpr double kDeg = 180 / 3.14159265358979323846;
    const double s = std::sin(origin.Lat / kDeg);
    const double w = 1 - kWgs84E2 * s * s;
    const double n = kWgs84A / std::sqrt(w);
    const double m = kWgs84A * (1 - kWgs84E2) / (w * std::sqrt(w));
    return {origin.Lat + north / (m + origin.Height) * kDeg,
            origin.Lon + east / ((n + origin.Height) * std::cos(origin.Lat / kDeg)) * kDeg, origin.Height + up};
}

// Adds a position at Seconds of the day of Date (0: no date).
inline void AddAt(TGPSPosList& track, double date, double seconds, const TPlace& place, double quality = 1) {
    TGPSPos pos;
    pos.Date = date;
    pos.Time = seconds / SecsPerDay;
    pos.Lat = pos.RawLat = place.Lat;
    pos.Lon = pos.RawLon = place.Lon;
    pos.Height = place.Height;
    pos.Quality = quality;
    track.Add(std::move(pos));
}

}  // namespace velomar::test
