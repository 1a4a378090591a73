#include "map/scale_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/convert.h"

namespace velomar {

namespace {

// Powers of ten from a micrometre to ten times the earth's circumference: the
// scales a calibration may have stay well within.
constexpr int kLeastPower = -6;
constexpr int kGreatestPower = 8;

// The decimals a round length needs: 0 from 1 on, one per power of ten below.
int DecimalsOf(double value, int power) { return value >= 1 ? 0 : -power; }

}  // namespace

TScaleBar ScaleBarFor(double metresPerPixel, double maxPixels, const TFormatSettings& format) {
    TScaleBar bar;
    const double longest = metresPerPixel * maxPixels;
    if (!(metresPerPixel > 0) || !std::isfinite(longest) || !(longest > 0)) return bar;
    const int top = std::clamp(static_cast<int>(std::floor(std::log10(longest))) + 1, kLeastPower, kGreatestPower);
    // From the power above the logarithm's down, for the rounding of log10.
    for (int power = top; power >= kLeastPower && bar.Metres == 0; --power) {
        for (const int digit : {5, 2, 1}) {
            const double metres = digit * std::pow(10.0, power);
            if (metres / metresPerPixel <= maxPixels) {
                bar.Metres = metres;
                bar.Pixels = metres / metresPerPixel;
                if (metres >= 1000)
                    bar.Text = FormatNumber(metres / 1000, 0, format) + " km";
                else
                    bar.Text = FormatNumber(metres, DecimalsOf(metres, power), format) + " m";
                break;
            }
        }
    }
    return bar;
}

}  // namespace velomar
