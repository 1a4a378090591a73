// The track's true shape without a map picture, and whether a track lies on a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map/track_fit.h"

namespace velomar {
namespace {

// The track's measure of distance: 111.12 km a degree north, 111.31954 km a
// degree east on the equator, times the cosine of the latitude.
constexpr double kNorthPerDegree = 111120;
constexpr double kEastPerDegree = 111319.54;
constexpr double kPi = 3.14159265358979323846;

TEST(TrackFit, TheBoxKeepsItsShapeAndIsCentred) {
    struct Case {
        const char* What;
        double LonMin, LonMax, LatMin, LatMax;
        int Width, Height;
        // Counted with a few lines of Python from the metres of each axis.
        double ScaleX, ScaleY, OffLaenge, OffBreite;
    };
    const Case cases[] = {
        {"wider view than the box: the height decides", 8.0, 8.1, 48.0, 48.05, 600, 400, 5346.65802216, 7980, 7.99398369996,
         48},
        {"a tall box on the equator", 0, 0.01, 0, 0.1, 500, 300, 2995.36805131, 2990, -0.0782952731437, 0},
        {"a single point: a degree of latitude high", 8, 8, 48, 48, 101, 101, 67.0332175124, 100, 7.25410114783, 47.5},
        {"one meridian: the latitude decides", 10, 10, 50, 50.2, 300, 201, 642.601493156, 1000, 9.76735192558, 50},
        {"one parallel: the longitude decides", -120.5, -119.5, 36, 36, 1001, 50, 1000, 1233.85232871, -120.5,
         35.9801434909},
        {"south and west", -58.6, -58.3, -34.7, -34.5, 800, 800, 2663.33333333, 3229.79206915, -58.6, -34.7236921732},
        {"at the pole a degree east counts a thousandth of one north", 0, 10, 89.99, 90, 101, 101, 10, 10000, 0, 89.99},
    };
    for (const Case& c : cases) {
        const TMapCalibration fit = FitTrackShape(c.LonMin, c.LonMax, c.LatMin, c.LatMax, c.Width, c.Height);
        EXPECT_NEAR(fit.ScaleX, c.ScaleX, c.ScaleX * 1e-10) << c.What;
        EXPECT_NEAR(fit.ScaleY, c.ScaleY, c.ScaleY * 1e-10) << c.What;
        EXPECT_NEAR(fit.OffLaenge, c.OffLaenge, 1e-9) << c.What;
        EXPECT_NEAR(fit.OffBreite, c.OffBreite, 1e-9) << c.What;
        // The box's middle on the surface's middle.
        const TPointD middle = GeoToPixel(fit, c.Height, (c.LonMin + c.LonMax) / 2, (c.LatMin + c.LatMax) / 2);
        EXPECT_NEAR(middle.X, (c.Width - 1) / 2.0, 1e-6) << c.What;
        EXPECT_NEAR(middle.Y, (c.Height - 1) / 2.0, 1e-6) << c.What;
        // The box within the surface.
        const TPointD lowerLeft = GeoToPixel(fit, c.Height, c.LonMin, c.LatMin);
        const TPointD upperRight = GeoToPixel(fit, c.Height, c.LonMax, c.LatMax);
        EXPECT_GE(lowerLeft.X, -1e-6) << c.What;
        EXPECT_LE(upperRight.X, c.Width - 1 + 1e-6) << c.What;
        EXPECT_GE(upperRight.Y, -1e-6) << c.What;
        EXPECT_LE(lowerLeft.Y, c.Height - 1 + 1e-6) << c.What;
    }
}

TEST(TrackFit, AMetreIsAsLongEastAsNorth) {
    // The box of tests/data/nmea/NmeaSampleData.txt: 1.1 : 1 east to north in
    // metres, and so on the surface.
    const double lonMin = -120.167375, lonMax = -119.7465666667, latMin = 39.226885, latMax = 39.5232216667;
    const TMapCalibration fit = FitTrackShape(lonMin, lonMax, latMin, latMax, 700, 300);
    const double midLat = (latMin + latMax) / 2;
    const double eastM = (lonMax - lonMin) * kEastPerDegree * std::cos(midLat * kPi / 180);
    const double northM = (latMax - latMin) * kNorthPerDegree;
    const double widthPx = (lonMax - lonMin) * fit.ScaleX;
    const double heightPx = (latMax - latMin) * fit.ScaleY;
    EXPECT_NEAR(eastM / northM, 1.0997, 1e-4);
    EXPECT_NEAR(widthPx / heightPx, eastM / northM, 1e-9);
    EXPECT_NEAR(heightPx, 299, 1e-9);
    EXPECT_NEAR(MetresPerColumn(fit, midLat), northM / 299, 1e-9);
}

TEST(TrackFit, MetresPerColumn) {
    EXPECT_NEAR(MetresPerColumn({0, 0, 1000, 1000}, 0), 111.31954, 1e-9);
    EXPECT_NEAR(MetresPerColumn({0, 0, 1000, 1000}, 60), 55.65977, 1e-9);
    EXPECT_EQ(MetresPerColumn({0, 0, 0, 1000}, 48), 0);
}

TEST(TrackFit, ABoxBesideThePicture) {
    // One pixel per 0.01 degree, column 0 at 8 east, the bottom row (99) at 48 north.
    const TMapCalibration c{8.0, 48.0, 100, 100};
    struct Case {
        const char* What;
        double LonMin, LonMax, LatMin, LatMax;
        bool Beside;
    };
    // The picture is 50 x 40 pixels: columns 0..49 (8.0 .. 8.49), rows 0..39 (48.99 .. 48.60).
    const Case cases[] = {
        {"within", 8.1, 8.2, 48.7, 48.8, false},
        {"across the whole picture", 7.0, 9.0, 47.0, 50.0, false},
        {"over the left edge", 7.9, 8.001, 48.7, 48.8, false},
        {"half a pixel left of column 0 still touches it", 7.9, 7.995, 48.7, 48.8, false},
        {"left of it", 7.9, 7.994, 48.7, 48.8, true},
        {"right of it", 8.496, 8.6, 48.7, 48.8, true},
        {"below it, on the white surface", 8.1, 8.2, 48.0, 48.59, true},
        {"above it", 8.1, 8.2, 49.0, 49.1, true},
        {"California under the Black Forest", -122.5, -122.3, 37.7, 37.8, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BoxBesidePicture(c, 100, 50, 40, k.LonMin, k.LonMax, k.LatMin, k.LatMax), k.Beside) << k.What;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(BoxBesidePicture({nan, 48, 100, 100}, 100, 50, 40, 8.1, 8.2, 48.7, 48.8));
}

}  // namespace
}  // namespace velomar
