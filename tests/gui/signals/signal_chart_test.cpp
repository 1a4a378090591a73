// The signal chart without its window: where the rows lie, and the picture of
// the hand-counted track of tests/track/signal_fixture.h.
#include "signals/signal_chart.h"

#include <gtest/gtest.h>

#include "colour/system_colours.h"
#include "satview/sat_chart.h"
#include "track/signal_fixture.h"

namespace velomar {
namespace {

using S = TGnssSystem;

// Rows: 7 | G5, G12 | R70 | E3 | C21 | J193. Each system a header of 16
// pixels, each satellite a row of 12:
//   header   0 (no system), row 0 at 16
//   header  28 (G),         rows 1, 2 at 44, 56
//   header  68 (R),         row 3 at 84
//   header  96 (E),         row 4 at 112
//   header 124 (C),         row 5 at 140
//   header 152 (J),         row 6 at 168; height 180
TEST(SignalLayout, HeadersAndRows) {
    TGPSPosList track;
    test::FillSignalTrack(track);
    const TSignalSummary summary = SummariseSignals(track);
    const TSignalLayout layout = LayoutSignalRows(summary.Satellites);
    EXPECT_EQ(layout.RowTop, (std::vector<int>{16, 44, 56, 84, 112, 140, 168}));
    ASSERT_EQ(layout.Headers.size(), 6u);
    const int tops[] = {0, 28, 68, 96, 124, 152};
    const S systems[] = {S::None, S::GPS, S::GLONASS, S::Galileo, S::BeiDou, S::QZSS};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(layout.Headers[i].Top, tops[i]);
        EXPECT_EQ(layout.Headers[i].System, systems[i]);
    }
    EXPECT_EQ(layout.Headers[1].FirstRow, 1);
    EXPECT_EQ(layout.Headers[1].Rows, 2);
    EXPECT_EQ(layout.Height, 180);
    const std::pair<int, int> at[] = {{-1, -1}, {0, -1}, {15, -1}, {16, 0}, {27, 0}, {28, -1},
                                      {44, 1},  {67, 2}, {68, -1}, {179, 6}, {180, -1}};
    for (const auto& [y, row] : at) EXPECT_EQ(layout.RowAt(y), row) << y;
    EXPECT_EQ(LayoutSignalRows({}).Height, 0);
    EXPECT_EQ(LayoutSignalRows({}).RowAt(0), -1);
}

TEST(SignalChart, HeaderTexts) {
    EXPECT_EQ(SignalHeaderText(S::GPS, 12), "GPS (12)");
    EXPECT_EQ(SignalHeaderText(S::Galileo, 3), "Galileo (3)");
    EXPECT_EQ(SignalHeaderText(S::None, 9), "Satelliten (9)");
}

class SignalChartPicture : public ::testing::Test {
protected:
    void SetUp() override {
        test::FillSignalTrack(track);
        summary = SummariseSignals(track);
        layout = LayoutSignalRows(summary.Satellites);
        scene.Track = &track;
        scene.Summary = &summary;
        scene.Layout = &layout;
        scene.Columns = &columns;
    }
    QImage Draw() {
        QImage picture;
        DrawSignalChart(picture, QSize(kSignalLabelWidth + 6, 190), scene);
        return picture;
    }

    TGPSPosList track;
    TSignalSummary summary;
    TSignalLayout layout;
    // Chart columns 0 to 4 show positions 0, 1, 2, 3 and none; column 5 is beyond the chart.
    std::vector<int> columns = {0, 1, 2, 3, -1};
    TSignalScene scene;
};

// A row's band from its row 2 to 9, the frame of a used satellite on rows 1 and 10.
TEST_F(SignalChartPicture, CellsOfOnePosition) {
    const QImage p = Draw();
    ASSERT_EQ(p.size(), QSize(50, 190));
    const int x = kSignalLabelWidth;  // chart column 0, position 0
    // G5 (row at 44) used, SNR 46: framed band.
    EXPECT_EQ(p.pixel(x, 44), 0xFFFFFFFFu);
    EXPECT_EQ(p.pixel(x, 45), kInUseFrame);
    EXPECT_EQ(p.pixel(x, 46), SignalColour(46));
    EXPECT_EQ(p.pixel(x, 53), SignalColour(46));
    EXPECT_EQ(p.pixel(x, 54), kInUseFrame);
    EXPECT_EQ(p.pixel(x, 55), 0xFFFFFFFFu);
    // G12 (56) used, SNR 40.
    EXPECT_EQ(p.pixel(x, 60), SignalColour(40));
    EXPECT_EQ(p.pixel(x, 57), kInUseFrame);
    // R70 (84) not used, SNR 30: no frame.
    EXPECT_EQ(p.pixel(x, 85), 0xFFFFFFFFu);
    EXPECT_EQ(p.pixel(x, 88), SignalColour(30));
    EXPECT_EQ(p.pixel(x, 94), 0xFFFFFFFFu);
    // E3 (112) without SNR: grey.
    EXPECT_EQ(p.pixel(x, 116), kSignalNone);
    // 7 (16) and C21 (140) are not reported at position 0: empty.
    EXPECT_EQ(p.pixel(x, 20), 0xFFFFFFFFu);
    EXPECT_EQ(p.pixel(x, 145), 0xFFFFFFFFu);
    // Headers across the whole width in their system's colour.
    EXPECT_EQ(p.pixel(x + 3, 30), SystemColour(S::GPS));
    EXPECT_EQ(p.pixel(x + 3, 70), SystemColour(S::GLONASS));
}

// For a screen of pixel ratio 2: every pixel two by two device pixels, but
// the frame of a used satellite one device row high next to its band, and the
// texts drawn at the device's resolution, not doubled.
TEST_F(SignalChartPicture, AtPixelRatioTwo) {
    QImage p;
    DrawSignalChart(p, QSize(kSignalLabelWidth + 6, 190), scene, 2.0);
    ASSERT_EQ(p.size(), QSize(100, 380));
    EXPECT_EQ(p.devicePixelRatio(), 2.0);
    const QImage plain = Draw();
    for (const int dx : {0, 1}) {
        const int x = 2 * kSignalLabelWidth + dx;  // chart column 0, position 0
        // G5 (row at 44, used, SNR 46): band on rows 46 to 53, frame rows 45 and 54.
        EXPECT_EQ(p.pixel(x, 89), 0xFFFFFFFFu);
        EXPECT_EQ(p.pixel(x, 90), 0xFFFFFFFFu);
        EXPECT_EQ(p.pixel(x, 91), kInUseFrame);
        EXPECT_EQ(p.pixel(x, 92), SignalColour(46));
        EXPECT_EQ(p.pixel(x, 107), SignalColour(46));
        EXPECT_EQ(p.pixel(x, 108), kInUseFrame);
        EXPECT_EQ(p.pixel(x, 109), 0xFFFFFFFFu);
        // Away from the frames, the picture of ratio 1 doubled.
        for (const int y : {20, 60, 88, 116, 145, 185}) {
            for (const int dy : {0, 1}) {
                EXPECT_EQ(p.pixel(x, 2 * y + dy), plain.pixel(kSignalLabelWidth, y)) << x << "," << 2 * y + dy;
            }
        }
    }
    // The "GPS (2)" header's text: blocks of two by two device pixels that are
    // not all alike, which a doubled picture never has.
    int mixed = 0, dark = 0;
    for (int y = 2 * 28; y < 2 * 44; y += 2) {
        for (int x = 0; x < 2 * kSignalLabelWidth; x += 2) {
            const QRgb c = p.pixel(x, y);
            if (p.pixel(x + 1, y) != c || p.pixel(x, y + 1) != c || p.pixel(x + 1, y + 1) != c) ++mixed;
            if (qGreen(c) < 60) ++dark;
        }
    }
    EXPECT_GT(dark, 5);
    EXPECT_GT(mixed, 20);
}

TEST_F(SignalChartPicture, ColumnsWithoutPositionsAndBeyond) {
    const QImage p = Draw();
    // Position 2 reports nothing: white rows.
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 2, 48), 0xFFFFFFFFu);
    // Position 3: G5 twice, the later report (used, SNR 50) covers the first (no SNR).
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 3, 48), SignalColour(50));
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 3, 45), kInUseFrame);
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 3, 20), SignalColour(25));  // the satellite without system
    // No position, and beyond the chart: light grey rows, the headers stay.
    for (int x : {kSignalLabelWidth + 4, kSignalLabelWidth + 5}) {
        EXPECT_EQ(p.pixel(x, 48), kNoPositionColour) << x;
        EXPECT_EQ(p.pixel(x, 170), kNoPositionColour) << x;
        EXPECT_EQ(p.pixel(x, 30), SystemColour(S::GPS)) << x;
    }
    // Below the last row: light grey across.
    EXPECT_EQ(p.pixel(kSignalLabelWidth, 185), kNoPositionColour);
    // The labels' column: its background, the line that parts it from the cells.
    EXPECT_EQ(p.pixel(1, 50), kLabelBackground);
    EXPECT_EQ(p.pixel(kSignalLabelWidth - 1, 50), kChartSeparator);
}

TEST_F(SignalChartPicture, Scrolled) {
    scene.ScrollX = 1;   // the cells begin with chart column 1: position 1
    scene.ScrollY = 28;  // the GPS header at the top
    const QImage p = Draw();
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 1, 2), SystemColour(S::GPS));
    // G5 at position 1: used, SNR 44, its row now at 16.
    EXPECT_EQ(p.pixel(kSignalLabelWidth, 20), SignalColour(44));
    EXPECT_EQ(p.pixel(kSignalLabelWidth, 17), kInUseFrame);
    // Chart column 4 (no position) at picture column 47.
    EXPECT_EQ(p.pixel(kSignalLabelWidth + 3, 20), kNoPositionColour);
    EXPECT_EQ(ChartColumnAt(kSignalLabelWidth + 3, 1), 4);
    EXPECT_EQ(ChartColumnAt(kSignalLabelWidth - 1, 1), -1);
    EXPECT_EQ(PictureColumnOf(4, 1), kSignalLabelWidth + 3);
}

TEST_F(SignalChartPicture, NothingToShow) {
    scene.Layout = nullptr;
    const QImage p = Draw();
    ASSERT_EQ(p.size(), QSize(50, 190));
    EXPECT_EQ(p.pixel(10, 10), 0xFFFFFFFFu);
    QImage empty;
    DrawSignalChart(empty, QSize(0, 0), scene);
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
}  // namespace velomar
