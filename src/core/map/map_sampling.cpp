/*
 * Maps the view pixels of one axis to surface pixels in two passes. The first finds the surface
 * pixel numbers and weights for each view pixel; the second gathers the distinct numbers into
 * Pixels and turns the entries of Lower and Upper into positions there.
 */
#include "map/map_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velomar {

TAxisSamples SampleAxis(int viewFirst, int count, double origin, double scale, int surfaceExtent, bool smooth) {
    TAxisSamples samples;
    // Written as !(scale > 0) so that a NaN scale is refused too; the caller gets empty vectors.
    if (count <= 0 || surfaceExtent <= 0 || !(scale > 0)) return samples;
    const auto n = static_cast<std::size_t>(count);
    samples.Lower.resize(n);
    samples.Upper.resize(n);
    samples.Weight.assign(n, 0);
    auto clampPixel = [surfaceExtent](double v) {
        // Clamped while still a double, as converting one outside int's range is undefined.
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(surfaceExtent - 1)));
    };
    for (std::size_t i = 0; i < n; ++i) {
        // The middle of the view pixel, in surface pixels.
        const double at = (viewFirst + static_cast<double>(i) + 0.5 - origin) / scale;
        if (!smooth) {
            samples.Lower[i] = samples.Upper[i] = clampPixel(std::floor(at));
            continue;
        }
        // Pixel centres lie on the whole numbers plus a half.
        const double f = at - 0.5;
        const double below = std::floor(f);
        samples.Lower[i] = clampPixel(below);
        samples.Upper[i] = clampPixel(below + 1);
        // At origin 0 and scale 2, view pixel 2 has at 1.25 and f 0.75: pixels 0 and 1, weight
        // 192.
        samples.Weight[i] = static_cast<int>(std::lround((f - below) * 256));
    }
    samples.Pixels.reserve(2 * n);
    samples.Pixels.insert(samples.Pixels.end(), samples.Lower.begin(), samples.Lower.end());
    samples.Pixels.insert(samples.Pixels.end(), samples.Upper.begin(), samples.Upper.end());
    std::sort(samples.Pixels.begin(), samples.Pixels.end());
    samples.Pixels.erase(std::unique(samples.Pixels.begin(), samples.Pixels.end()), samples.Pixels.end());
    // Surface pixels become indices into Pixels.
    auto index = [&samples](int pixel) {
        // Every number searched for is in Pixels, so lower_bound finds an exact match.
        return static_cast<int>(std::lower_bound(samples.Pixels.begin(), samples.Pixels.end(), pixel) -
                                samples.Pixels.begin());
    };
    for (std::size_t i = 0; i < n; ++i) {
        samples.Lower[i] = index(samples.Lower[i]);
        samples.Upper[i] = index(samples.Upper[i]);
    }
    return samples;
}

}  // namespace velomar
