/*
 * Turns error radii and point spreads into the scale of a plot. ScatterExtent picks how many
 * metres to show on each side of the reference, and ScatterFrameOf turns such an extent into
 * metres per pixel and takes its grid spacing from NiceStep. Nothing is kept between calls.
 */
#include "logs/scatter_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velomar {

double NiceStep(double least) {
    if (!(least > 0) || !std::isfinite(least)) return 1;
    // For 0.03 the power is 0.01; 0.01 and 0.02 fall short, so the step becomes 0.05.
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        // A hair of slack for steps that are nice already (0.2 read as 0.20000000001).
        if (factor * power >= least * (1 - 1e-12)) return factor * power;
    }
    return 10 * power;
}

double ScatterExtent(std::span<float> reach, std::span<const double> radii) {
    double extent = 0;
    for (double r : radii) {
        if (r == r && std::isfinite(r)) extent = std::max(extent, 1.2 * r);
    }
    if (!reach.empty()) {
        const std::size_t n = reach.size();
        // With 200 points the rank is 198 and k is 197, so the two farthest points cannot widen
        // the plot; with 10 points k is 9, the largest.
        const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
        const std::size_t k = std::clamp<std::size_t>(rank, 1, n) - 1;
        std::nth_element(reach.begin(), reach.begin() + static_cast<std::ptrdiff_t>(k), reach.end());
        const double p99 = reach[k];
        if (p99 == p99 && std::isfinite(p99)) extent = std::max(extent, p99);
    }
    return std::max(extent, 0.001);
}

TScatterFrame ScatterFrameOf(double extent, int width, int height, int margin, int minGridPixels) {
    TScatterFrame frame;
    const int side = std::max(1, std::min(width, height) - 2 * margin);
    if (!(extent > 0) || !std::isfinite(extent)) extent = 1;
    frame.MetresPerPixel = 2 * extent / side;
    frame.CentreX = width / 2.0;
    frame.CentreY = height / 2.0;
    frame.GridStep = NiceStep(minGridPixels * frame.MetresPerPixel);
    return frame;
}

std::array<TScatterCircle, 3> ScatterCircles(const TErrorStats& stats) {
    return {{{"CEP50", stats.Cep50}, {"CEP95", stats.Cep95}, {"2DRMS", stats.Drms2}}};
}

}  // namespace velomar
