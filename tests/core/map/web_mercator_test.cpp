// Web Mercator: places, metres, tiles and scales; the figures come from PROJ
// (cs2cs EPSG:4326 EPSG:3857) and from the tile formula of OpenStreetMap's wiki.
#include "map/web_mercator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velomar {
namespace {

// Each case goes from degrees through the world square to metres and back again, so an error in
// either direction shows up.
TEST(WebMercator, PlacesLieWherePROJPutsThem) {
    struct Case {
        const char* Name;
        double Lon, Lat;
        double X, Y;  // EPSG:3857 metres by cs2cs -d 6 EPSG:4326 EPSG:3857
    };
    // Places on both sides of the equator and of Greenwich catch a lost sign: Sydney's y is
    // negative, Reno's x is.
    const Case cases[] = {
        {"Freiburg", 7.85, 47.9, 873858.002727, 6090234.492706},
        {"Sydney", 151.2093, -33.8688, 16832542.279207, -4011198.647308},
        {"Reno", -119.8138, 39.5296, -13337611.206007, 4797818.653895},
        {"origin", 0, 0, 0, 0},
        {"north-east corner of the square", 180, kMercatorMaxLatitude, 20037508.342789, 20037508.342781},
    };
    for (const Case& c : cases) {
        const TWorldPoint m = WorldToMetres(LonLatToWorld(c.Lon, c.Lat));
        EXPECT_NEAR(m.X, c.X, 1e-5) << c.Name;
        EXPECT_NEAR(m.Y, c.Y, 1e-5) << c.Name;
        // And back.
        const TWorldPoint g = WorldToLonLat(MetresToWorld(m));
        // The way back also returns a TWorldPoint, here holding degrees: X is the longitude, Y the
        // latitude. 1e-9 degrees is about a tenth of a millimetre on the ground.
        EXPECT_NEAR(g.X, c.Lon, 1e-9) << c.Name;
        EXPECT_NEAR(g.Y, c.Lat, 1e-9) << c.Name;
    }
}

TEST(WebMercator, TheWorldSquareRunsFromNorthWestToSouthEast) {
    const TWorldPoint nw = LonLatToWorld(-180, kMercatorMaxLatitude);
    EXPECT_NEAR(nw.X, 0, 1e-15);
    EXPECT_NEAR(nw.Y, 0, 1e-12);
    const TWorldPoint se = LonLatToWorld(180, -kMercatorMaxLatitude);
    EXPECT_NEAR(se.X, 1, 1e-15);
    EXPECT_NEAR(se.Y, 1, 1e-12);
    // Beyond the square's edge, outside 0 .. 1.
    EXPECT_LT(LonLatToWorld(0, 89).Y, 0);
    // Latitudes past the edge are not clamped, so a caller that needs a valid row has to check for
    // itself.
    EXPECT_GT(LonLatToWorld(0, -89).Y, 1);
}

TEST(WebMercator, TilesOfPlaces) {
    struct Case {
        double Lon, Lat;
        int Z, X, Y;  // x = floor((lon + 180) / 360 * 2^z), y = floor((1 - asinh(tan(lat)) / pi) / 2 * 2^z)
    };
    const Case cases[] = {{7.85, 47.9, 12, 2137, 1425}, {-119.8138, 39.5296, 10, 171, 389},
                          {151.2093, -33.8688, 15, 30147, 19663}, {0.0001, -0.0001, 1, 1, 1}};
    for (const Case& c : cases) {
        const TWorldPoint w = LonLatToWorld(c.Lon, c.Lat);
        // Tiles along one side of the world: 4096 at zoom 12, so 7.85 E gives 187.85 / 360 * 4096
        // = 2137.3, column 2137.
        const double side = WorldPixels(c.Z) / kTilePixels;
        EXPECT_EQ(static_cast<int>(std::floor(w.X * side)), c.X) << c.Z;
        EXPECT_EQ(static_cast<int>(std::floor(w.Y * side)), c.Y) << c.Z;
    }
}

TEST(WebMercator, ScalesAndTileNumbers) {
    EXPECT_DOUBLE_EQ(WorldPixels(0), 256);
    EXPECT_DOUBLE_EQ(WorldPixels(12), 256.0 * 4096);
    // The zoom may be fractional, so it cannot be turned into a bit shift.
    EXPECT_NEAR(WorldPixels(2.5), 256 * std::pow(2, 2.5), 1e-9);
    // 2 pi R cos(47.9 degrees) / (256 * 2^12).
    EXPECT_NEAR(MetresPerPixel(47.9, 12), 25.622709218244406, 1e-9);
    EXPECT_NEAR(MetresPerPixel(0, 0), 156543.03392804097, 1e-6);

    EXPECT_TRUE(IsValidTile({0, 0, 0}));
    EXPECT_TRUE(IsValidTile({4, 15, 15}));
    EXPECT_FALSE(IsValidTile({4, 16, 0}));
    EXPECT_FALSE(IsValidTile({4, 0, -1}));
    EXPECT_FALSE(IsValidTile({-1, 0, 0}));
    // Zoom 30 is the deepest accepted; its last column, 2^30 - 1, still fits a 32-bit int.
    EXPECT_FALSE(IsValidTile({31, 0, 0}));
    EXPECT_TRUE(IsValidTile({30, (1 << 30) - 1, 0}));

    EXPECT_EQ(FlippedRow(0, 0), 0);
    EXPECT_EQ(FlippedRow(3, 0), 7);
    EXPECT_EQ(FlippedRow(3, 7), 0);
    // Rows are counted from the other edge: 2^12 - 1 - 1425 = 2670.
    EXPECT_EQ(FlippedRow(12, 1425), 2670);
}

}  // namespace
}  // namespace velomar
