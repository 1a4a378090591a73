// The surface painted in parts: every part, a rectangle or sampled columns and
// rows, holds exactly the pixels of the whole surface; the samples of a
// zoomed-out view and their resampling.
#include <gtest/gtest.h>

#include <cmath>

#include "map/map_surface.h"

namespace velomar {
namespace {

// Colours by height: 0 m blue, 50 m green, 100 m red, half transparent for some blending.
class THeightColours : public IColourChoice {
public:
    TValueKind SelectedKind() const override { return vk::Height; }
    TColor32 ColMin() const override { return 0xFF0000FFu; }
    TColor32 ColMid() const override { return 0xFF00FF00u; }
    TColor32 ColMax() const override { return 0xFFFF0000u; }
    TColor32 ColSingle() const override { return 0xFF000000u; }
};

// A scene on a surface larger than its picture: a gradient picture darkened,
// a winding track with steep, flat and sub-pixel segments, and two crosses.
class SurfaceParts : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = QImage(150, 90, QImage::Format_ARGB32);
        for (int y = 0; y < picture_.height(); ++y)
            for (int x = 0; x < picture_.width(); ++x) picture_.setPixel(x, y, qRgb(x, y * 2, (x * y) & 0xFF));
        TGPSPosList& track = *tracks_.AddTrack();
        for (int i = 0; i < 60; ++i) {
            TGPSPos pos;
            pos.Lon = 0.5 + 0.45 * std::sin(i * 0.37) + i * 0.004;
            pos.Lat = 0.5 + 0.42 * std::cos(i * 0.23);
            pos.Height = i * 100.0 / 59;
            pos.Quality = i % 7 == 3 ? 0 : 1;  // a few invalid ones, bridged
            track.Add(std::move(pos));
        }
        colours_.ColourWindow = &choice_;
        colours_.Tracks = &tracks_;
        scene_.Size = QSize(173, 121);
        scene_.Picture = &picture_;
        scene_.Brightness = BrightnessFor(170);
        scene_.Crosses = {{40.3, 60.7}, {170.0, 2.0}};
    }
    void Project(int penWidth) {
        TTrackScene tracks;
        tracks.Tracks = &tracks_;
        tracks.Calibration = {0.0, 0.0, 172.0, 120.0};
        tracks.PenWidth = penWidth;
        tracks.Colours = &colours_;
        scene_.Track = ProjectTracks(tracks, scene_.Size.height());
    }
    // Every pixel of Part equals the same pixel of Whole.
    void ExpectSamePixels(const QImage& whole, const TSurfacePart& part, const char* what) {
        QImage painted;
        RenderPart(scene_, part, painted);
        ASSERT_EQ(painted.size(), part.Size()) << what;
        int differing = 0;
        for (std::size_t j = 0; j < part.Rows.size(); ++j)
            for (std::size_t i = 0; i < part.Columns.size(); ++i)
                if (painted.pixel(static_cast<int>(i), static_cast<int>(j)) != whole.pixel(part.Columns[i], part.Rows[j]))
                    ++differing;
        EXPECT_EQ(differing, 0) << what;
    }

    QImage picture_;
    TVelomarList tracks_;
    THeightColours choice_;
    TTrackColour colours_{TColourAlpha::Opaque};
    TMapScene scene_;
};

TEST_F(SurfaceParts, EveryPartHoldsThePixelsOfTheWholeSurface) {
    for (int pen : {1, 2, 3, 8}) {
        SCOPED_TRACE(pen);
        Project(pen);
        QImage whole;
        RenderPart(scene_, TSurfacePart::Whole(scene_.Size), whole);
        // The same as painting the whole surface in one piece, the way the map always has.
        QImage reference;
        PaintGround(reference, scene_.Size, &picture_, scene_.Brightness);
        TSegmentPainter painter(reference);
        DrawTracks(painter, scene_.Track);
        for (const TPointD& c : scene_.Crosses) DrawAnchorCross(painter, c.X, c.Y);
        ASSERT_EQ(whole, reference);

        ExpectSamePixels(whole, TSurfacePart::Rectangle(scene_.Size, QRect(37, 21, 60, 45)), "inside");
        ExpectSamePixels(whole, TSurfacePart::Rectangle(scene_.Size, QRect(140, 80, 100, 100)), "over the edge");
        ExpectSamePixels(whole, TSurfacePart::Rectangle(scene_.Size, QRect(0, 119, 173, 1)), "one row");
        ExpectSamePixels(whole, TSurfacePart::Rectangle(scene_.Size, QRect(88, 0, 1, 121)), "one column");
        // Sampled as a zoomed-out view samples: gaps of every width.
        TSurfacePart sampled;
        sampled.Surface = scene_.Size;
        for (int x = 1; x < 173; x += 1 + x % 4) sampled.Columns.push_back(x);
        for (int y = 0; y < 121; y += 3) sampled.Rows.push_back(y);
        sampled.Rows.push_back(120);
        ExpectSamePixels(whole, sampled, "sampled");
    }
}

TEST_F(SurfaceParts, WithoutAPictureTheGroundIsWhiteWhateverTheBrightness) {
    scene_.Picture = nullptr;
    scene_.Crosses.clear();
    QImage part;
    RenderPart(scene_, TSurfacePart::Rectangle(scene_.Size, QRect(10, 10, 5, 5)), part);
    EXPECT_EQ(part.pixel(2, 2), 0xFFFFFFFFu);
    // An empty part paints nothing.
    RenderPart(scene_, TSurfacePart::Rectangle(scene_.Size, QRect(500, 500, 5, 5)), part);
    EXPECT_TRUE(part.isNull());
}

TEST(AxisSamples, ResampleTakesOrBlendsTheSamples) {
    QImage part(2, 2, QImage::Format_ARGB32);
    part.setPixel(0, 0, 0xFF000000u);
    part.setPixel(1, 0, 0xFFFF0000u);
    part.setPixel(0, 1, 0xFF0000FFu);
    part.setPixel(1, 1, 0xFFFFFFFFu);
    TAxisSamples xs;
    xs.Pixels = {0, 1};
    xs.Lower = {0, 0};
    xs.Upper = {1, 1};
    xs.Weight = {0, 128};
    TAxisSamples ys = xs;
    ys.Weight = {0, 64};
    QImage display;
    Resample(part, xs, ys, false, display);
    EXPECT_EQ(display.pixel(1, 1), 0xFF000000u);  // nearest: the lower sample
    Resample(part, xs, ys, true, display);
    EXPECT_EQ(display.pixel(0, 0), 0xFF000000u);
    // Half way across, a quarter down, by hand: the upper row mixes to red 255 * 128,
    // the lower to red and green 255 * 128, blue 255 * 256; then red
    // (32640 * 192 + 32640 * 64 + 32768) >> 16 = 128, green (32640 * 64 + 32768) >> 16 = 32,
    // blue (65280 * 64 + 32768) >> 16 = 64.
    EXPECT_EQ(display.pixel(1, 1), 0xFF802040u);
}

}  // namespace
}  // namespace velomar
