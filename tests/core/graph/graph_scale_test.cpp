// The graph's arithmetic: plot area, scales, pixel mapping, picture width, the
// axis and cursor texts and where they go, stretching.
#include "graph/graph_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/date_time.h"

namespace velomar {
namespace {

// A 700 x 300 view with 17-pixel scroll bars, y texts 40 wide and 13 high.
TGraphScale Scale(TValueKind xKind, double xMin, double xMax, TValueKind yKind, double yMin, double yMax,
                  double hdopMax = 5) {
    TGraphScale s;
    s.XKind = xKind;
    s.YKind = yKind;
    s.XMin = xMin;
    s.XMax = xMax;
    s.YMin = yMin;
    s.YMax = yMax;
    SetPlotArea(s, 700, 300, 17, 40, 13);
    ComputeScales(s, hdopMax);
    return s;
}

TEST(GraphScale, PlotAreaLeavesRoomForTextsAndScrollBars) {
    const TGraphScale s = Scale(vk::PointIndex, 0, 10, vk::Height, 0, 10);
    EXPECT_EQ(s.PlotLeft, 42);
    EXPECT_EQ(s.PlotTop, 0);
    EXPECT_EQ(s.PlotRight, 700 - 1 - 17);
    EXPECT_EQ(s.PlotBottom, 300 - 1 - 17 - 13 - 1);
}

struct ScaleCase {
    TValueKind YKind;
    double XMin, XMax, YMin, YMax, HdopMax;
    double XScale, YScale;
};

class Scales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scales, PixelsPerUnit) {
    const ScaleCase& c = GetParam();
    const TGraphScale s = Scale(vk::PointIndex, c.XMin, c.XMax, c.YKind, c.YMin, c.YMax, c.HdopMax);
    // Plot area 640 x 268 pixels.
    EXPECT_DOUBLE_EQ(s.XScale, c.XScale);
    EXPECT_DOUBLE_EQ(s.YScale, c.YScale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scales,
    ::testing::Values(ScaleCase{vk::Height, 0, 320, 100, 234, 5, 2.0, 2.0},
                      ScaleCase{vk::Height, 7, 7, 50, 50, 5, 640.0, 268.0},      // both ranges 0 count as 1
                      ScaleCase{vk::HDOP, 0, 640, 1, 2.5, 5, 1.0, 67.0},         // HDOP reaches HDOPMax
                      ScaleCase{vk::HDOP, 0, 640, 1, 9, 3, 1.0, 134.0},          // even below the data's top
                      ScaleCase{vk::Speed, 0, 640, 0, 5, 20, 1.0, 53.6}));       // HDOPMax only for HDOP

TEST(GraphScale, PixelsAndValuesMapBothWays) {
    const TGraphScale s = Scale(vk::Distance, 2, 10, vk::Height, 100, 200);
    const TValuePoint lowerLeft = PixelToValue(s, s.PlotLeft, s.PlotBottom);
    EXPECT_DOUBLE_EQ(lowerLeft.X, 2);
    EXPECT_DOUBLE_EQ(lowerLeft.Y, 100);
    EXPECT_DOUBLE_EQ(PixelToValue(s, s.PlotRight, 0).X, 10);
    EXPECT_DOUBLE_EQ(PixelToValue(s, 0, 0).Y, 200);
    EXPECT_DOUBLE_EQ(ValueAtRow(s, 0), 200);
    EXPECT_DOUBLE_EQ(ValueAtRow(s, s.PlotBottom / 2.0), 150);
    EXPECT_FLOAT_EQ(CurveX(s, 6), (s.PlotLeft + s.PlotRight) / 2.0f);
    EXPECT_FLOAT_EQ(CurveY(s, 200), 0.0f);
    // Without the left margin, counted from the picture's last row.
    const TValuePoint p = ValueToPixel(s, 6, 150, 283);
    EXPECT_DOUBLE_EQ(p.X, 4 * s.XScale);
    EXPECT_DOUBLE_EQ(p.Y, 282 - 50 * s.YScale);
}

TEST(GraphScale, PictureWidthIsTheRoundedRangePlusTheMargin) {
    TGraphScale s = Scale(vk::PointIndex, 0, 10, vk::Height, 0, 1);
    s.XScale = 2.45;  // 24.5 pixels: halves go to even
    EXPECT_EQ(PictureWidth(s), 24 + s.PlotLeft);
    s.XScale = 2.55;
    EXPECT_EQ(PictureWidth(s), 26 + s.PlotLeft);
    s.XMax = s.XMin;  // one x value: only the margin with the y axis
    EXPECT_EQ(PictureWidth(s), s.PlotLeft);
    s.XMax = 10;
    s.XScale = 1e12;  // stretched beyond any picture
    EXPECT_EQ(PictureWidth(s), kMaxPictureWidth);
}

struct AxisCase {
    bool English;
    TValueKind XKind;
    double XMin, XMax;
    TValueKind YKind;
    double YMin, YMax;
    const char *YTop, *YBottom, *YUnit, *XLeft, *XRight;
};

class Axis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(Axis, EndValuesAndUnits) {
    const AxisCase& c = GetParam();
    const TFormatSettings fs = c.English ? TFormatSettings::English() : TFormatSettings::German();
    const TAxisTexts t = AxisTexts(Scale(c.XKind, c.XMin, c.XMax, c.YKind, c.YMin, c.YMax, 4), fs);
    EXPECT_EQ(t.YTop, c.YTop);
    EXPECT_EQ(t.YBottom, c.YBottom);
    EXPECT_EQ(t.YUnit, c.YUnit);
    EXPECT_EQ(t.XLeft, c.XLeft);
    EXPECT_EQ(t.XRight, c.XRight);
}

const double kDay = EncodeDate(2026, 7, 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, Axis,
    ::testing::Values(
        AxisCase{false, vk::PointIndex, 0, 12345, vk::Height, 312.4, 1520.6, "1.521", "312", "m", "0",
                 "12.345 Punkte"},
        AxisCase{true, vk::PointIndex, 0, 12345, vk::Height, 312.4, 1520.6, "1,521", "312", "m", "0",
                 "12,345 Punkte"},
        AxisCase{false, vk::Distance, 0, 1234.567, vk::Speed, 0, 88, "88", "0", "km/h", "0,00", "1.234,57 km"},
        AxisCase{true, vk::Distance, 0.5, 12.3449, vk::Speed, 0, 88, "88", "0", "km/h", "0.50", "12.34 km"},
        AxisCase{false, vk::DateTime, kDay + 0.25, kDay + 0.25 + 3725.0 / 86400, vk::SatsInUse, 3, 9, "9", "3",
                 "Sat.", "00:00:00", "01:02:05 Zeit"},
        // More than a day: every hour of the elapsed time.
        AxisCase{false, vk::DateTime, kDay, kDay + 1 + 3600.0 / 86400, vk::SatsInView, 3, 12, "12", "3", "Sat.",
                 "00:00:00", "25:00:00 Zeit"},
        // HDOP: 1 decimal, the top at HDOPMax whatever the data's largest value.
        AxisCase{false, vk::PointIndex, 0, 9, vk::HDOP, 0.8, 12.5, "4,0", "0,8", "HDOP", "0", "9 Punkte"},
        AxisCase{true, vk::PointIndex, 0, 9, vk::HDOP, 0.8, 1.5, "4.0", "0.8", "HDOP", "0", "9 Punkte"},
        // One value only: the range counts as 1.
        AxisCase{false, vk::PointIndex, 4, 4, vk::Height, 100, 100, "101", "100", "m", "4", "4 Punkte"}));

struct CursorTextCase {
    bool English;
    TValueKind XKind, YKind;
    double PixelX, PixelY;
    const char *XText, *YText;
};

class CursorTexts : public ::testing::TestWithParam<CursorTextCase> {};

TEST_P(CursorTexts, ValuesUnderTheCross) {
    const CursorTextCase& c = GetParam();
    const TFormatSettings fs = c.English ? TFormatSettings::English() : TFormatSettings::German();
    // 640 plot columns over 0..6400 and 268 plot rows over 1000..3680 (10 units a pixel).
    TGraphScale s = Scale(c.XKind, 0, 6400, c.YKind, 1000, 3680);
    if (c.XKind == vk::DateTime) {
        s.XMin = kDay;
        s.XMax = kDay + 1;
        ComputeScales(s, 5);
    }
    EXPECT_EQ(CursorXText(s, c.PixelX, fs), c.XText);
    EXPECT_EQ(CursorYText(s, c.PixelY, fs), c.YText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorTexts,
    ::testing::Values(CursorTextCase{false, vk::PointIndex, vk::Height, 42 + 300.04, 268 - 200.05, "3.000",
                                     "3.000,5"},
                      CursorTextCase{true, vk::PointIndex, vk::Height, 42 + 300.04, 268 - 200.05, "3,000",
                                     "3,000.5"},
                      CursorTextCase{false, vk::Distance, vk::SatsInUse, 42 + 12.3456, 268, "123,46", "1.000"},
                      CursorTextCase{true, vk::Distance, vk::SatsInView, 42 + 12.3456, 0, "123.46", "3,680"},
                      // Elapsed time since XMin: a quarter of the day.
                      CursorTextCase{false, vk::DateTime, vk::HDOP, 42 + 160, 268, "06:00:00", "1.000,0"}));

TEST(GraphScale, CursorIsLimitedToThePlotArea) {
    const TGraphScale s = Scale(vk::PointIndex, 0, 10, vk::Height, 0, 10);
    for (auto [x, y, cx, cy] : {std::tuple{-50.0, -3.0, 42.0, 0.0},
                                {100.5, 100.5, 100.5, 100.5},
                                {5000.0, 5000.0, 682.0, 268.0}}) {
        const TValuePoint p = ClampToPlot(s, x, y);
        EXPECT_EQ(p.X, cx);
        EXPECT_EQ(p.Y, cy);
    }
}

TEST(GraphScale, CursorYTextStaysInsideThePicture) {
    const TGraphScale s = Scale(vk::PointIndex, 0, 10, vk::Height, 0, 10);  // PlotRight 682
    // Normally above the line, two pixels right of the cross.
    TTextPlace p = CursorYTextPlace(s, 100, 150, 30, 13);
    EXPECT_EQ(p.Left, 102);
    EXPECT_EQ(p.Top, 137);
    // Near the top edge: row 0.
    p = CursorYTextPlace(s, 100, 5, 30, 13);
    EXPECT_EQ(p.Top, 0);
    // Near the right edge: shifted left to end at PlotRight.
    p = CursorYTextPlace(s, 670, 150, 30, 13);
    EXPECT_EQ(p.Left, 652);
}

TEST(GraphScale, CursorXTextSitsLeftOfTheLineUnderTheAxis) {
    const TGraphScale s = Scale(vk::PointIndex, 0, 10, vk::Height, 0, 10);  // PlotBottom 268
    const TXTextBox box = CursorXTextBox(s, 200.4, 30, 13);
    EXPECT_EQ(box.BoxLeft, 168);
    EXPECT_EQ(box.BoxRight, 198);
    EXPECT_EQ(box.BoxTop, 270);
    EXPECT_EQ(box.BoxBottom, 282);
    EXPECT_EQ(box.TextLeft, 168);
    EXPECT_EQ(box.TextTop, 269);
    // Where the text would begin left of the picture it goes right of the line.
    const TXTextBox left = CursorXTextBox(s, 42.4, 50, 13);
    EXPECT_EQ(left.BoxLeft, 44);
    EXPECT_EQ(left.BoxRight, 94);
    EXPECT_EQ(left.TextLeft, 44);
    const TXTextBox fits = CursorXTextBox(s, 52, 50, 13);
    EXPECT_EQ(fits.BoxLeft, 0);
    EXPECT_EQ(fits.BoxRight, 50);
}

TEST(GraphScale, StretchMovesTheGrabbedValueToTheMouse) {
    TGraphScale s = Scale(vk::PointIndex, 0, 640, vk::Height, 0, 268);  // 1 pixel a unit
    const int pictureHeight = 283;
    // Values (100, 50) pulled to column 300 and 182 rows above the last one.
    StretchScales(s, 100, 50, 300, pictureHeight - 1 - 182, pictureHeight);
    EXPECT_DOUBLE_EQ(s.XScale, 3.0);
    EXPECT_DOUBLE_EQ(s.YScale, 182.0 / 50);
    // Grabbed at the origin: no division by zero, just a very strong stretch.
    StretchScales(s, 0, 0, 10, 10, pictureHeight);
    EXPECT_DOUBLE_EQ(s.XScale, 10 / 1e-8);
    // Pulled onto the origin: tiny but positive scales.
    StretchScales(s, 100, 50, 0, pictureHeight - 1, pictureHeight);
    EXPECT_GT(s.XScale, 0);
    EXPECT_GT(s.YScale, 0);
}

TEST(GraphScale, WheelStretchStaysBetweenTheWholeGraphAndTheWidestPicture) {
    TGraphScale s = Scale(vk::PointIndex, 0, 640, vk::Height, 0, 268);  // 1 pixel a unit
    const double fit = s.XScale;
    ASSERT_DOUBLE_EQ(fit, 1.0);
    EXPECT_TRUE(StretchX(s, 2, fit));
    EXPECT_DOUBLE_EQ(s.XScale, 2.0);
    EXPECT_DOUBLE_EQ(s.YScale, 1.0);  // only the x axis
    EXPECT_TRUE(StretchX(s, 0.25, fit));
    EXPECT_DOUBLE_EQ(s.XScale, 1.0);  // not below the whole graph
    EXPECT_FALSE(StretchX(s, 0.5, fit));
    // At most as wide as the widest picture: 640 units in 32767 - PlotLeft columns.
    EXPECT_TRUE(StretchX(s, 1000, fit));
    EXPECT_DOUBLE_EQ(s.XScale, (32767.0 - s.PlotLeft) / 640);
    EXPECT_EQ(PictureWidth(s), 32767);
    EXPECT_FALSE(StretchX(s, 1.25, fit));
    // Shrunk below the whole graph by mouse: the wheel does not shrink it further.
    s.XScale = 0.5;
    EXPECT_FALSE(StretchX(s, 0.8, fit));
    EXPECT_DOUBLE_EQ(s.XScale, 0.5);
    EXPECT_TRUE(StretchX(s, 4, fit));
    EXPECT_DOUBLE_EQ(s.XScale, 2.0);
    for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_FALSE(StretchX(s, bad, fit)) << bad;
}

}  // namespace
}  // namespace velomar

namespace velomar {
namespace {

// The time axis as time of day: its ends and the cursor's text, by hand.
struct TimeOfDayCase {
    const char* What;
    bool English;
    TTimeAxis Kind;
    int ZoneMinutes;           // of a fixed zone, for Local
    double XMin, XMax;         // date and time
    const char *XLeft, *XRight, *Cursor;  // Cursor: at a quarter of the plot's width
};

class TimeOfDayAxis : public ::testing::TestWithParam<TimeOfDayCase> {};

TEST_P(TimeOfDayAxis, EndsAndCursorInTheChosenTime) {
    const TimeOfDayCase& c = GetParam();
    const TFormatSettings fs = c.English ? TFormatSettings::English() : TFormatSettings::German();
    const TGraphScale s = Scale(vk::DateTime, c.XMin, c.XMax, vk::Height, 0, 100);
    const TFixedTimeZone zone(c.ZoneMinutes);
    const TTimeAxisView view{c.Kind, &zone, kDay};
    const TAxisTexts t = AxisTexts(s, fs, view);
    EXPECT_EQ(t.XLeft, c.XLeft) << c.What;
    EXPECT_EQ(t.XRight, c.XRight) << c.What;
    // The plot is 640 columns wide.
    EXPECT_EQ(CursorXText(s, s.PlotLeft + 160, fs, view), c.Cursor) << c.What;
}

const double kHour = 1.0 / 24;

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeOfDayAxis,
    ::testing::Values(
        // 06:00 to 10:00 UTC; the cursor at 07:00.
        TimeOfDayCase{"elapsed", false, TTimeAxis::Elapsed, 0, kDay + 6 * kHour, kDay + 10 * kHour, "00:00:00",
                      "04:00:00 Zeit", "01:00:00"},
        TimeOfDayCase{"UTC", false, TTimeAxis::Utc, 120, kDay + 6 * kHour, kDay + 10 * kHour, "06:00:00",
                      "10:00:00 Zeit (UTC)", "07:00:00"},
        TimeOfDayCase{"local, two hours ahead", false, TTimeAxis::Local, 120, kDay + 6 * kHour, kDay + 10 * kHour,
                      "08:00:00", "12:00:00 Zeit (lokal)", "09:00:00"},
        // 22:00 to 02:00 UTC, one hour ahead: over midnight of the local day.
        TimeOfDayCase{"local over midnight", false, TTimeAxis::Local, 60, kDay + 22 * kHour, kDay + 26 * kHour,
                      "23:00:00", "03:00:00 Zeit (lokal)", "00:00:00"},
        // 01:00 to 05:00 UTC, four and a half hours behind: the evening before.
        TimeOfDayCase{"local behind", false, TTimeAxis::Local, -270, kDay + 1 * kHour, kDay + 5 * kHour,
                      "20:30:00", "00:30:00 Zeit (lokal)", "21:30:00"},
        // English: twelve hours and AM/PM.
        TimeOfDayCase{"UTC, English", true, TTimeAxis::Utc, 0, kDay + 12 * kHour, kDay + 16 * kHour,
                      "12:00:00 PM", "04:00:00 PM Zeit (UTC)", "01:00:00 PM"}));

}  // namespace
}  // namespace velomar
