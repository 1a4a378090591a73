// Cutting segments to the picture's box, for the graph's curves and the map's tracks.
#include "platform/segment_clip.h"

#include <gtest/gtest.h>

#include <limits>

namespace velomar {
namespace {

struct ClipCase {
    const char* Name;
    double X1, Y1, X2, Y2;
    bool Inside;
    double CutX1, CutY1, CutX2, CutY2;  // when Inside
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The box is [0, 10] x [0, 10]; the cut ends are worked out by hand.
class ClipSegmentTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipSegmentTest, CutToTheBox) {
    const ClipCase& c = GetParam();
    double x1 = c.X1, y1 = c.Y1, x2 = c.X2, y2 = c.Y2;
    ASSERT_EQ(ClipSegment(x1, y1, x2, y2, 0, 0, 10, 10), c.Inside);
    if (!c.Inside) return;
    EXPECT_NEAR(x1, c.CutX1, 1e-12);
    EXPECT_NEAR(y1, c.CutY1, 1e-12);
    EXPECT_NEAR(x2, c.CutX2, 1e-12);
    EXPECT_NEAR(y2, c.CutY2, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSegmentTest,
    ::testing::Values(ClipCase{"Inside", 1, 2, 3, 4, true, 1, 2, 3, 4},
                      ClipCase{"AcrossTheLeftEdge", -5, 5, 5, 5, true, 0, 5, 5, 5},
                      ClipCase{"OutOfTheTop", 4, 6, 8, -2, true, 4, 6, 7, 0},
                      ClipCase{"ThroughTwoCorners", -10, -10, 20, 20, true, 0, 0, 10, 10},
                      ClipCase{"OnTheEdge", 0, 3, 0, 7, true, 0, 3, 0, 7},
                      ClipCase{"APointInside", 5, 5, 5, 5, true, 5, 5, 5, 5},
                      ClipCase{"RightOfTheBox", 11, 0, 12, 10, false, 0, 0, 0, 0},
                      ClipCase{"PastACornerOutside", -2, 9, 2, 13, false, 0, 0, 0, 0},
                      ClipCase{"AlongTheBoxOutside", -1, 0, -1, 10, false, 0, 0, 0, 0},
                      ClipCase{"NoNumber", 1, kNaN, 3, 4, false, 0, 0, 0, 0},
                      ClipCase{"Endless", 1, 2, kInf, 4, false, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// An end inside the box is not worked out again from the other: 7.3 plus the
// difference down to 1e-16 would come out as 0.
TEST(ClipSegment, AnEndInsideKeepsItsValueExactly) {
    double x1 = 2, y1 = 7.3, x2 = 5, y2 = 1e-16;
    ASSERT_TRUE(ClipSegment(x1, y1, x2, y2, 0, 0, 10, 10));
    EXPECT_EQ(y1, 7.3);
    EXPECT_EQ(y2, 1e-16);
    x1 = -2;  // cut on the left: the other end stays as it was
    ASSERT_TRUE(ClipSegment(x1, y1, x2, y2, 0, 0, 10, 10));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 5);
    EXPECT_EQ(y2, 1e-16);
}

}  // namespace
}  // namespace velomar
