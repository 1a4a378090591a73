// The logo: a rounded tile with a red-yellow-green track, at every size the program uses.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/logo_picture.h"

namespace velomar {
namespace {

// What the opaque pixels of a logo show.
struct TColourCount {
    int Red = 0;
    int Yellow = 0;
    int Green = 0;
    int Blue = 0;   // the tile
    int White = 0;  // the position dot
};

TColourCount CountColours(const QImage& image) {
    TColourCount count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() != 255) continue;
            if (c.saturationF() < 0.15 && c.valueF() > 0.85) {
                ++count.White;
                continue;
            }
            if (c.saturationF() < 0.5) continue;
            const int hue = c.hue();
            if (c.valueF() > 0.6 && (hue <= 25 || hue >= 345)) ++count.Red;
            else if (c.valueF() > 0.6 && hue >= 45 && hue <= 70) ++count.Yellow;
            else if (c.valueF() > 0.5 && hue >= 80 && hue <= 150) ++count.Green;
            else if (hue >= 200 && hue <= 250) ++count.Blue;
        }
    }
    return count;
}

class LogoPictureSizes : public ::testing::TestWithParam<int> {};

TEST_P(LogoPictureSizes, IsARoundedTileWithTheColouredTrack) {
    const int size = GetParam();
    const QImage logo = LogoPicture(size);
    ASSERT_EQ(logo.size(), QSize(size, size));
    ASSERT_EQ(logo.format(), QImage::Format_ARGB32);

    // Transparent in the corners, outside the rounded tile; the tile reaches
    // close to the middle of every side.
    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        EXPECT_EQ(qAlpha(logo.pixel(corner)), 0) << "corner " << corner.x() << "," << corner.y();
    const int edge = size / 16 + 1;
    for (const QPoint side : {QPoint(size / 2, edge), QPoint(edge, size / 2), QPoint(last - edge, size / 2),
                              QPoint(size / 2, last - edge)})
        EXPECT_EQ(qAlpha(logo.pixel(side)), 255) << "side " << side.x() << "," << side.y();
    EXPECT_EQ(qAlpha(logo.pixel(size / 2, size / 2)), 255);

    // The track runs through the whole scale, on the blue tile, with the white dot.
    const TColourCount count = CountColours(logo);
    EXPECT_GT(count.Red, 0);
    EXPECT_GT(count.Yellow, 0);
    EXPECT_GT(count.Green, 0);
    EXPECT_GT(count.White, 0);
    // Most of the tile stays blue, so the track stands out at small sizes too.
    EXPECT_GT(count.Blue, size * size / 3);
    EXPECT_LT(count.Red + count.Yellow + count.Green, size * size / 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogoPictureSizes, ::testing::Values(16, 24, 32, 48, 256));

}  // namespace
}  // namespace velomar
