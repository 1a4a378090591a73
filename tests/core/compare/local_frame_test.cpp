/*
 * Checks two functions against known figures: LocalEnu, which gives a place as metres east, north
 * and up of an origin, and GeodeticToEcef, which gives earth-centred coordinates. LocalEnu is run
 * over a fixed table of origins and targets; GeodeticToEcef is checked at two places whose answers
 * follow from the ellipsoid's axes.
 */
#include "compare/local_frame.h"

#include <gtest/gtest.h>

namespace velomar {
namespace {

// Expected east/north/up by PROJ's topocentric conversion (WGS 84), made by
//   /usr/bin/python3 tests/core/compare/expected_figures.py enu
// (python3-pyproj 3.4.1, PROJ 9.1.1).
struct TEnuCase {
    // The first three values are the origin, the next three the place seen from it, in degrees and
    // metres.
    double Lat0, Lon0, H0, Lat, Lon, H, East, North, Up;
};
// The ninth row crosses the date line: from 179.99 to -179.96 is 0.05 degrees eastwards, hence
// 5481.8 m and not a trip round the earth. The third row rises 1000 m on the spot, so only Up
// changes.
constexpr TEnuCase kProjCases[] = {
    {51.477900, -0.001500, 45.000, 51.477900, 0.142500, 45.000, 10004.329783, 9.835788, -7.829935},
    {51.477900, -0.001500, 45.000, 51.567800, -0.001500, 45.000, 0.000000, 10002.184929, -7.846991},
    {51.477900, -0.001500, 45.000, 51.477900, -0.001500, 1045.000, 0.000000, -0.000000, 1000.000000},
    {48.137154, 11.576124, 520.000, 48.200000, 11.650000, 480.500, 5492.091813, 6991.235596, -45.695681},
    {-37.784790, 175.314900, 83.900, -37.784800, 175.314900, 84.100, -0.000000, -1.109939, 0.200000},
    {-33.900000, -70.600000, 600.000, -33.950000, -70.680000, 590.000, -7395.791327, -5549.445542, -16.705700},
    {0.000000, 0.000000, 0.000, 0.050000, 0.050000, 10.000, 5565.980455, 5528.721830, 5.159023},
    {89.500000, 30.000000, 10.000, 89.550000, 60.000000, 12.000, 25130.928932, 12318.260567, -59.199638},
    {10.000000, 179.990000, 5.000, 10.010000, -179.960000, 7.000, 5481.805829, 1106.494546, -0.452075},
    {34.057855, -117.196807, 370.300, 34.057856, -117.196808, 370.000, -0.092327, 0.110930, -0.300000},
};

TEST(LocalFrame, AgreesWithProjTopocentricWithinAMillimetre) {
    for (const TEnuCase& c : kProjCases) {
        const TEnu enu = LocalEnu(c.Lat0, c.Lon0, c.H0, c.Lat, c.Lon, c.H);
        EXPECT_NEAR(enu.East, c.East, 1e-3) << c.Lat << " " << c.Lon;
        EXPECT_NEAR(enu.North, c.North, 1e-3) << c.Lat << " " << c.Lon;
        EXPECT_NEAR(enu.Up, c.Up, 1e-3) << c.Lat << " " << c.Lon;
    }
}

TEST(LocalFrame, EcefOfKnownPlaces) {
    // On the equator at the zero meridian: the semi-major axis; at the pole
    // the semi-minor one, b = a (1 - f) = 6356752.314245 m.
    const TEcef equator = GeodeticToEcef(0, 0, 0);
    EXPECT_DOUBLE_EQ(equator.X, 6378137.0);
    EXPECT_NEAR(equator.Y, 0, 1e-9);
    const TEcef pole = GeodeticToEcef(90, 0, 100);
    EXPECT_NEAR(pole.Z, 6356752.314245 + 100, 1e-6);
    // Pi/2 has no exact double, so a cosine at 90 degrees can come out near 6e-17 instead of zero;
    // times some 6.4 million metres that is still far below the tolerance.
    EXPECT_NEAR(pole.X, 0, 1e-6);
}

}  // namespace
}  // namespace velomar
