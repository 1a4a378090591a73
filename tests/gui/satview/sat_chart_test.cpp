// The sky chart's picture, without a window.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QtGlobal>

#include <cmath>

#include "satview/earth_picture.h"
#include "satview/sat_chart.h"
#include "satview/sky_map.h"

namespace velomar {
namespace {

// The chart without satellites on a plain background.
class ChartPictureTest : public ::testing::Test {
protected:
    static QImage Plain(QRgb colour) {
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(colour));
        return image;
    }
    static int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }
};

TEST_F(ChartPictureTest, BackgroundAtOpacity150OverWhite) {
    QImage surface;
    DrawSkyChart(surface, 200, 200, Plain(0xFF204080), nullptr);
    ASSERT_EQ(surface.size(), QSize(200, 200));
    ASSERT_EQ(surface.format(), QImage::Format_ARGB32);
    // Each channel moves from 255 towards the picture by 150 / 256, rounded as
    // the blend rounds; the result is opaque.
    const QRgb expected = WithAlpha(Blend(WithAlpha(0xFF204080, 150), 0xFFFFFFFF), 255);
    EXPECT_EQ(surface.pixel(100, 100), expected);
    EXPECT_EQ(surface.pixel(100, 100), 0xFF7C8FB5u);
    // Outside the horizon: the corners.
    EXPECT_EQ(surface.pixel(0, 0), expected);
    EXPECT_EQ(surface.pixel(199, 199), expected);
}

TEST_F(ChartPictureTest, BackgroundStretchedByNearestNeighbour) {
    // Left half black, right half white, stretched from 2 to 200 columns.
    QImage two(2, 1, QImage::Format_ARGB32);
    two.setPixel(0, 0, 0xFF000000);
    two.setPixel(1, 0, 0xFFFFFFFF);
    QImage surface;
    DrawSkyChart(surface, 200, 200, two, nullptr);
    const QRgb dark = WithAlpha(Blend(WithAlpha(0xFF000000, 150), 0xFFFFFFFF), 255);
    EXPECT_EQ(surface.pixel(5, 100), dark);
    EXPECT_EQ(surface.pixel(99, 20), dark);
    EXPECT_EQ(surface.pixel(100, 20), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(194, 100), 0xFFFFFFFFu);
}

TEST_F(ChartPictureTest, ThreeBlackCircles) {
    QImage surface;
    DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), nullptr);
    const int white = Brightness(0xFFFFFFFF);
    struct Probe {
        int X;
        int Y;
        double MaxShare;  // of white's brightness
    };
    // On the middle row (the circles' ends lie at y = 99.5). The inner circles
    // end at 33.3, 66.7, 132.3 and 165.7, so one pixel takes most of the line;
    // the horizon's line is centred on the outer pixels and half of it falls
    // outside the picture.
    const Probe dark[] = {{33, 99, 0.35},  {66, 99, 0.35}, {132, 99, 0.35}, {165, 99, 0.35},
                          {0, 99, 0.65},   {199, 99, 0.65}, {99, 0, 0.65},   {99, 199, 0.65}};
    for (const Probe& p : dark) {
        const QRgb c = surface.pixel(p.X, p.Y);
        EXPECT_LE(Brightness(c), p.MaxShare * white) << p.X << "," << p.Y << " " << std::hex << c;
    }
    // Between the circles, and the centre: untouched.
    const Probe clear[] = {{16, 99, 1}, {50, 99, 1}, {99, 99, 1}, {150, 99, 1}, {183, 99, 1}};
    for (const Probe& p : clear) {
        EXPECT_EQ(surface.pixel(p.X, p.Y), 0xFFFFFFFFu) << p.X << "," << p.Y;
    }
}

TEST_F(ChartPictureTest, EmptySizeGivesEmptySurface) {
    QImage surface(5, 5, QImage::Format_ARGB32);
    DrawSkyChart(surface, 0, 200, Plain(0xFF000000), nullptr);
    EXPECT_TRUE(surface.isNull());
}

TEST_F(ChartPictureTest, EverySatelliteOfTheList) {
    TSatellitList sats;
    sats.Add({45, 90, 25, 17, false});  // yellow at (150, 100)
    sats.Add({45, 270, 50, 4, true});   // green at (50, 100)
    QImage surface;
    DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), &sats);
    EXPECT_EQ(surface.pixel(143, 100), 0xFFFFFF00u);
    EXPECT_EQ(surface.pixel(43, 100), 0xFF007F00u);
}

// ---- pixel ratio and frame ----

// Drawn for a screen of pixel ratio 2 (or 1), the chart keeps its size in
// pixels; its discs are twice as many device pixels across, its lines stay one
// device pixel wide. The chart inside the band of 22 is 156 across: the
// horizon's top at y 22, the centre column at x 22 + 155 / 2; a satellite at
// elevation 45 east at (22 + 78 + 39, 100).
TEST_F(ChartPictureTest, AtPixelRatioTwoLinesStayOneDevicePixelWide) {
    TSatellitList sats;
    sats.Add({45, 90, 50, 3, false});
    for (const int ratio : {1, 2}) {
        QImage surface;
        DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), &sats, TChartFrame{22, double(ratio)});
        ASSERT_EQ(surface.size(), QSize(200 * ratio, 200 * ratio)) << ratio;
        EXPECT_EQ(surface.devicePixelRatio(), ratio);
        EXPECT_EQ(LogicalSize(surface), QSize(200, 200));
        // The ink across the horizon's line in the centre column, in device
        // pixels: one at either ratio (two if the picture were doubled).
        const int column = static_cast<int>(99.5 * ratio);
        double ink = 0;
        for (int y = 15 * ratio; y < 30 * ratio; ++y) ink += 1.0 - Brightness(surface.pixel(column, y)) / 765.0;
        EXPECT_NEAR(ink, 1.0, 0.25) << "ratio " << ratio;
        // The disc of radius 9 pixels: 18 device pixels at ratio 2.
        EXPECT_EQ(surface.pixel(139 * ratio, 93 * ratio), 0xFF007F00u) << ratio;
        EXPECT_EQ(surface.pixel(139 * ratio - 8 * ratio, 100 * ratio), 0xFF007F00u) << ratio;
        EXPECT_EQ(surface.pixel(139 * ratio - 10 * ratio, 100 * ratio), 0xFFFFFFFFu) << ratio;
    }
}

// The compass letters stand in the band, centred on the chart's axes; without
// a band there are none (the chart fills the picture as ever).
TEST_F(ChartPictureTest, CompassLettersInTheBand) {
    QImage framed;
    DrawSkyChart(framed, 244, 244, Plain(0xFFFFFFFF), nullptr, TChartFrame{22, 1.0});
    const QPointF centres[] = {{122, 6.5}, {237.5, 122}, {122, 237.5}, {6.5, 122}};
    for (int point = 0; point < 4; ++point) {
        const QRectF box = CompassLetterBox(point, 22, 244, 244, framed);
        EXPECT_NEAR(box.center().x(), centres[point].x(), 0.01) << point;
        EXPECT_NEAR(box.center().y(), centres[point].y(), 0.01) << point;
        EXPECT_GE(box.height(), 6) << point;  // 7 points bold, capitals
        EXPECT_LE(box.height(), 9) << point;
        int dark = 0;
        const QRect pixels = box.toAlignedRect();
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) dark += Brightness(framed.pixel(x, y)) < 300;
        }
        EXPECT_GE(dark, 8) << point;
    }
    QImage plain;
    DrawSkyChart(plain, 200, 200, Plain(0xFFFFFFFF), nullptr);
    // Below the horizon's top, where a letter would stand: white.
    for (int x = 95; x < 105; ++x) {
        for (int y = 4; y < 12; ++y) ASSERT_EQ(plain.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    }
}

// ---- satellite systems ----

TSatellit SystemSat(TGnssSystem system, int prn) {
    TSatellit s;
    s.System = system;
    s.PRN = prn;
    s.Elevation = 45;
    s.Azimuth = 90;
    s.SNR = 30;
    return s;
}

TEST(SatelliteLabel, LetterBeforeTheNumberWhenTheLogToldTheSystem) {
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::None, 17)), QStringLiteral("17"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::GPS, 17)), QStringLiteral("G17"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::GLONASS, 66)), QStringLiteral("R66"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::Galileo, 5)), QStringLiteral("E5"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::BeiDou, 19)), QStringLiteral("C19"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::QZSS, 193)), QStringLiteral("J193"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::NavIC, 3)), QStringLiteral("I3"));
    EXPECT_EQ(SatelliteLabel(SystemSat(TGnssSystem::SBAS, 46)), QStringLiteral("S46"));
}

// The legend's text darkens the corners of a chart 200 x 200.
class LegendTest : public ChartPictureTest {
protected:
    static int darkPixels(const QImage& image, QRect area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) dark += Brightness(image.pixel(x, y)) < 300 ? 1 : 0;
        }
        return dark;
    }
    const QRect topLeft{0, 0, 30, 12}, topRight{170, 0, 30, 12}, bottomLeft{0, 186, 30, 14};
};

// A log read GPS-only draws none.
TEST_F(LegendTest, InTheCornersOnlyForSystems) {
    TSatellitList sats;
    sats.Add(SystemSat(TGnssSystem::None, 4));
    QImage surface;
    DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), &sats);
    EXPECT_EQ(darkPixels(surface, topLeft), 0);
    EXPECT_EQ(darkPixels(surface, topRight), 0);

    sats.Clear();
    sats.Add(SystemSat(TGnssSystem::GPS, 4));
    TSatellit west = SystemSat(TGnssSystem::GLONASS, 6);
    west.Azimuth = 270;
    sats.Add(west);
    DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), &sats);
    EXPECT_GT(darkPixels(surface, topLeft), 10);
    EXPECT_GT(darkPixels(surface, topRight), 10);
    EXPECT_EQ(darkPixels(surface, bottomLeft), 0);  // two systems, two corners
    // The satellites' discs and their colour are as before (left of their labels).
    EXPECT_EQ(surface.pixel(142, 100), SignalColour(30));
    EXPECT_EQ(surface.pixel(42, 100), SignalColour(30));
}

// The map of the whole log names the systems of all its reports, as the chart
// of one position names those of its satellites.
TEST_F(LegendTest, TheWholeLogsMapNamesTheLogsSystems) {
    TSkyCells cells;
    cells.Add(SystemSat(TGnssSystem::None, 4));
    QImage surface;
    DrawChartBase(surface, 200, 200, Plain(0xFFFFFFFF));
    DrawSkyCells(surface, cells);
    EXPECT_EQ(darkPixels(surface, topLeft), 0);

    cells.Add(SystemSat(TGnssSystem::Galileo, 4));
    cells.Add(SystemSat(TGnssSystem::GPS, 6));
    DrawChartBase(surface, 200, 200, Plain(0xFFFFFFFF));
    DrawSkyCells(surface, cells);
    QImage chart;
    TSatellitList sats;
    sats.Add(SystemSat(TGnssSystem::GPS, 6));
    sats.Add(SystemSat(TGnssSystem::Galileo, 4));
    DrawSkyChart(chart, 200, 200, Plain(0xFFFFFFFF), &sats);
    // "G GPS" top left, "E Galileo" top right, as on the chart of one position.
    for (const QRect& corner : {topLeft, topRight}) {
        EXPECT_GT(darkPixels(surface, corner), 10);
        EXPECT_EQ(surface.copy(corner), chart.copy(corner));
    }
    EXPECT_EQ(darkPixels(surface, bottomLeft), 0);
}

int g_qtWarnings = 0;
void CountQtWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++g_qtWarnings;
}

// Angles no receiver sends place a satellite far off the chart or nowhere: it
// is left out without bothering the drawing, and the satellites after it are
// drawn all the same.
TEST_F(ChartPictureTest, SatelliteFarOffTheChartIsLeftOut) {
    g_qtWarnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountQtWarnings);
    for (double elevation : {1e9, -1e300, std::nan(""), HUGE_VAL}) {
        TSatellitList sats;
        sats.Add({elevation, 90, 0, 1, true});
        sats.Add({45, 270, 50, 4, true});
        QImage surface;
        DrawSkyChart(surface, 200, 200, Plain(0xFFFFFFFF), &sats);
        EXPECT_EQ(surface.pixel(43, 100), 0xFF007F00u) << elevation;
        EXPECT_EQ(surface.pixel(150, 120), 0xFFFFFFFFu) << elevation;
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_qtWarnings, 0);
}

TEST(EarthPicture, SizeAndFullyOpaque) {
    const QImage picture = EarthPicture();
    ASSERT_EQ(picture.size(), QSize(kEarthPictureWidth, kEarthPictureHeight));
    ASSERT_EQ(picture.format(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
        }
    }
    // Dark space in the corner, a blue globe in the middle.
    const QRgb corner = picture.pixel(1, 1);
    EXPECT_LT(qRed(corner) + qGreen(corner) + qBlue(corner), 120);
    EXPECT_EQ(picture, EarthPicture());
}

}  // namespace
}  // namespace velomar
