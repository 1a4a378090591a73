/*
 * Turns latitude, longitude and height into earth-centred coordinates, and differences of those
 * into east, north and up at a reference point. The origin of a frame and the points measured from
 * it come from the same formula, so they agree. A frame takes the sines and cosines of its
 * reference once, in the constructor, and reuses them for each point.
 */
#include "compare/local_frame.h"

#include <cmath>

namespace velomar {
namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180;

// The ECEF place of a point whose latitude and longitude have these sines and cosines.
TEcef EcefOf(double sinLat, double cosLat, double sinLon, double cosLon, double height) {
    // The radius of curvature in the prime vertical.
    const double n = kWgs84A / std::sqrt(1 - kWgs84E2 * sinLat * sinLat);
    return {(n + height) * cosLat * cosLon, (n + height) * cosLat * sinLon, (n * (1 - kWgs84E2) + height) * sinLat};
}

}  // namespace

TEcef GeodeticToEcef(double latDeg, double lonDeg, double height) {
    const double lat = latDeg * kRadPerDeg;
    const double lon = lonDeg * kRadPerDeg;
    return EcefOf(std::sin(lat), std::cos(lat), std::sin(lon), std::cos(lon), height);
}

TLocalFrame::TLocalFrame(double latDeg, double lonDeg, double height) {
    const double lat = latDeg * kRadPerDeg;
    const double lon = lonDeg * kRadPerDeg;
    sinLat_ = std::sin(lat);
    cosLat_ = std::cos(lat);
    sinLon_ = std::sin(lon);
    cosLon_ = std::cos(lon);
    origin_ = EcefOf(sinLat_, cosLat_, sinLon_, cosLon_, height);
}

// The rows are the unit vectors east, north and up in ECEF axes, so lengths are kept. At latitude
// 0, longitude 0 they give east = dy, north = dz, up = dx.
TEnu TLocalFrame::TurnToEnu(double dx, double dy, double dz) const {
    return {-sinLon_ * dx + cosLon_ * dy,
            -sinLat_ * cosLon_ * dx - sinLat_ * sinLon_ * dy + cosLat_ * dz,
            cosLat_ * cosLon_ * dx + cosLat_ * sinLon_ * dy + sinLat_ * dz};
}

TEnu TLocalFrame::ToEnu(const TEcef& point) const {
    return TurnToEnu(point.X - origin_.X, point.Y - origin_.Y, point.Z - origin_.Z);
}

TEnu LocalEnu(double refLat, double refLon, double refHeight, double lat, double lon, double height) {
    return TLocalFrame(refLat, refLon, refHeight).ToEnu(GeodeticToEcef(lat, lon, height));
}

}  // namespace velomar
