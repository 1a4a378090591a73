/*
 * Checks how values become colours, from the blending of two colours up to the colour of a track
 * position and of a column in the scale strip. The track tests run two colourers on the same list
 * and the same colour choice, one that keeps the blended alpha and one that makes the result
 * opaque. A colourer finds the extremes of the track at a call of TrackColour and keeps them, so
 * the scale values are read only after such a call. The colours themselves are fetched anew each
 * time. Many expected values rest on Blend, whose own numbers are therefore checked first.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "colour/colour_scale.h"

namespace velomar {
namespace {

// The expected values follow (256 * B + a * (F - B) + 128) / 256, rounded down, for each channel
// including alpha. In the last case a = 130, so green is (65280 - 33150 + 128) / 256 = 126 = 0x7E.
// Since a ends at 255 and the divisor is 256, an opaque colour still lets a trace of the
// background through.
TEST(Blend, ChannelArithmetic) {
    struct Case {
        TColor32 f, b, expected;
    };
    const Case cases[] = {
        {0xFFFF0000, 0xFFFFFF00, 0xFFFF0100},  // opaque is within one unit of F
        {0x00FF0000, 0xFF12AB34, 0xFF12AB34},  // alpha 0 gives B exactly
        {0x40FFFFFF, 0xFF000000, 0xCF404040},  // a = 64: alpha 207
        {0x80FFFFFF, 0xFF000000, 0xC0808080},  // a = 128: alpha 192
        {0xFF000000, 0xFFFFFFFF, 0xFF010101},
        {0x82FF0000, 0xFFFFFF00, 0xC0FF7E00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Blend(c.f, c.b), c.expected) << std::hex << c.f << " over " << c.b;
    }
}

TEST(Blend, AlphaOverAnOpaqueBackground) {
    for (int a = 0; a <= 255; ++a) {
        // The channel formula with F = a and B = 255. The result is 255 at both ends and dips to
        // 192 around a = 128, so blending over an opaque background does not stay opaque.
        const int expected = (65280 + a * (a - 255) + 128) / 256;
        EXPECT_EQ(AlphaOf(Blend(WithAlpha(0xFF00FF, static_cast<std::uint8_t>(a)), 0xFF000000)), expected);
    }
}

// A colour choice that tests set directly.
class TChoice : public IColourChoice {
public:
    // The fields are public and read at every call, so a test can change the choice between two
    // calls.
    TValueKind Kind = vk::Speed;
    TColor32 Min = 0xFFFF0000, Mid = 0xFFFFFF00, Max = 0xFF008000, Single = 0xFF0000FF;
    TValueKind SelectedKind() const override { return Kind; }
    TColor32 ColMin() const override { return Min; }
    TColor32 ColMid() const override { return Mid; }
    TColor32 ColMax() const override { return Max; }
    TColor32 ColSingle() const override { return Single; }
};

class TrackColourTest : public ::testing::Test {
protected:
    // Both colourers keep pointers to members of the fixture. The list and the choice are declared
    // before them and so are destroyed after them.
    void SetUp() override {
        track_ = tracks_.AddTrack();
        graph_.ColourWindow = &choice_;
        graph_.Tracks = &tracks_;
        map_.ColourWindow = &choice_;
        map_.Tracks = &tracks_;
    }
    // Adds positions with the given speeds (valid unless Quality says otherwise).
    void AddSpeeds(std::initializer_list<double> speeds, double quality = 1) {
        for (double v : speeds) {
            TGPSPos p;
            p.Speed = v;
            p.Quality = quality;
            track_->Add(std::move(p));
        }
    }

    TVelomarList tracks_;
    TGPSPosList* track_ = nullptr;
    TChoice choice_;
    TTrackColour graph_{TColourAlpha::Blended};
    TTrackColour map_{TColourAlpha::Opaque};
};

// The middle is (0 + 102) / 2 = 51, so each unit of speed moves the weight by 255 / 51 = 5. Speed
// 25 gives red the weight 255 - 125 = 130 over yellow, hence FF7E00. Speed 77 is 26 above the
// middle and gives yellow 255 - 130 = 125 over green, hence 7DBE00.
TEST_F(TrackColourTest, WorkedExample) {
    AddSpeeds({0, 25, 51, 77, 102});
    struct Row {
        int index;
        TColor32 graph, map;
    };
    const Row rows[] = {
        {0, 0xFFFF0100, 0xFFFF0100},
        {1, 0xC0FF7E00, 0xFFFF7E00},
        {2, 0xFFFFFF00, 0xFFFFFF00},
        {3, 0xC07DBE00, 0xFF7DBE00},
        {4, 0xFF008000, 0xFF008000},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(graph_.TrackColour(*track_, r.index), r.graph) << "v index " << r.index;
        EXPECT_EQ(map_.TrackColour(*track_, r.index), r.map) << "v index " << r.index;
    }
    EXPECT_EQ(graph_.ScaleMin(), 0);
    EXPECT_EQ(graph_.ScaleMid(), 51);
    EXPECT_EQ(graph_.ScaleMax(), 102);
}

TEST_F(TrackColourTest, WithoutAColourWindowEverythingIsBlack) {
    AddSpeeds({0, 50});
    graph_.ColourWindow = nullptr;
    EXPECT_EQ(graph_.TrackColour(*track_, 0), 0xFF000000u);
    EXPECT_EQ(graph_.TrackColour(*track_, 1), 0xFF000000u);
}

// A single colour skips both the scale and the blending, so its alpha of 0x7F survives.
TEST_F(TrackColourTest, SingleColourIsExactlyColSingle) {
    AddSpeeds({0, 50, 100});
    choice_.Kind = vk::SingleColour;
    choice_.Single = 0x7F123456;  // returned as stored, alpha included
    for (int i = 0; i < 3; ++i) EXPECT_EQ(graph_.TrackColour(*track_, i), 0x7F123456u);
}

// With all values equal the span is 0 and no weight can come from dividing by it. The result is
// ColMin at full weight, blended as usual, so FFFF0100 and not FFFF0000.
TEST_F(TrackColourTest, EqualValuesGiveColMin) {
    AddSpeeds({7, 7, 7});
    EXPECT_EQ(graph_.TrackColour(*track_, 1), Blend(0xFFFF0000, 0xFFFFFF00));
}

// Without a valid position the scale stays at -1. A speed of 3 lies above that middle, so the
// upper half applies, with ColMid at full weight over ColMax.
TEST_F(TrackColourTest, NoCountingPositionGivesColMidAboveMinusOne) {
    AddSpeeds({3, 9}, /*quality=*/0);
    EXPECT_EQ(map_.TrackColour(*track_, 0), Blend(0xFFFFFF00, 0xFF008000));
    EXPECT_EQ(map_.ScaleMin(), -1);
    EXPECT_EQ(map_.ScaleMid(), -1);
}

// The scale runs from 10 to 20 with 51 per unit of speed. Speed 2 would reach a weight of 255 + 8
// * 51 = 663, which no alpha can hold, so it has to count as 10, and 50 as 20.
TEST_F(TrackColourTest, ValuesOutsideTheExtremesAreClamped) {
    AddSpeeds({10, 20});
    TGPSPos below;  // invalid, so not part of the extremes, but drawn by the graph
    below.Speed = 2;
    track_->Add(std::move(below));
    TGPSPos above;
    above.Speed = 50;
    track_->Add(std::move(above));
    EXPECT_EQ(graph_.TrackColour(*track_, 2), Blend(0xFFFF0000, 0xFFFFFF00));
    EXPECT_EQ(graph_.TrackColour(*track_, 3), 0xFF008000u);
}

TEST_F(TrackColourTest, ExtremesAreKeptUntilResetOrKindChange) {
    AddSpeeds({0, 100});
    graph_.TrackColour(*track_, 0);
    EXPECT_EQ(graph_.ScaleMax(), 100);

    AddSpeeds({200});
    graph_.TrackColour(*track_, 0);
    EXPECT_EQ(graph_.ScaleMax(), 100) << "no new pass without a reason";

    // New positions alone do not renew the extremes; whoever changes the track has to call Reset.
    // The next TrackColour then makes the new pass.
    graph_.Reset();
    EXPECT_EQ(graph_.CachedKind(), 0);
    graph_.TrackColour(*track_, 0);
    EXPECT_EQ(graph_.ScaleMax(), 200);

    // A change of kind renews the extremes without a Reset. The positions have no satellites set,
    // so the new maximum is 0.
    choice_.Kind = vk::SatsInUse;
    graph_.TrackColour(*track_, 0);
    EXPECT_EQ(graph_.CachedKind(), vk::SatsInUse);
    EXPECT_EQ(graph_.ScaleMax(), 0);
}

// The top value has weight 0 for ColMid, and Blend then returns ColMax unchanged, so the new
// colour shows exactly.
TEST_F(TrackColourTest, ColoursAreReadAtEveryCall) {
    AddSpeeds({0, 102});  // 255 / 51 = 5 exactly
    EXPECT_EQ(map_.TrackColour(*track_, 1), 0xFF008000u);
    choice_.Max = 0xFF0000FF;
    EXPECT_EQ(map_.TrackColour(*track_, 1), 0xFF0000FFu);
}

// Column 73 is the middle of columns 0 to 146 and shows ColMid exactly; each half spans 73
// columns. The left edge has weight 255 and keeps the trace of yellow, the right edge has weight 0
// and is exact.
TEST(StripColour, CreationColoursOverA147PixelStrip) {
    const TColor32 red = 0xFFFF0000, yellow = 0xFFFFFF00, green = 0xFF007F00;
    EXPECT_EQ(StripColour(0, 147, red, yellow, green), 0xFFFF0100u);
    EXPECT_EQ(StripColour(73, 147, red, yellow, green), 0xFFFFFF00u);
    EXPECT_EQ(StripColour(146, 147, red, yellow, green), 0xFF007F00u);
    // Column 10: w = 255 - Trunc(255/73*10) = 221; column 100: w = 255 - Trunc(255/73*27) = 161.
    EXPECT_EQ(StripColour(10, 147, red, yellow, green), Blend(WithAlpha(red, 221), yellow));
    EXPECT_EQ(StripColour(100, 147, red, yellow, green), Blend(WithAlpha(yellow, 161), green));
}

// A single column is both ends at once and has no half to divide by; it takes the colour of the
// left edge.
TEST(StripColour, OneColumnShowsColMin) {
    EXPECT_EQ(StripColour(0, 1, 0xFFFF0000, 0xFFFFFF00, 0xFF007F00), 0xFFFF0100u);
}

}  // namespace
}  // namespace velomar
