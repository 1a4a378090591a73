/*
 * Condenses the errors of a series into accuracy figures. ErrorStatsOf makes one pass over the
 * entries that pass the filter, gathering sums, running means and lists, and derives the figures
 * from them afterwards. The percentiles need the whole list of errors, and the availability
 * against a log needs the compared moments in time order, so both wait until the pass is over.
 */
#include "compare/error_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velomar {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The share of the reference's moments with a compared moment within
// Reach; Compared in time order.
double MomentsCovered(const std::vector<double>& moments, const std::vector<double>& compared, double reach) {
    if (moments.empty()) return 0;
    std::size_t covered = 0;
    std::size_t j = 0;
    // Both lists must ascend, since j never goes back. With a reach of 0.5, the moments 10, 11, 12
    // and the compared 10.4, 12.1 leave 11 uncovered, a share of 2/3. One compared moment can
    // cover several of the reference's.
    for (double t : moments) {
        while (j < compared.size() && compared[j] < t - reach) ++j;
        if (j < compared.size() && compared[j] <= t + reach) ++covered;
    }
    return static_cast<double>(covered) / static_cast<double>(moments.size());
}

}  // namespace

double NearestRankPercentile(std::vector<float>& values, int percent) {
    if (values.empty()) return kNaN;
    // The ceil(p·n)-th smallest, in whole numbers.
    const std::size_t n = values.size();
    // Adding 99 before the division rounds up: for 10 values, 95 percent gives 1049 / 100 = rank
    // 10 and 50 percent gives rank 5.
    std::size_t rank = (static_cast<std::size_t>(percent) * n + 99) / 100;
    rank = std::clamp<std::size_t>(rank, 1, n);
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

TErrorStats ErrorStatsOf(const TErrorSeries& series, const TReference& reference, TQualityFilter filter) {
    TErrorStats s;
    double sumE = 0, sumN = 0, sumU = 0;
    double sumEE = 0, sumNN = 0, sumUU = 0;
    // The squares about the running means (Welford), for the standard
    // deviations: exact also with a bias far larger than the spread.
    double meanE = 0, meanN = 0, meanU = 0, m2E = 0, m2N = 0, m2U = 0;
    double maxH = 0;
    std::vector<float> horizontal;
    std::vector<float> vertical;
    std::vector<double> moments;
    horizontal.reserve(static_cast<std::size_t>(series.ComparedCount()));
    const bool heights = reference.HasHeight();
    if (heights) vertical.reserve(static_cast<std::size_t>(series.ComparedCount()));
    if (reference.IsLog()) moments.reserve(static_cast<std::size_t>(series.ComparedCount()));
    for (const TPositionError& e : series.Entries()) {
        if (!filter.Passes(e.Quality)) continue;
        ++s.Valid;
        if (!e.HasReference()) continue;
        ++s.Compared;
        const double east = e.East, north = e.North, up = e.Up;
        // k is copied after Compared was raised, so the first value has k = 1, becomes the mean
        // itself and adds nothing to m2.
        const auto welford = [k = s.Compared](double x, double& mean, double& m2) {
            const double d = x - mean;
            mean += d / k;
            m2 += d * (x - mean);
        };
        welford(east, meanE, m2E);
        welford(north, meanN, m2N);
        if (heights) welford(up, meanU, m2U);
        sumE += east;
        sumN += north;
        sumEE += east * east;
        sumNN += north * north;
        const double h = std::sqrt(east * east + north * north);
        horizontal.push_back(static_cast<float>(h));
        maxH = std::max(maxH, h);
        if (heights) {
            sumU += up;
            sumUU += up * up;
            vertical.push_back(std::fabs(e.Up));
        }
        if (reference.IsLog()) moments.push_back(e.Moment);
    }
    s.WithoutReference = s.Valid - s.Compared;
    const int n = s.Compared;
    if (reference.IsLog()) {
        // Positions can step back in time within a log, and MomentsCovered would then miss
        // matches.
        if (!std::is_sorted(moments.begin(), moments.end())) std::sort(moments.begin(), moments.end());
        s.Availability = MomentsCovered(reference.Moments(), moments, std::max(reference.UsualInterval() / 2, kSameMoment));
    } else {
        // The divisor counts every position of the log, so a stricter filter lowers this share.
        s.Availability = series.PositionCount() > 0 ? static_cast<double>(n) / series.PositionCount() : 0;
    }
    // Leaves before the divisions by n; the counts and the availability set above remain valid.
    if (n == 0) {
        s.MeanEast = s.MeanNorth = s.MeanUp = s.StdEast = s.StdNorth = s.StdUp = kNaN;
        s.Cep50 = s.Cep95 = s.R95 = s.Drms2 = s.MaxHorizontal = s.Vertical95 = s.Rms3D = kNaN;
        return s;
    }
    s.MeanEast = sumE / n;
    s.MeanNorth = sumN / n;
    s.MeanUp = heights ? sumU / n : kNaN;
    // With n − 1.
    const auto spread = [n](double m2) { return n < 2 ? kNaN : std::sqrt(m2 / (n - 1)); };
    s.StdEast = spread(m2E);
    s.StdNorth = spread(m2N);
    s.StdUp = heights ? spread(m2U) : kNaN;
    s.Drms2 = 2 * std::sqrt((sumEE + sumNN) / n);
    s.MaxHorizontal = maxH;
    s.Rms3D = heights ? std::sqrt((sumEE + sumNN + sumUU) / n) : kNaN;
    // The percentiles reorder the list, which harms neither the second call nor the figures taken
    // from the sums.
    s.Cep50 = NearestRankPercentile(horizontal, 50);
    s.Cep95 = NearestRankPercentile(horizontal, 95);
    s.R95 = s.Cep95;
    s.Vertical95 = heights ? NearestRankPercentile(vertical, 95) : kNaN;
    return s;
}

}  // namespace velomar
