// Which position each picture column stands for along the graph's x axis.
#include "graph/plot_columns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graph/point_links.h"

namespace velomar {
namespace {

constexpr double kAll = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked out by hand: a column shows the point nearest its centre (of equal
// ones the later), empty columns only between points no farther apart than the gap.
TEST(PlotColumns, NearestPointPerColumn) {
    struct Case {
        const char* Name;
        std::vector<double> Xs;
        int First, Count;
        double MaxGap;
        std::vector<int> Shown;
    };
    const Case cases[] = {
        {"one point per column", {10, 11, 12, 13}, 10, 4, kAll, {0, 1, 2, 3}},
        {"dense: the nearest of a column", {10.0, 10.2, 10.4, 10.6, 11.0}, 10, 2, kAll, {0, 4}},
        // 9.5 lies in column 10, 10.5 in 11; both are 0.5 from column 10's centre: the later.
        {"a tie goes to the later point", {9.5, 10.5}, 9, 3, kAll, {-1, 1, 1}},
        {"stretched: each half of the gap", {10, 20}, 10, 11, kAll, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {"a gap wider than allowed stays empty", {10, 20}, 10, 11, 9, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1}},
        {"a gap exactly as wide as allowed is bridged", {10, 13}, 10, 4, 3, {0, 0, 1, 1}},
        // The last point lies one column beyond the picture, as the graph puts it.
        {"a point beyond the right edge", {10, 11, 12.6}, 10, 3, kAll, {0, 1, 2}},
        {"points left of the columns", {5, 6, 7}, 10, 2, kAll, {-1, -1}},
        {"a point that is no number", {10, kNaN, 12}, 10, 3, kAll, {0, 2, 2}},
        // Time running back (midnight without a date): the nearer point of column 10.
        {"points out of order", {10, 11, 12, 10.2}, 10, 3, kAll, {0, 1, 2}},
        {"no points", {}, 0, 3, kAll, {-1, -1, -1}},
        {"no columns", {1, 2}, 0, 0, kAll, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlotColumns(c.Xs, c.First, c.Count, c.MaxGap), c.Shown) << c.Name;
    }
}

// Where the points rise from left to right, a column between the first and
// the last point shows exactly the position that the cursor selects there.
TEST(PlotColumns, AgreesWithTheCursor) {
    std::vector<double> xs;
    TMesspunktLinkList links;
    double x = 40.3;
    for (int i = 0; i < 300; ++i) {
        xs.push_back(x);
        links.Add(i, x);
        x += (i % 7 == 0) ? 2.75 : (i % 3 == 0 ? 0.0 : 0.37);  // steps wide, none and narrow
    }
    const int first = 30;
    const int count = static_cast<int>(x) - first + 10;
    const std::vector<int> shown = PlotColumns(xs, first, count, kAll);
    for (int c = 0; c < count; ++c) {
        const int column = first + c;
        // Outside the points' columns (40 up to that of the last point) none.
        const bool outside = column < 40 || column > std::floor(xs.back() + 0.5);
        const int expected = outside ? -1 : links.NearestIndex(column);
        EXPECT_EQ(shown[static_cast<std::size_t>(c)], expected) << "column " << column;
    }
}

TEST(PlotColumns, GapLimitOverTime) {
    // Steps 1, 1, 1, 10, 1 and one of 0: median 1, four times that.
    EXPECT_EQ(ColumnGapLimit(vk::DateTime, {0, 1, 2, 3, 13, 14, 14}), 4.0);
    // Never below two pixels.
    EXPECT_EQ(ColumnGapLimit(vk::DateTime, {0, 0.1, 0.2, 0.3}), 2.0);
    // Nothing to measure, and the other axes: every gap.
    EXPECT_EQ(ColumnGapLimit(vk::DateTime, {5}), kAll);
    EXPECT_EQ(ColumnGapLimit(vk::DateTime, {5, 5}), kAll);
    EXPECT_EQ(ColumnGapLimit(vk::PointIndex, {0, 1, 100}), kAll);
    EXPECT_EQ(ColumnGapLimit(vk::Distance, {0, 1, 100}), kAll);
}

}  // namespace
}  // namespace velomar
