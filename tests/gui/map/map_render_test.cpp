// Painting the map surface: the brightness overlay, segments and the track loop.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <limits>

#include "map/map_pictures.h"
#include "map/map_render.h"

namespace velomar {
namespace {

constexpr TColor32 kWhite = 0xFFFFFFFFu;
constexpr TColor32 kRed = 0xFFFF0000u;

QImage WhiteSurface(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(kWhite);
    return image;
}

TColor32 At(const QImage& image, int x, int y) { return image.pixel(x, y); }

TEST(MapBrightness, OverlayUsesTheIntegerBlend) {
    struct Case {
        int Position;
        TColor32 Before;
        TColor32 After;
    };
    const Case cases[] = {
        {0, 0xFF8090A0u, 0xFF000000u},    // plain black
        {255, 0xFF8090A0u, 0xFF8090A0u},  // unchanged
        // M = 1 towards white: 0 -> (0 + 255 + 128) >> 8 = 1; 128 -> (32768 + 127 + 128) >> 8 = 128.
        {256, 0xFF000080u, 0xFF010180u},
        {510, 0xFF102030u, kWhite},
        {511, 0xFF102030u, kWhite},
        {512, 0xFF102030u, kWhite},
        // M = 155 towards black: (256 * 160 - 155 * 160 + 128) >> 8 = 63.
        {100, 0xFFA0A0A0u, 0xFF3F3F3Fu},
    };
    for (const Case& c : cases) {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.fill(c.Before);
        ApplyBrightness(image, BrightnessFor(c.Position));
        EXPECT_EQ(At(image, 1, 0), c.After) << c.Position;
    }
}

TEST(MapGround, PictureAtTheTopLeftAndTheOverlayOverTheWholeSurface) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(0xFF204060u);
    QImage ground;
    PaintGround(ground, QSize(5, 4), &picture, BrightnessFor(0));
    EXPECT_EQ(ground.size(), QSize(5, 4));
    EXPECT_EQ(At(ground, 2, 1), 0xFF000000u);
    EXPECT_EQ(At(ground, 4, 3), 0xFF000000u);  // the white beside the picture too

    PaintGround(ground, QSize(5, 4), &picture, BrightnessFor(255));
    EXPECT_EQ(At(ground, 2, 1), 0xFF204060u);
    EXPECT_EQ(At(ground, 3, 1), kWhite);
    EXPECT_EQ(At(ground, 0, 2), kWhite);

    // Without a picture the ground stays white whatever the slider says.
    PaintGround(ground, QSize(5, 4), nullptr, BrightnessFor(0));
    EXPECT_EQ(At(ground, 2, 1), kWhite);
}

TEST(MapSegment, OnePixelLineLeavesItsEndPointOut) {
    QImage s = WhiteSurface(20, 12);
    TSegmentPainter painter(s);
    painter.Segment(1, kRed, 2, 5, 12, 5);
    for (int x = 2; x < 12; ++x) EXPECT_EQ(At(s, x, 5), kRed) << x;
    EXPECT_EQ(At(s, 12, 5), kWhite);
    EXPECT_EQ(At(s, 1, 5), kWhite);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(At(s, x, 4), kWhite) << x;
        EXPECT_EQ(At(s, x, 6), kWhite) << x;
    }
}

TEST(MapSegment, HalfwayBetweenRowsIsShared) {
    QImage s = WhiteSurface(20, 12);
    TSegmentPainter painter(s);
    painter.Line(0xFF000000u, 2, 5.5, 12, 5.5);
    // Half coverage in rows 5 and 6: a middle grey in both.
    const int upper = qRed(At(s, 6, 5));
    const int lower = qRed(At(s, 6, 6));
    EXPECT_NEAR(upper, 128, 2);
    EXPECT_NEAR(lower, 128, 2);
}

TEST(MapSegment, AChainPaintsEveryJointOnce) {
    // Half transparent, so that a pixel painted twice would come out darker.
    const TColor32 glass = 0x80000000u;
    QImage s = WhiteSurface(30, 10);
    TSegmentPainter painter(s);
    painter.Line(glass, 2, 4, 10, 4);
    painter.Line(glass, 10, 4, 20, 4);
    EXPECT_EQ(At(s, 10, 4), At(s, 5, 4));
    EXPECT_EQ(At(s, 15, 4), At(s, 5, 4));
    EXPECT_NE(At(s, 5, 4), kWhite);
}

TEST(MapSegment, TwoPixelPenIsABandWithFlatEnds) {
    QImage one = WhiteSurface(24, 14);
    QImage two = WhiteSurface(24, 14);
    TSegmentPainter(one).Segment(1, kRed, 4, 6, 16, 6);
    TSegmentPainter(two).Segment(2, kRed, 4, 6, 16, 6);
    for (int x = 5; x <= 15; ++x) {
        // Beside the line: white for pen 1, part of the band (its outline) for pen 2.
        EXPECT_EQ(At(one, x, 5), kWhite) << x;
        EXPECT_EQ(At(one, x, 7), kWhite) << x;
        EXPECT_EQ(At(two, x, 5), kRed) << x;
        EXPECT_EQ(At(two, x, 6), kRed) << x;
        EXPECT_EQ(At(two, x, 7), kRed) << x;
        // Two rows away: nothing.
        EXPECT_EQ(At(two, x, 4), kWhite) << x;
        EXPECT_EQ(At(two, x, 8), kWhite) << x;
    }
    // Flat ends: nothing beyond either end point.
    for (int y = 3; y <= 9; ++y) {
        EXPECT_EQ(At(two, 17, y), kWhite) << y;
        EXPECT_EQ(At(two, 3, y), kWhite) << y;
    }
    // The start is not outlined: its middle pixel is only half covered by the fill.
    EXPECT_NE(At(two, 4, 6), kRed);
    EXPECT_NE(At(two, 4, 6), kWhite);
}

TEST(MapSegment, WideBandsAreFilledAcrossTheirWidth) {
    QImage s = WhiteSurface(60, 60);
    TSegmentPainter painter(s);
    painter.Segment(9, kRed, 10, 10, 50, 50);  // diagonal, 4.5 pixels to each side
    EXPECT_EQ(At(s, 30, 30), kRed);
    EXPECT_EQ(At(s, 32, 28), kRed);  // 2.8 pixels off the middle line
    EXPECT_EQ(At(s, 28, 32), kRed);
    EXPECT_NE(At(s, 33, 27), kWhite);  // 4.2 pixels off: at the antialiased edge
    EXPECT_EQ(At(s, 36, 24), kWhite);  // 8.5 pixels off
    EXPECT_EQ(At(s, 55, 55), kWhite);  // beyond the flat end
}

TEST(MapSegment, FarAwayAndBrokenCoordinatesAreClipped) {
    QImage s = WhiteSurface(40, 20);
    TSegmentPainter painter(s);
    const auto start = std::chrono::steady_clock::now();
    painter.Segment(1, kRed, -1e12, 10, 1e12, 10);
    painter.Segment(5, kRed, 20, -1e13, 20, 1e13);
    painter.Segment(1, kRed, std::numeric_limits<double>::quiet_NaN(), 3, 30, 3);
    painter.Segment(3, kRed, 5, std::numeric_limits<double>::infinity(), 30, 3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(At(s, 0, 10), kRed);
    EXPECT_EQ(At(s, 39, 10), kRed);
    EXPECT_EQ(At(s, 20, 0), kRed);
    EXPECT_EQ(At(s, 20, 19), kRed);
    EXPECT_EQ(At(s, 10, 3), kWhite);
}

// Colours by height: 0 m blue, 50 m green, 100 m red.
class THeightColours : public IColourChoice {
public:
    TValueKind SelectedKind() const override { return vk::Height; }
    TColor32 ColMin() const override { return 0xFF0000FFu; }
    TColor32 ColMid() const override { return 0xFF00FF00u; }
    TColor32 ColMax() const override { return kRed; }
    TColor32 ColSingle() const override { return 0xFF000000u; }
};

void AddPos(TGPSPosList& track, double lon, double lat, double height, double quality) {
    TGPSPos pos;
    pos.Lon = lon;
    pos.Lat = lat;
    pos.Height = height;
    pos.Quality = quality;
    track.Add(std::move(pos));
}

TEST(MapTracks, InvalidPositionsAreBridgedInTheLaterColour) {
    TVelomarList tracks;
    TGPSPosList& track = *tracks.AddTrack();
    AddPos(track, 0.0, 0.0, 0, 1);     // blue, start
    AddPos(track, 0.5, 0.9, 50, 0);    // invalid, far above the line
    AddPos(track, 1.0, 0.0, 100, 1);   // red, end
    THeightColours choice;
    TTrackColour colours(TColourAlpha::Opaque);
    colours.ColourWindow = &choice;
    colours.Tracks = &tracks;

    QImage s = WhiteSurface(41, 41);
    TTrackScene scene;
    scene.Tracks = &tracks;
    scene.Calibration = {0.0, 0.0, 40.0, 40.0};  // (0,0) at (0,40), (1,0) at (40,40)
    scene.Colours = &colours;
    DrawTracks(s, scene);
    const TColor32 later = colours.TrackColour(track, 2);
    EXPECT_NE(later, colours.TrackColour(track, 0));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(At(s, x, 40), later) << x;
    EXPECT_EQ(At(s, 20, 4), kWhite);  // the invalid position is not visited
    EXPECT_EQ(At(s, 10, 22), kWhite);
}

TEST(MapTracks, TracksAreNotJoinedAndTheFastStepSkipsPositions) {
    TVelomarList tracks;
    TGPSPosList& first = *tracks.AddTrack();
    for (int i = 0; i <= 4; ++i) AddPos(first, i * 0.25, i % 2 == 0 ? 0.0 : 1.0, 0, 1);  // a zigzag
    TGPSPosList& second = *tracks.AddTrack();
    AddPos(second, 0.0, 0.5, 0, 1);
    AddPos(second, 1.0, 0.5, 0, 1);

    TTrackScene scene;
    scene.Tracks = &tracks;
    scene.Calibration = {0.0, 0.0, 40.0, 40.0};
    QImage full = WhiteSurface(41, 41);
    DrawTracks(full, scene);
    scene.Step = 2;  // positions 0, 2, 4 of every track: a straight line along the bottom
    QImage fast = WhiteSurface(41, 41);
    DrawTracks(fast, scene);

    EXPECT_NE(At(full, 10, 0), kWhite);  // the zigzag's peak
    EXPECT_EQ(At(fast, 10, 0), kWhite);
    EXPECT_EQ(At(fast, 20, 40), 0xFF000000u);  // no colour window: opaque black
    // The second track in both: position 0 only with step 2, so no segment at all.
    EXPECT_EQ(At(full, 5, 20), 0xFF000000u);
    EXPECT_EQ(At(fast, 5, 20), kWhite);
    // No segment joins the end of the first track (1, 0) to the start of the second (0, 0.5).
    EXPECT_EQ(At(full, 20, 30), kWhite);
}

TEST(MapTracks, AnchorCrossIsBlackWithoutItsEndPoints) {
    QImage s = WhiteSurface(30, 30);
    DrawAnchorCross(s, 15, 15);
    for (int d = -5; d < 5; ++d) {
        EXPECT_EQ(At(s, 15 + d, 15), 0xFF000000u) << d;
        EXPECT_EQ(At(s, 15, 15 + d), 0xFF000000u) << d;
    }
    EXPECT_EQ(At(s, 20, 15), kWhite);
    EXPECT_EQ(At(s, 15, 20), kWhite);
    EXPECT_EQ(At(s, 16, 16), kWhite);
}

TEST(MapPictures, TheMarkerPointsWithItsTopLeftCorner) {
    const QImage marker = HandMarker();
    EXPECT_EQ(marker.size(), QSize(25, 27));
    EXPECT_TRUE(marker.hasAlphaChannel());
    EXPECT_GT(qAlpha(marker.pixel(0, 0)), 200);  // the fingertip
    EXPECT_EQ(qAlpha(marker.pixel(24, 0)), 0);   // beside the finger: see-through
    EXPECT_EQ(qAlpha(marker.pixel(0, 26)), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SliderPicture(TSliderPicture(i)).size(), QSize(25, 25)) << i;
}

// For a screen of pixel ratio 2 the marker keeps its size in pixels, with
// twice the device pixels, and its outline stays one device pixel wide: along
// a device row across the finger the outline's ink is what it is at ratio 1
// (a doubled picture would have twice as much).
TEST(MapPictures, TheMarkerAtPixelRatioTwo) {
    const QImage one = HandMarker();
    const QImage two = HandMarker(2.0);
    ASSERT_EQ(two.size(), QSize(50, 54));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(25, 27));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1)}) EXPECT_GT(qAlpha(two.pixel(p)), 200);
    EXPECT_EQ(qAlpha(two.pixel(49, 0)), 0);
    EXPECT_EQ(qAlpha(two.pixel(0, 53)), 0);
    // The outline's colour (60, 40, 0) against the yellow fill (255, 214, 40).
    auto ink = [](const QImage& image, int y) {
        double sum = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            sum += c.alphaF() * std::clamp((255 - c.red()) / 195.0, 0.0, 1.0);
        }
        return sum;
    };
    for (const int y : {5, 7}) {  // across the stretched finger
        const double atOne = ink(one, y);
        const double atTwo = (ink(two, 2 * y) + ink(two, 2 * y + 1)) / 2;
        EXPECT_GT(atOne, 1.5) << y;  // two edges of the finger
        EXPECT_NEAR(atTwo, atOne, 0.35 * atOne) << y;
    }
}

}  // namespace
}  // namespace velomar
