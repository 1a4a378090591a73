// The map's scale bar: round lengths and their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "map/scale_bar.h"

namespace velomar {
namespace {

TEST(ScaleBar, TheLongestRoundLengthThatFits) {
    struct Case {
        double MetresPerPixel, MaxPixels;
        bool English;
        double Metres, Pixels;
        const char* Text;
    };
    const Case cases[] = {
        {1, 200, false, 200, 200, "200 m"},         // exactly the longest
        {1, 199, false, 100, 100, "100 m"},
        {10, 150, false, 1000, 100, "1 km"},        // kilometres from 1 km on
        {37.5, 200, false, 5000, 133.333333333, "5 km"},
        {10000, 250, false, 2e6, 200, "2.000 km"},  // grouped as the locale does
        {250000, 200, false, 5e7, 200, "50.000 km"},
        {0.1, 50, false, 5, 50, "5 m"},
        {0.01, 120, false, 1, 100, "1 m"},
        {0.003, 100, false, 0.2, 66.6666666667, "0,2 m"},  // parts of a metre
        {0.0006, 100, true, 0.05, 83.3333333333, "0.05 m"},
        {4.2, 100, false, 200, 47.619047619, "200 m"},
        {4.2, 120, true, 500, 119.047619048, "500 m"},
    };
    for (const Case& c : cases) {
        const TScaleBar bar =
            ScaleBarFor(c.MetresPerPixel, c.MaxPixels, c.English ? TFormatSettings::English() : TFormatSettings::German());
        EXPECT_NEAR(bar.Metres, c.Metres, c.Metres * 1e-12) << c.Text;
        EXPECT_NEAR(bar.Pixels, c.Pixels, 1e-6) << c.Text;
        EXPECT_EQ(bar.Text, c.Text);
    }
}

TEST(ScaleBar, NoBarWithoutAScale) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double mpp : {0.0, -1.0, nan, inf}) {
        const TScaleBar bar = ScaleBarFor(mpp, 200, TFormatSettings::German());
        EXPECT_EQ(bar.Metres, 0) << mpp;
        EXPECT_TRUE(bar.Text.empty());
    }
    EXPECT_EQ(ScaleBarFor(1, 0, TFormatSettings::German()).Metres, 0);
    // Shorter than a micrometre a pixel: no round length is offered.
    EXPECT_EQ(ScaleBarFor(1e-9, 100, TFormatSettings::German()).Metres, 0);
}

}  // namespace
}  // namespace velomar
