// Where the satellites, circles, labels and legend entries stand on the sky chart.
#include "satview/sky_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar {
namespace {

// One satellite in degrees, the chart's size in pixels and the expected centre, with Y growing
// downwards.
struct PlaceCase {
    const char* Name;
    double Elevation;
    double Azimuth;
    int W;
    int H;
    double X;
    double Y;
};

class SatellitePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// The expected points follow a radius that shrinks evenly from W/2 at the horizon to 0 at the
// zenith. At elevation 60 on a 300 chart it is 150 * 30 / 90 = 50, so due east gives X = 150 + 50
// = 200 and Y = 150.
TEST_P(SatellitePlaceTest, CentreOfTheDisc) {
    const PlaceCase& c = GetParam();
    const TSkyPoint p = SatellitePlace(c.Elevation, c.Azimuth, c.W, c.H);
    EXPECT_NEAR(p.X, c.X, 1e-9);
    EXPECT_NEAR(p.Y, c.Y, 1e-9);
}

// Elevation -18 gives the radius 100 * 108 / 90 = 120, hence X = 220. Elevation 135 gives -50,
// which puts an eastern satellite at X = 50 in the west.
INSTANTIATE_TEST_SUITE_P(
    Places, SatellitePlaceTest,
    ::testing::Values(
        PlaceCase{"ZenithNorth", 90, 0, 200, 200, 100, 100},
        PlaceCase{"ZenithAnyAzimuth", 90, 137.5, 200, 200, 100, 100},
        PlaceCase{"ZenithWest", 90, 270, 200, 200, 100, 100},
        PlaceCase{"HorizonNorthIsTop", 0, 0, 200, 200, 100, 0},
        PlaceCase{"HorizonEast", 0, 90, 200, 200, 200, 100},
        PlaceCase{"Elev45East", 45, 90, 200, 200, 150, 100},
        PlaceCase{"Elev45South", 45, 180, 200, 200, 100, 150},
        PlaceCase{"Elev45West", 45, 270, 200, 200, 50, 100},
        PlaceCase{"Elev45North", 45, 0, 200, 200, 100, 50},
        PlaceCase{"Azimuth360IsNorth", 45, 360, 200, 200, 100, 50},
        PlaceCase{"Elev60East", 60, 90, 300, 300, 200, 150},
        // Radius from W, vertical centre from H.
        PlaceCase{"WideChartEast", 0, 90, 300, 200, 300, 100},
        PlaceCase{"TallChartNorth", 0, 0, 200, 300, 100, 50},
        // Not limited: below the horizon outside the circle, above 90 through the centre.
        PlaceCase{"BelowHorizon", -18, 90, 200, 200, 220, 100},
        PlaceCase{"AboveZenithMirrored", 135, 90, 200, 200, 50, 100}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BoxCase {
    const char* Name;
    // 0 is the horizon, 1 the circle of 30 degrees, 2 that of 60 degrees.
    int Ring;
    int W;
    int H;
    TSkyBox Box;
};

class ChartCircleTest : public ::testing::TestWithParam<BoxCase> {};

// Each ring moves the box inwards by W/6 on all sides, and the far edges count from W - 1. Ring 1
// on 300 pixels runs from 50 to 299 - 50 = 249.
TEST_P(ChartCircleTest, BoundingBox) {
    const BoxCase& c = GetParam();
    const TSkyBox b = ChartCircleBox(c.Ring, c.W, c.H);
    EXPECT_NEAR(b.Left, c.Box.Left, 1e-9);
    EXPECT_NEAR(b.Top, c.Box.Top, 1e-9);
    EXPECT_NEAR(b.Right, c.Box.Right, 1e-9);
    EXPECT_NEAR(b.Bottom, c.Box.Bottom, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Circles, ChartCircleTest,
    ::testing::Values(
        BoxCase{"Horizon", 0, 200, 200, {0, 0, 199, 199}},
        BoxCase{"Thirty", 1, 300, 300, {50, 50, 249, 249}},
        BoxCase{"Sixty", 2, 300, 300, {100, 100, 199, 199}},
        BoxCase{"ThirtyOn200", 1, 200, 200, {200.0 / 6, 200.0 / 6, 199 - 200.0 / 6, 199 - 200.0 / 6}},
        BoxCase{"HorizonTakesH", 0, 300, 200, {0, 0, 299, 199}},
        // The inner circles take both extents from W.
        BoxCase{"ThirtyTakesOnlyW", 1, 300, 200, {50, 50, 249, 249}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The half pixel in Y must survive: 100.5 - 9 is 91.5, without rounding to whole pixels.
TEST(SatelliteBox, NineAroundTheCentre) {
    const TSkyBox b = SatelliteBox({150, 100.5});
    EXPECT_DOUBLE_EQ(b.Left, 141);
    EXPECT_DOUBLE_EQ(b.Top, 91.5);
    EXPECT_DOUBLE_EQ(b.Right, 159);
    EXPECT_DOUBLE_EQ(b.Bottom, 109.5);
}

// Half the text width of 11 goes to the left: 100 - 5.5 = 94.5. Y is the baseline, so it lies
// below the middle at 50.
TEST(LabelOrigin, CentredWithBaselineBelowTheMiddle) {
    const TSkyPoint o = LabelOrigin({100, 50}, 11, 9);
    EXPECT_DOUBLE_EQ(o.X, 94.5);
    EXPECT_DOUBLE_EQ(o.Y, 53.5);
}

// Sets just the two fields the legend tests need; the rest keep the defaults of TSatellit.
TSatellit SystemSat(TGnssSystem system, int prn) {
    TSatellit s;
    s.System = system;
    s.PRN = prn;
    return s;
}

// The list grows through the test: the satellite without a system stays in it while the others
// join, so the final check also shows that None gets no entry in a mixed list.
TEST(LegendSystems, EachSystemOnceInTheOrderOfTheSystems) {
    EXPECT_TRUE(LegendSystems(nullptr).empty());
    TSatellitList sats;
    EXPECT_TRUE(LegendSystems(&sats).empty());
    sats.Add(SystemSat(TGnssSystem::None, 3));
    EXPECT_TRUE(LegendSystems(&sats).empty());  // read GPS-only: no legend
    // Added out of order and with Galileo twice, to prove both the sorting and the removal of
    // repeats.
    for (TGnssSystem s : {TGnssSystem::SBAS, TGnssSystem::Galileo, TGnssSystem::GPS, TGnssSystem::Galileo}) {
        sats.Add(SystemSat(s, 1));
    }
    EXPECT_EQ(LegendSystems(&sats),
              (std::vector<TGnssSystem>{TGnssSystem::GPS, TGnssSystem::Galileo, TGnssSystem::SBAS}));
}

// Corners first, a second line in each after four entries; text 30 wide, lines
// 10 apart rising 8 above their baseline, on a 200-pixel chart.
TEST(LegendOrigin, CornersOutsideTheHorizon) {
    struct Case {
        int slot;
        double x, y;
    };
    // Slots go top left, top right, bottom left, bottom right, then round again one line further
    // in. The margin is 2: right-hand text starts at 200 - 30 - 2 = 168, the top baseline is 2 + 8
    // = 10, and the bottom one is 200 - 2 - 10 + 8 = 196. Slot 6 stands one line above slot 2, at
    // 186.
    const Case cases[] = {
        {0, 2, 10}, {1, 168, 10}, {2, 2, 196}, {3, 168, 196}, {4, 2, 20}, {5, 168, 20}, {6, 2, 186}, {7, 168, 186},
    };
    for (const Case& c : cases) {
        const TSkyPoint o = LegendOrigin(c.slot, 30, 10, 8, 200, 200);
        EXPECT_DOUBLE_EQ(o.X, c.x) << c.slot;
        EXPECT_DOUBLE_EQ(o.Y, c.y) << c.slot;
    }
}

}  // namespace
}  // namespace velomar
