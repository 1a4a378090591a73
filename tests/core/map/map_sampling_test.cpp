// The surface pixels a zoomed map view shows along one axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/map_sampling.h"

namespace velomar {
namespace {

TEST(AxisSamples, NearestShowsThePixelUnderEachViewPixelsMiddle) {
    // Scale 0.25 with the surface starting at view pixel 3: view pixel i shows
    // surface pixel floor((i + 0.5 - 3) / 0.25), by hand: 0 -> -10 (cut to 0),
    // 3 -> 2, 4 -> 6, 5 -> 10, 27 -> 98, 28 -> 102 (cut to 99).
    const TAxisSamples s = SampleAxis(0, 29, 3.0, 0.25, 100, false);
    ASSERT_EQ(s.Lower.size(), 29u);
    auto shown = [&s](int i) { return s.Pixels[static_cast<std::size_t>(s.Lower[static_cast<std::size_t>(i)])]; };
    EXPECT_EQ(shown(0), 0);
    EXPECT_EQ(shown(3), 2);
    EXPECT_EQ(shown(4), 6);
    EXPECT_EQ(shown(5), 10);
    EXPECT_EQ(shown(27), 98);
    EXPECT_EQ(shown(28), 99);
    EXPECT_EQ(s.Lower, s.Upper);
    // Every pixel needed once, ascending.
    EXPECT_TRUE(std::is_sorted(s.Pixels.begin(), s.Pixels.end()));
    EXPECT_EQ(std::adjacent_find(s.Pixels.begin(), s.Pixels.end()), s.Pixels.end());
}

TEST(AxisSamples, BilinearBlendsTheTwoPixelsAroundThePoint) {
    // Scale 0.4, origin 0: view pixel 1 is at surface 3.75, between the centres
    // of pixels 3 (3.5) and 4 (4.5), a quarter of the way: weight 64 of 256.
    const TAxisSamples s = SampleAxis(1, 1, 0.0, 0.4, 10, true);
    ASSERT_EQ(s.Pixels, (std::vector<int>{3, 4}));
    EXPECT_EQ(s.Lower[0], 0);
    EXPECT_EQ(s.Upper[0], 1);
    EXPECT_EQ(s.Weight[0], 64);
}

}  // namespace
}  // namespace velomar
