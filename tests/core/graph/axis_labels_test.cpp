// Where the graph's axis texts go and which of them give way, so that no two
// texts touch: a table of plot sizes and text widths, counted by hand.
#include "graph/axis_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velomar {
namespace {

constexpr int kHeight = 13;  // of a text line

struct CollideCase {
    TLabelRect A, B;
    bool Collide;
};

TEST(AxisLabels, TextsCollideOnCommonRowsCloserThanTheGap) {
    const std::vector<CollideCase> cases = {
        {{0, 0, 10, 13}, {18, 0, 5, 13}, false},   // 8 columns apart
        {{0, 0, 10, 13}, {17, 0, 5, 13}, true},    // 7 columns apart
        {{18, 0, 5, 13}, {0, 0, 10, 13}, false},   // either order
        {{17, 5, 5, 13}, {0, 0, 10, 13}, true},    // rows 5..12 in common
        {{0, 0, 10, 13}, {0, 13, 10, 13}, false},  // one under the other
        {{0, 0, 10, 13}, {5, 0, 0, 13}, false},    // no text
        {{0, 0, 10, 13}, {2, 2, 3, 3}, true},      // inside
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(LabelsCollide(cases[i].A, cases[i].B), cases[i].Collide) << i;
    }
}

struct LayoutCase {
    const char* What;
    int PlotBottom, PlotRight;  // PlotLeft is 52: the y texts end at column 51
    int PictureWidth, PictureHeight;
    std::array<int, kAxisLabelCount> Widths;  // YTop, YBottom, XRight, XLeft, YUnit
    std::vector<TLabelRect> Obstacles;
    std::array<bool, kAxisLabelCount> Shown;
    std::array<int, kAxisLabelCount> Left;  // -1: not checked
};

class AxisLabelLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AxisLabelLayout, ShownTextsNeverTouch) {
    const LayoutCase& c = GetParam();
    TGraphScale s;
    s.PlotLeft = 52;
    s.PlotBottom = c.PlotBottom;
    s.PlotRight = c.PlotRight;
    const TAxisLabelRects rects = PlaceAxisLabels(s, c.PictureWidth, c.PictureHeight, c.Widths, kHeight, c.Obstacles);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].Shown, c.Shown[i]) << c.What << ": text " << i;
        if (c.Left[i] >= 0) EXPECT_EQ(rects[i].Left, c.Left[i]) << c.What << ": text " << i;
        EXPECT_EQ(rects[i].Width, c.Widths[i]);
        EXPECT_EQ(rects[i].Height, kHeight);
        if (!rects[i].Shown) continue;
        EXPECT_GE(rects[i].Left, 0) << c.What << ": text " << i;
        EXPECT_GE(rects[i].Top, 0) << c.What << ": text " << i;
        EXPECT_LE(rects[i].Right(), c.PictureWidth) << c.What << ": text " << i;
        EXPECT_LE(rects[i].Bottom(), c.PictureHeight) << c.What << ": text " << i;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (rects[j].Shown) EXPECT_FALSE(LabelsCollide(rects[i], rects[j])) << c.What << ": " << i << ", " << j;
        }
        for (const TLabelRect& o : c.Obstacles) EXPECT_FALSE(LabelsCollide(rects[i], o)) << c.What << ": " << i;
    }
}

// Rows by hand: YTop 0..12, YUnit 13..25, YBottom PlotBottom - 12..PlotBottom,
// the x texts PlotBottom + 1..PlotBottom + 13; columns: the y texts end at 51,
// XLeft begins at 53, XRight ends at PlotRight - 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisLabelLayout,
    ::testing::Values(
        LayoutCase{"room for all", 200, 700, 701, 231, {28, 21, 70, 7, 7}, {},
                   {true, true, true, true, true}, {23, 30, 628, 53, 44}},
        // A plot of 21 rows: the bottom value would cover the top value, the
        // unit comes within 2 columns of the x axis's left value.
        LayoutCase{"short plot", 20, 700, 701, 51, {28, 21, 70, 7, 7}, {},
                   {true, false, true, true, false}, {23, 30, 628, 53, 44}},
        // The 70-pixel strip: a plot of 39 rows has room for all.
        LayoutCase{"strip", 38, 700, 701, 70, {21, 7, 56, 7, 7}, {},
                   {true, true, true, true, true}, {30, 44, 642, 53, 44}},
        // A narrow plot: the right text (value and unit) goes first, the left value gives way.
        LayoutCase{"narrow", 200, 152, 153, 231, {28, 21, 90, 7, 7}, {},
                   {true, true, true, false, true}, {-1, -1, 60, 53, -1}},
        // ... but 8 columns apart both stay.
        LayoutCase{"narrow, just room", 200, 160, 161, 231, {28, 21, 90, 7, 7}, {},
                   {true, true, true, true, true}, {-1, -1, 68, 53, -1}},
        // The cursor's x text at the right end hides the right text, its y text
        // (rows 5..17) the top value and the unit.
        LayoutCase{"cursor texts", 200, 700, 701, 231, {28, 21, 70, 7, 7},
                   {{600, 201, 30, 13}, {10, 5, 30, 13}},
                   {false, true, false, true, false}, {-1, -1, -1, -1, -1}},
        // Texts that leave the picture are left out: below it, left of it.
        LayoutCase{"picture too low", 200, 700, 701, 210, {28, 21, 70, 7, 7}, {},
                   {true, true, false, false, true}, {-1, -1, -1, -1, -1}},
        LayoutCase{"y text too wide", 200, 700, 701, 231, {60, 21, 70, 7, 7}, {},
                   {false, true, true, true, true}, {-9, -1, -1, -1, -1}},
        // No text: nothing shown, and nothing in the way of the others.
        LayoutCase{"empty texts", 20, 700, 701, 51, {28, 0, 70, 0, 7}, {},
                   {true, false, true, false, true}, {-1, -1, -1, -1, -1}}));

TEST(AxisLabels, TheCursorsXTextEndsTwoColumnsLeftOfItsLine) {
    TGraphScale s;
    s.PlotLeft = 52;
    s.PlotBottom = 200;
    s.PlotRight = 700;
    const std::array<TLabelRect, 2> r = CursorTextRects(s, 300, 100, 40, 30, kHeight);
    EXPECT_EQ(r[1].Right(), 298);
    EXPECT_EQ(r[1].Top, s.PlotBottom + 1);
    EXPECT_EQ(r[0].Width, 40);
    EXPECT_EQ(r[1].Height, kHeight);
}

}  // namespace
}  // namespace velomar
