/*
 * Picks one point per picture column in two passes over buckets one column wide. The first keeps
 * each bucket's nearest, leftmost and rightmost point; the second compares a column's own point
 * with the facing points of the nearest occupied buckets on both sides. The points may come in any
 * x order, since list order decides only between equals. The gap limit functions compute a maxGap
 * from the typical step between points.
 */
#include "graph/plot_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velomar {

namespace {

// The points of one column: nearest its centre, leftmost and rightmost (each
// of equal ones the later).
struct TColumnPoints {
    int Nearest = -1;
    double NearestDistance = 0;
    int Leftmost = -1;
    int Rightmost = -1;
};

// Of two candidates the one nearer X, of equally near ones the later.
int Nearer(const std::vector<double>& xs, double x, int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    const double da = std::fabs(xs[static_cast<std::size_t>(a)] - x);
    const double db = std::fabs(xs[static_cast<std::size_t>(b)] - x);
    if (da != db) return da < db ? a : b;
    return std::max(a, b);
}

}  // namespace

std::vector<int> PlotColumns(const std::vector<double>& xs, int firstColumn, int columnCount, double maxGap) {
    std::vector<int> shown(static_cast<std::size_t>(std::max(0, columnCount)), -1);
    if (columnCount <= 0 || xs.empty()) return shown;

    // One column more on each side gathers every point beyond the edges, so
    // that the edge columns know their outer neighbours.
    const int extended = columnCount + 2;
    // Base is the centre of bucket 0, so bucket c stands for column firstColumn + c - 1. With
    // firstColumn 100, a point at 102.6 gives 103 - 99 = 4, which is column 103.
    const double base = static_cast<double>(firstColumn) - 1.0;
    std::vector<TColumnPoints> columns(static_cast<std::size_t>(extended));
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        if (!std::isfinite(x)) continue;
        const double at = std::floor(x + 0.5) - base;
        // The limits are tested as doubles before the cast, because a double outside int's range
        // has no defined conversion.
        const int c = at < 0 ? 0 : at >= extended ? extended - 1 : static_cast<int>(at);
        TColumnPoints& column = columns[static_cast<std::size_t>(c)];
        const int index = static_cast<int>(i);
        const double distance = std::fabs(x - (base + c));
        if (column.Nearest < 0 || distance <= column.NearestDistance) {
            column.Nearest = index;
            column.NearestDistance = distance;
        }
        if (column.Leftmost < 0 || x <= xs[static_cast<std::size_t>(column.Leftmost)]) column.Leftmost = index;
        if (column.Rightmost < 0 || x >= xs[static_cast<std::size_t>(column.Rightmost)]) column.Rightmost = index;
    }

    // The nearest column with points on the left of each column.
    std::vector<int> before(static_cast<std::size_t>(extended), -1);
    for (int c = 1; c < extended; ++c) {
        const int previous = c - 1;
        before[static_cast<std::size_t>(c)] =
            columns[static_cast<std::size_t>(previous)].Nearest >= 0 ? previous : before[static_cast<std::size_t>(previous)];
    }
    int after = -1;  // the nearest column with points on the right
    // Runs from right to left so that after already covers bucket c + 1 when column c is decided.
    for (int c = extended - 1; c >= 1; --c) {
        if (c < extended - 1 && columns[static_cast<std::size_t>(c + 1)].Nearest >= 0) after = c + 1;
        if (c > columnCount) continue;  // the outer column on the right
        const double centre = base + c;
        const int left = before[static_cast<std::size_t>(c)];
        const int leftPoint = left >= 0 ? columns[static_cast<std::size_t>(left)].Rightmost : -1;
        const int rightPoint = after >= 0 ? columns[static_cast<std::size_t>(after)].Leftmost : -1;
        const TColumnPoints& column = columns[static_cast<std::size_t>(c)];
        int chosen = -1;
        if (column.Nearest >= 0) {
            // A neighbour can tie with the column's own point: 9.5 falls into column 10 and 10.5
            // into column 11, both 0.5 from centre 10, and the later in the list wins.
            chosen = Nearer(xs, centre, Nearer(xs, centre, leftPoint, column.Nearest), rightPoint);
        } else if (leftPoint >= 0 && rightPoint >= 0 &&
                   xs[static_cast<std::size_t>(rightPoint)] - xs[static_cast<std::size_t>(leftPoint)] <= maxGap) {
            // Points at 10 and 14 with maxGap 4 fill columns 11 to 13: 11 takes the left point, 13
            // the right and 12, equally far from both, the later.
            chosen = Nearer(xs, centre, leftPoint, rightPoint);
        }
        shown[static_cast<std::size_t>(c - 1)] = chosen;
    }
    return shown;
}

double MedianStep(const std::vector<double>& xs) {
    std::vector<double> steps;
    steps.reserve(xs.size());
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double step = std::fabs(xs[i] - xs[i - 1]);
        if (step > 0 && std::isfinite(step)) steps.push_back(step);
    }
    if (steps.empty()) return 0;
    // With an even count this is the upper middle value: steps 1, 2, 3 and 10 give 3.
    auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

double ColumnGapLimit(TValueKind xKind, const std::vector<double>& xs) {
    if (xKind != vk::DateTime) return std::numeric_limits<double>::infinity();
    return ColumnGapLimitOfStep(MedianStep(xs), 1);
}

double ColumnGapLimitOfStep(double medianStep, double xScale) {
    const double step = medianStep * xScale;
    // The negated test also catches a NaN step; without a usable step every gap is bridged.
    if (!(step > 0) || !std::isfinite(step)) return std::numeric_limits<double>::infinity();
    return std::max(kGapFactor * step, kMinGap);
}

}  // namespace velomar
