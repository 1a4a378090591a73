// The accuracy window's scatter plot without a window: grid steps, the
// square of metres shown, the circles. Expected values by hand.
#include "logs/scatter_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velomar {
namespace {

TEST(ScatterGeometry, GridStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const std::pair<double, double> cases[] = {
        {1, 1}, {1.01, 2}, {2, 2}, {2.5, 5}, {5, 5}, {7, 10}, {10, 10},
        {0.3, 0.5}, {0.2, 0.2}, {0.0012, 0.002}, {4321, 5000}, {0, 1}, {-3, 1}};
    for (const auto& [least, step] : cases) EXPECT_NEAR(NiceStep(least), step, step * 1e-12) << least;
}

TEST(ScatterGeometry, TheSquareTakesInTheCirclesAndNinetyNinePercentOfThePoints) {
    // Circles only: the largest with a fifth to spare.
    const std::vector<double> radii = {1, 2, 3};
    EXPECT_DOUBLE_EQ(ScatterExtent({}, radii), 3.6);
    // 100 points reaching 1 to 100 m: the 99th by rank is 99; a far jump (the 100th) is left out.
    std::vector<float> reach;
    for (int i = 100; i >= 1; --i) reach.push_back(static_cast<float>(i));
    EXPECT_DOUBLE_EQ(ScatterExtent(reach, radii), 99);
    // NaN circles count for nothing; nothing at all: a millimetre.
    const std::vector<double> none = {std::nan("")};
    EXPECT_DOUBLE_EQ(ScatterExtent({}, none), 0.001);
}

TEST(ScatterGeometry, EqualScalesAroundTheMiddleOfThePlot) {
    // 10 m to each side in 400 × 300 pixels with 8 free: 20 m over 284 pixels.
    const TScatterFrame f = ScatterFrameOf(10, 400, 300, 8, 40);
    EXPECT_DOUBLE_EQ(f.MetresPerPixel, 20.0 / 284);
    EXPECT_DOUBLE_EQ(f.CentreX, 200);
    EXPECT_DOUBLE_EQ(f.CentreY, 150);
    EXPECT_DOUBLE_EQ(f.GridStep, 5);  // 40 pixels are 2.82 m
    // East to the right, north up, one scale.
    EXPECT_DOUBLE_EQ(f.ToX(10), 342);
    EXPECT_DOUBLE_EQ(f.ToY(10), 8);
    EXPECT_DOUBLE_EQ(f.ToY(-10), 292);
    EXPECT_DOUBLE_EQ(f.ToX(0) - f.ToX(-1), f.ToY(-1) - f.ToY(0));
}

TEST(ScatterGeometry, TheCirclesAreTheFiguresOfTheStatistics) {
    TErrorStats stats;
    stats.Cep50 = 1.25;
    stats.Cep95 = 2.5;
    stats.Drms2 = 3.0;
    const auto circles = ScatterCircles(stats);
    EXPECT_STREQ(circles[0].Name, "CEP50");
    EXPECT_EQ(circles[0].Radius, 1.25);
    EXPECT_STREQ(circles[1].Name, "CEP95");
    EXPECT_EQ(circles[1].Radius, 2.5);
    EXPECT_STREQ(circles[2].Name, "2DRMS");
    EXPECT_EQ(circles[2].Radius, 3.0);
}

}  // namespace
}  // namespace velomar
