// The sky chart's arithmetic and its picture, without a window.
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

struct PlaceCase {
    const char* Name;
    double Elevation;
    double Azimuth;
    int W;
    int H;
    double X;
    double Y;
};

class SatellitePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SatellitePlaceTest, CentreOfTheDisc) {
    const PlaceCase& c = GetParam();
    const TSkyPoint p = SatellitePlace(c.Elevation, c.Azimuth, c.W, c.H);
    EXPECT_NEAR(p.X, c.X, 1e-9);
    EXPECT_NEAR(p.Y, c.Y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SatellitePlaceTest,
    ::testing::Values(
        PlaceCase{"ZenithNorth", 90, 0, 200, 200, 100, 100},
        PlaceCase{"ZenithAnyAzimuth", 90, 137.5, 200, 200, 100, 100},
        PlaceCase{"ZenithWest", 90, 270, 200, 200, 100, 100},
        PlaceCase{"HorizonNorthIsTop", 0, 0, 200, 200, 100, 0},
        PlaceCase{"HorizonEast", 0, 90, 200, 200, 200, 100},
        PlaceCase{"Elev45East", 45, 90, 200, 200, 150, 100},
        PlaceCase{"Elev45South", 45, 180, 200, 200, 100, 150},
        PlaceCase{"Elev45West", 45, 270, 200, 200, 50, 100},
        PlaceCase{"Elev45North", 45, 0, 200, 200, 100, 50},
        PlaceCase{"Azimuth360IsNorth", 45, 360, 200, 200, 100, 50},
        PlaceCase{"Elev60East", 60, 90, 300, 300, 200, 150},
        // Radius from W, vertical centre from H.
        PlaceCase{"WideChartEast", 0, 90, 300, 200, 300, 100},
        PlaceCase{"TallChartNorth", 0, 0, 200, 300, 100, 50},
        // Not limited: below the horizon outside the circle, above 90 through the centre.
        PlaceCase{"BelowHorizon", -18, 90, 200, 200, 220, 100},
        PlaceCase{"AboveZenithMirrored", 135, 90, 200, 200, 50, 100}),
    [](const auto& info) { return std::string(info.param.Name); });

struct ColourCase {
    const char* Name;
    double Snr;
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
    int lastRed = 256;
    for (int tenth = 0; tenth <= 600; ++tenth) {
        const TColor32 c = SignalColour(tenth / 10.0);
        ASSERT_EQ(AlphaOf(c), 255) << tenth;
        ASSERT_EQ(BlueOf(c), 0) << tenth;
        if (tenth <= 250) {
            ASSERT_EQ(RedOf(c), 255) << tenth;
            ASSERT_GE(GreenOf(c), lastGreen) << tenth;
            lastGreen = GreenOf(c);
        } else {
            ASSERT_LE(RedOf(c), lastRed) << tenth;
            lastRed = RedOf(c);
        }
    }
}

struct BoxCase {
    const char* Name;
    int Ring;
    int W;
    int H;
    TSkyBox Box;
};

class ChartCircleTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ChartCircleTest, BoundingBox) {
    const BoxCase& c = GetParam();
    const TSkyBox b = ChartCircleBox(c.Ring, c.W, c.H);
    EXPECT_NEAR(b.Left, c.Box.Left, 1e-9);
    EXPECT_NEAR(b.Top, c.Box.Top, 1e-9);
    EXPECT_NEAR(b.Right, c.Box.Right, 1e-9);
    EXPECT_NEAR(b.Bottom, c.Box.Bottom, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Circles, ChartCircleTest,
    ::testing::Values(
        BoxCase{"Horizon", 0, 200, 200, {0, 0, 199, 199}},
        BoxCase{"Thirty", 1, 300, 300, {50, 50, 249, 249}},
        BoxCase{"Sixty", 2, 300, 300, {100, 100, 199, 199}},
        BoxCase{"ThirtyOn200", 1, 200, 200, {200.0 / 6, 200.0 / 6, 199 - 200.0 / 6, 199 - 200.0 / 6}},
        BoxCase{"HorizonTakesH", 0, 300, 200, {0, 0, 299, 199}},
        // The inner circles take both extents from W.
        BoxCase{"ThirtyTakesOnlyW", 1, 300, 200, {50, 50, 249, 249}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SatelliteBox, NineAroundTheCentre) {
    const TSkyBox b = SatelliteBox({150, 100.5});
    EXPECT_DOUBLE_EQ(b.Left, 141);
    EXPECT_DOUBLE_EQ(b.Top, 91.5);
    EXPECT_DOUBLE_EQ(b.Right, 159);
    EXPECT_DOUBLE_EQ(b.Bottom, 109.5);
}

TEST(LabelOrigin, CentredWithBaselineBelowTheMiddle) {
    const TSkyPoint o = LabelOrigin({100, 50}, 11, 9);
    EXPECT_DOUBLE_EQ(o.X, 94.5);
    EXPECT_DOUBLE_EQ(o.Y, 53.5);
}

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

TEST(LegendSystems, EachSystemOnceInTheOrderOfTheSystems) {
    EXPECT_TRUE(LegendSystems(nullptr).empty());
    TSatellitList sats;
    EXPECT_TRUE(LegendSystems(&sats).empty());
    sats.Add(SystemSat(TGnssSystem::None, 3));
    EXPECT_TRUE(LegendSystems(&sats).empty());  // read GPS-only: no legend
    for (TGnssSystem s : {TGnssSystem::SBAS, TGnssSystem::Galileo, TGnssSystem::GPS, TGnssSystem::Galileo}) {
        sats.Add(SystemSat(s, 1));
    }
    EXPECT_EQ(LegendSystems(&sats),
              (std::vector<TGnssSystem>{TGnssSystem::GPS, TGnssSystem::Galileo, TGnssSystem::SBAS}));
}

// Corners first, a second line in each after four entries; text 30 wide, lines
// 10 apart rising 8 above their baseline, on a 200-pixel chart.
TEST(LegendOrigin, CornersOutsideTheHorizon) {
    struct Case {
        int slot;
        double x, y;
    };
    const Case cases[] = {
        {0, 2, 10}, {1, 168, 10}, {2, 2, 196}, {3, 168, 196}, {4, 2, 20}, {5, 168, 20}, {6, 2, 186}, {7, 168, 186},
    };
    for (const Case& c : cases) {
        const TSkyPoint o = LegendOrigin(c.slot, 30, 10, 8, 200, 200);
        EXPECT_DOUBLE_EQ(o.X, c.x) << c.slot;
        EXPECT_DOUBLE_EQ(o.Y, c.y) << c.slot;
    }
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
