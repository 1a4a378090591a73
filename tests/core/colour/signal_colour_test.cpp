// The colours of the signal-to-noise ratios.
#include "colour/signal_colour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar {
namespace {

// Pins the mapping from a signal-to-noise ratio to a disc colour, first by a table of exact
// colours, then by a sweep over the channels. The table has grey below zero, the blends from red
// over yellow to dark green, and values next to the limits at 0 and 50.
struct ColourCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* Name;
    double Snr;
    // Alpha, red, green, blue from the top byte down: 0xFFFF7F00 is opaque, red 255, green 127,
    // blue 0.
    TColor32 Colour;
};

class SignalColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SignalColourTest, ColourOfTheDisc) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(SignalColour(c.Snr), c.Colour)
        << std::hex << SignalColour(c.Snr) << " expected " << c.Colour;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, SignalColourTest,
    ::testing::Values(
        ColourCase{"NotLogged", -1, 0xFFBFBFBF},
        ColourCase{"JustBelowZero", -0.01, 0xFFBFBFBF},
        ColourCase{"Zero", 0, 0xFFFF0000},
        ColourCase{"AlmostZero", 0.09, 0xFFFF0000},
        ColourCase{"FirstStep", 0.1, 0xFFFF0100},  // a = 254
        // a = 255 - trunc(127.5) = 128: green 255 - 255 * 128 / 255 = 127.
        ColourCase{"Orange", 12.5, 0xFFFF7F00},
        ColourCase{"Yellow", 25, 0xFFFFFF00},
        // a = 128 of yellow over 007F00.
        ColourCase{"YellowishGreen", 37.5, 0xFF80BF00},
        ColourCase{"Fifty", 50, 0xFF007F00},
        ColourCase{"AboveFifty", 60, 0xFF007F00},
        // a = 255 - trunc(24.9 * 10.2 = 253.98) = 2: a trace of yellow left.
        ColourCase{"AlmostFifty", 49.9, 0xFF028000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SignalColour, AlwaysOpaqueAndMonotoneOnTheWay) {
    // Red stays full and green rises up to 25; then red falls.
    int lastGreen = -1;
    // Above any channel value, so the first comparison, at 25.1, passes.
    int lastRed = 256;
    // Counted in whole tenths so that no rounding error builds up.
    for (int tenth = 0; tenth <= 600; ++tenth) {
        const TColor32 c = SignalColour(tenth / 10.0);
        ASSERT_EQ(AlphaOf(c), 255) << tenth;
        ASSERT_EQ(BlueOf(c), 0) << tenth;
        if (tenth <= 250) {
            ASSERT_EQ(RedOf(c), 255) << tenth;
            ASSERT_GE(GreenOf(c), lastGreen) << tenth;
            lastGreen = GreenOf(c);
        } else {
            // Green goes unchecked here, as it falls too, from 255 to 127.
            ASSERT_LE(RedOf(c), lastRed) << tenth;
            lastRed = RedOf(c);
        }
    }
}

}  // namespace
}  // namespace velomar
