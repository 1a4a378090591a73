// The map's brightness overlay: the slider's colour and strength, and the
// blend of one channel.
#include <gtest/gtest.h>

#include "map/map_brightness.h"

namespace velomar {
namespace {

// Checks a table of slider positions against the overlay's colour and strength, then runs the
// blend of one channel over the values 0 to 255 with white at strength 1.
constexpr TColor32 kWhite = 0xFFFFFFFFu;

TEST(MapBrightness, SliderGivesColourAndStrength) {
    struct Case {
        int Position;
        TColor32 Colour;
        int M;
    };
    const Case cases[] = {{0, 0xFF000000u, 255}, {100, 0xFF000000u, 155}, {255, 0xFF000000u, 0},
                          {256, kWhite, 1},      {510, kWhite, 255},      {512, kWhite, 257}};
    for (const Case& c : cases) {
        const TBrightness b = BrightnessFor(c.Position);
        EXPECT_EQ(b.Colour, c.Colour) << c.Position;
        EXPECT_EQ(b.M, c.M) << c.Position;
    }
}

TEST(MapBrightness, OneStepTowardsWhiteMovesEveryChannelByAtMostOne) {
    for (int c = 0; c < 256; ++c) {
        const int lighter = OverlayChannel(c, 255, 1);
        EXPECT_GE(lighter, c);
        EXPECT_LE(lighter, c + 1);
        // The 128 rounds to nearest: 127 gives (32512 + 128 + 128) / 256 = 128, while 128 gives
        // 33023 / 256, cut to 128 and so unchanged.
        EXPECT_EQ(lighter, (256 * c + (255 - c) + 128) / 256);
    }
}

}  // namespace
}  // namespace velomar
