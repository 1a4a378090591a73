#pragma once
// Positions on the WGS 84 ellipsoid in earth-centred coordinates (ECEF) and
// the local east/north/up frame at a point: the error of a position against
// its reference is the ECEF difference of the two turned into the frame at the
// reference, the way a topocentric conversion does it (no flat earth, no
// approximation; exact at any distance).

namespace velomar {

// WGS 84: semi-major axis (m) and flattening.
inline constexpr double kWgs84A = 6378137.0;
inline constexpr double kWgs84F = 1.0 / 298.257223563;
inline constexpr double kWgs84E2 = kWgs84F * (2 - kWgs84F);  // first eccentricity squared

struct TEcef {
    double X = 0, Y = 0, Z = 0;  // m
};

struct TEnu {
    double East = 0, North = 0, Up = 0;  // m
};

// Latitude and longitude in degrees, the height in metres above the ellipsoid.
TEcef GeodeticToEcef(double latDeg, double lonDeg, double height);

// The local frame at a point: its ECEF place and the turn from ECEF into
// east/north/up there.
class TLocalFrame {
public:
    TLocalFrame(double latDeg, double lonDeg, double height);
    const TEcef& Origin() const { return origin_; }
    // A point given in ECEF, seen from the frame's origin.
    TEnu ToEnu(const TEcef& point) const;
    // A difference of two ECEF points (a direction), turned into the frame.
    TEnu TurnToEnu(double dx, double dy, double dz) const;

private:
    double sinLat_, cosLat_, sinLon_, cosLon_;
    TEcef origin_;
};

// Position (lat, lon in degrees, height in m) in the frame at the reference.
TEnu LocalEnu(double refLat, double refLon, double refHeight, double lat, double lon, double height);

}  // namespace velomar
