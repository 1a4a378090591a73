/*
 * Converts between degrees, the unit world square, EPSG:3857 metres and tile numbers. The world
 * square is the common middle form: degrees and metres each convert to it and back, and
 * multiplying by WorldPixels gives pixels.
 */
#include "map/web_mercator.h"

#include <cmath>
#include <numbers>

namespace velomar {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

TWorldPoint LonLatToWorld(double lon, double lat) {
    const double phi = lat * kDegree;
    // ln(tan(pi/4 + phi/2)), the Mercator ordinate of the unit sphere.
    const double y = std::log(std::tan(std::numbers::pi / 4 + phi / 2));
    // Y grows southwards while the ordinate grows northwards, hence the minus: the equator has y =
    // 0 and lands on 0.5.
    return {(lon + 180.0) / 360.0, 0.5 - y / (2 * std::numbers::pi)};
}

TWorldPoint WorldToLonLat(TWorldPoint world) {
    const double lon = world.X * 360.0 - 180.0;
    const double y = (0.5 - world.Y) * 2 * std::numbers::pi;
    const double lat = (2 * std::atan(std::exp(y)) - std::numbers::pi / 2) / kDegree;
    return {lon, lat};
}

TWorldPoint WorldToMetres(TWorldPoint world) {
    return {(world.X * 2 - 1) * kMercatorHalfWorld, (1 - world.Y * 2) * kMercatorHalfWorld};
}

TWorldPoint MetresToWorld(TWorldPoint metres) {
    return {(metres.X / kMercatorHalfWorld + 1) / 2, (1 - metres.Y / kMercatorHalfWorld) / 2};
}

double WorldPixels(double zoom) { return kTilePixels * std::exp2(zoom); }

// The equator's length over the world's pixels, shrunk by the cosine: at latitude 60 a pixel spans
// half as many metres.
double MetresPerPixel(double lat, double zoom) {
    return 2 * kMercatorHalfWorld * std::cos(lat * kDegree) / WorldPixels(zoom);
}

bool IsValidTile(const TTileId& tile) {
    if (tile.Z < 0 || tile.Z > 30) return false;
    const std::int64_t side = std::int64_t{1} << tile.Z;
    return tile.X >= 0 && tile.Y >= 0 && tile.X < side && tile.Y < side;
}

// At level 2 row 0 becomes 4 - 1 - 0 = 3, and row 3 becomes 0 again.
int FlippedRow(int z, int y) { return static_cast<int>((std::int64_t{1} << z) - 1 - y); }

}  // namespace velomar
