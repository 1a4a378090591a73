#pragma once
// Web Mercator (EPSG:3857), the projection of tile maps: longitude and
// latitude on the WGS 84 sphere of radius 6378137 m, the square world of
// tiles of 256 pixels, 2^Z tiles a side at zoom level Z, tile (0, 0) at the
// north-west corner. No Qt here.

#include <cstdint>

namespace velomar {

inline constexpr double kMercatorRadius = 6378137.0;                // m
inline constexpr double kMercatorHalfWorld = 20037508.342789244;    // m, pi * radius
inline constexpr double kMercatorMaxLatitude = 85.05112877980659;   // degrees: the square world's edge
inline constexpr int kTilePixels = 256;

// A place in the world square: X from 0 at longitude -180 to 1 at +180, Y from
// 0 at the north edge to 1 at the south edge. Latitudes beyond the square's
// edges lie outside 0 .. 1.
struct TWorldPoint {
    double X = 0;
    double Y = 0;
};

TWorldPoint LonLatToWorld(double lon, double lat);
// Longitude and latitude (degrees) of a world point, as X and Y.
TWorldPoint WorldToLonLat(TWorldPoint world);

// EPSG:3857 metres of a world point, and back (X east, Y north of the equator).
TWorldPoint WorldToMetres(TWorldPoint world);
TWorldPoint MetresToWorld(TWorldPoint metres);

// Pixels a side of the world at zoom level Z: 256 * 2^Z (Z may be fractional).
double WorldPixels(double zoom);

// Metres on the ground a pixel spans at latitude Lat and zoom level Z.
double MetresPerPixel(double lat, double zoom);

// A tile of a zoom level: column X from the west, row Y from the north.
struct TTileId {
    int Z = 0;
    int X = 0;
    int Y = 0;
    bool operator==(const TTileId&) const = default;
};

// Whether the tile lies within its level (0 .. 2^Z - 1 each way, Z in 0 .. 30).
bool IsValidTile(const TTileId& tile);

// The row of a tile counted from the south, as TMS and MBTiles count it (and back: the same).
int FlippedRow(int z, int y);

}  // namespace velomar
