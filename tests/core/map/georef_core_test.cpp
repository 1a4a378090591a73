// The calibration arithmetic for other programs' placements: the least-squares
// fit with its residuals, affine placements, world files, OziExplorer map
// files and degree texts. Expected values are worked out by hand (or with a
// line of Python, quoted beside them).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "map/degree_text.h"
#include "map/geo_fit.h"
#include "map/ozi_map_file.h"
#include "map/world_file.h"
#include "test_data.h"

namespace velomar {
namespace {

std::string ReadData(const std::string& relative) {
    std::ifstream in(test::DataFile(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReferenceFit, ExactPointsGiveTheirCalibrationBack) {
    // OffLaenge 8, OffBreite 48, 1000 and 1500 pixels per degree on a surface 400 high:
    // column 100 is 8.1, row 399 (the bottom) is 48.0, row 249 is 48 + 150 / 1500 = 48.1.
    const std::vector<TReferencePoint> points = {{0, 399, 8.0, 48.0}, {100, 249, 8.1, 48.1}, {50, 399, 8.05, 48.0}};
    const TReferenceFit fit = FitReferencePoints(points, 400);
    ASSERT_TRUE(fit.Ok());
    EXPECT_NEAR(fit.Calibration.OffLaenge, 8.0, 1e-12);
    EXPECT_NEAR(fit.Calibration.OffBreite, 48.0, 1e-12);
    EXPECT_NEAR(fit.Calibration.ScaleX, 1000, 1e-8);
    EXPECT_NEAR(fit.Calibration.ScaleY, 1500, 1e-8);
    ASSERT_EQ(fit.ResidualsM.size(), 3u);
    for (double r : fit.ResidualsM) EXPECT_LT(r, 1e-6);
}

TEST(ReferenceFit, ResidualsAreMetresOnTheGround) {
    // Longitude over x: 8.0, 8.1, 8.0, 8.102 at x = 0, 100, 0, 100. The line through
    // them has slope 0.202 * 50 / 10000 = 0.00101 degrees a pixel and passes 8.0 at
    // x = 0: the two right-hand points lie 0.001 degrees off it, one each way.
    // Latitude over y fits exactly, so the east step is measured at the point's own latitude. Python:
    //   0.001 * 111.31954 * 1000 * math.cos(math.radians(48.1)) = 74.34281287206139
    //   0.001 * 111.31954 * 1000 * math.cos(math.radians(48.0)) = 74.48731129978917
    const std::vector<TReferencePoint> points = {
        {0, 0, 8.0, 48.1}, {100, 0, 8.1, 48.1}, {0, 100, 8.0, 48.0}, {100, 100, 8.102, 48.0}};
    const TReferenceFit fit = FitReferencePoints(points, 101);
    ASSERT_TRUE(fit.Ok());
    EXPECT_NEAR(fit.Calibration.ScaleX, 1 / 0.00101, 1e-6);
    EXPECT_NEAR(fit.Calibration.OffLaenge, 8.0, 1e-12);
    EXPECT_NEAR(fit.Calibration.ScaleY, 1000, 1e-6);
    EXPECT_NEAR(fit.Calibration.OffBreite, 48.0, 1e-12);
    ASSERT_EQ(fit.ResidualsM.size(), 4u);
    EXPECT_NEAR(fit.ResidualsM[0], 0, 1e-6);
    EXPECT_NEAR(fit.ResidualsM[1], 74.34281287206139, 1e-6);
    EXPECT_NEAR(fit.ResidualsM[2], 0, 1e-6);
    EXPECT_NEAR(fit.ResidualsM[3], 74.48731129978917, 1e-6);
    EXPECT_NEAR(fit.RmsM, std::sqrt((74.34281287206139 * 74.34281287206139 + 74.48731129978917 * 74.48731129978917) / 4),
                1e-6);
}

TEST(ReferenceFit, TooFewOrMirroredPointsGiveNoCalibration) {
    struct Case {
        const char* Name;
        std::vector<TReferencePoint> Points;
        TFitProblem Problem;
    };
    const Case cases[] = {
        {"none", {}, TFitProblem::TooFewPoints},
        {"one", {{10, 10, 8, 48}}, TFitProblem::TooFewPoints},
        {"one column", {{10, 10, 8, 48}, {10, 50, 8.1, 47.9}}, TFitProblem::TooFewPoints},
        {"one row", {{10, 10, 8, 48}, {50, 10, 8.1, 47.9}}, TFitProblem::TooFewPoints},
        {"east to the left", {{10, 10, 8.1, 48}, {50, 50, 8.0, 47.9}}, TFitProblem::Mirrored},
        {"north downwards", {{10, 10, 8.0, 47.9}, {50, 50, 8.1, 48.0}}, TFitProblem::Mirrored},
        // No longitude or no latitude across the points: no scale, and nothing mirrored.
        {"one place twice", {{10, 10, 8.0, 48.0}, {50, 50, 8.0, 48.0}}, TFitProblem::ZeroScale},
        {"one longitude", {{10, 10, 8.0, 48.0}, {50, 50, 8.0, 47.9}}, TFitProblem::ZeroScale},
        // 40 pixels across 1e-12 degrees: 4e13 pixels per degree, beyond what a ".kal" file holds.
        {"a scale too large", {{10, 10, 8.0, 48.0}, {50, 50, 8.0 + 1e-12, 47.9}}, TFitProblem::OutOfRange},
        // 40 pixels across 1e11 degrees: 4e-10 pixels per degree.
        {"a scale too small", {{10, 10, 8.0, 48.0}, {50, 50, 8.0 + 1e11, 47.9}}, TFitProblem::OutOfRange},
    };
    for (const Case& c : cases) EXPECT_EQ(FitReferencePoints(c.Points, 100).Problem, c.Problem) << c.Name;
}

TEST(AffineFit, FindsTheTurnedPlacementOfItsPoints) {
    const TAffine truth{0.0002, 0.00003, 7.9, -0.00001, -0.00015, 48.1};
    std::vector<TReferencePoint> points;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {500.0, 20.0}, {30.0, 400.0}, {450.0, 380.0}}) {
        points.push_back({x, y, truth.A * x + truth.B * y + truth.C, truth.D * x + truth.E * y + truth.F});
    }
    TAffine found;
    ASSERT_TRUE(FitAffine(points, found));
    EXPECT_NEAR(found.A, truth.A, 1e-15);
    EXPECT_NEAR(found.B, truth.B, 1e-15);
    EXPECT_NEAR(found.C, truth.C, 1e-12);
    EXPECT_NEAR(found.D, truth.D, 1e-15);
    EXPECT_NEAR(found.E, truth.E, 1e-15);
    EXPECT_NEAR(found.F, truth.F, 1e-12);
    // On one line, or only two points: no placement.
    EXPECT_FALSE(FitAffine({{0, 0, 8, 48}, {10, 10, 8.1, 47.9}, {20, 20, 8.2, 47.8}}, found));
    EXPECT_FALSE(FitAffine({{0, 0, 8, 48}, {10, 10, 8.1, 47.9}}, found));
}

TEST(AffineCalibration, ANorthUpPlacementIsTakenExactly) {
    // 0.0001 degrees a pixel across, 0.00005 down; the top-left pixel's centre at
    // 8.00005 / 48.049975. On a surface 1000 high the bottom row lies 999 rows
    // further south: 48.049975 - 999 * 0.00005 = 48.000025.
    const TAffine a{0.0001, 0, 8.00005, 0, -0.00005, 48.049975};
    const TAffineCalibration c = CalibrationFromAffine(a, 1000, 1000, 1000, 0.5);
    ASSERT_EQ(c.Problem, TFitProblem::None);
    EXPECT_FALSE(c.Rotated);
    EXPECT_NEAR(c.Calibration.ScaleX, 10000, 1e-8);
    EXPECT_NEAR(c.Calibration.ScaleY, 20000, 1e-8);
    EXPECT_NEAR(c.Calibration.OffLaenge, 8.00005, 1e-12);
    EXPECT_NEAR(c.Calibration.OffBreite, 48.000025, 1e-12);
    // The pixel centres land where the placement puts them.
    const TPointD p = GeoToPixel(c.Calibration, 1000, 8.00005 + 250 * 0.0001, 48.049975 - 700 * 0.00005);
    EXPECT_NEAR(p.X, 250, 1e-6);
    EXPECT_NEAR(p.Y, 700, 1e-6);
}

TEST(AffineCalibration, ATurnedPlacementIsFittedAndReported) {
    struct Case {
        double B, D;
        bool Rotated;
        double DeviationPx;
    };
    // 1000 x 1000 pixels, 10000 and 20000 pixels per degree. B moves longitude by B
    // per row: at the outer corners, 500 rows from the centre, that is
    // 500 * B * 10000 pixels; D likewise 500 * D * 20000 pixels of latitude.
    const Case cases[] = {
        {1e-6, 0, true, 5},
        {0, 2e-7, true, 2},
        {1e-10, 0, false, 0.0005},
        {1e-6, 1e-6, true, std::hypot(5.0, 10.0)},
    };
    for (const Case& k : cases) {
        const TAffine a{0.0001, k.B, 8.00005, k.D, -0.00005, 48.049975};
        const TAffineCalibration c = CalibrationFromAffine(a, 1000, 1000, 1000, 0.5);
        ASSERT_EQ(c.Problem, TFitProblem::None);
        EXPECT_EQ(c.Rotated, k.Rotated) << k.B << " " << k.D;
        EXPECT_NEAR(c.DeviationPx, k.DeviationPx, 1e-6) << k.B << " " << k.D;
        // The picture's centre stays where the placement puts it.
        const double x = 499.5, y = 499.5;
        const TPointD p = GeoToPixel(c.Calibration, 1000, a.A * x + a.B * y + a.C, a.D * x + a.E * y + a.F);
        EXPECT_NEAR(p.X, x, 1e-6);
        EXPECT_NEAR(p.Y, y, 1e-6);
    }
    EXPECT_EQ(CalibrationFromAffine({-0.0001, 0, 8, 0, -0.00005, 48}, 10, 10, 10, 0.5).Problem, TFitProblem::Mirrored);
    EXPECT_EQ(CalibrationFromAffine({0.0001, 0, 8, 0, 0.00005, 48}, 10, 10, 10, 0.5).Problem, TFitProblem::Mirrored);
    EXPECT_EQ(CalibrationFromAffine({1e-320, 0, 8, 0, -0.00005, 48}, 10, 10, 10, 0.5).Problem, TFitProblem::Unusable);
}

// A pixel size of 0 spans nothing: no scale (not a mirrored map). A pixel size
// whose scale a ".kal" file would not read back (outside 1E-9 .. 1E9 pixels per
// degree) is refused, whichever axis it is on.
TEST(AffineCalibration, APixelSizeOfZeroOrOutOfRangeIsRefusedForWhatItIs) {
    struct Case {
        const char* Name;
        double A, E;
        TFitProblem Problem;
    };
    const Case cases[] = {
        {"no width", 0, -0.00005, TFitProblem::ZeroScale},
        {"no height", 0.0001, 0, TFitProblem::ZeroScale},
        {"no width, north downwards", 0, 0.00005, TFitProblem::ZeroScale},
        {"1e-308 degrees a pixel", 1e-308, -0.00005, TFitProblem::OutOfRange},
        {"1e-10 degrees a pixel", 0.0001, -1e-10, TFitProblem::OutOfRange},
        {"exactly 1e9 pixels a degree", 1e-9, -0.00005, TFitProblem::None},
        {"1e10 degrees a pixel", 1e10, -0.00005, TFitProblem::OutOfRange},
        {"exactly 1e-9 pixels a degree", 1e9, -0.00005, TFitProblem::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalibrationFromAffine({c.A, 0, 8, 0, c.E, 48}, 10, 10, 10, 0.5).Problem, c.Problem) << c.Name;
    }
}

TEST(WorldFile, TheFilesBesideAPictureAndTheOneWritten) {
    struct Case {
        const char* Picture;
        std::vector<std::string> Candidates;
        const char* Written;
    };
    const Case cases[] = {
        {"/k/karte.jpg", {"/k/karte.jgw", "/k/karte.jpgw", "/k/karte.jpw", "/k/karte.wld"}, "/k/karte.jgw"},
        {"karte.JPEG", {"karte.jgw", "karte.jpegw", "karte.jpgw", "karte.jpw", "karte.wld"}, "karte.jgw"},
        {"stadt.plan.bmp", {"stadt.plan.bpw", "stadt.plan.bmpw", "stadt.plan.wld"}, "stadt.plan.bpw"},
        {"karte.png", {"karte.pgw", "karte.pngw", "karte.wld"}, "karte.pgw"},
        {"a.b/karte", {"a.b/karte.wld"}, "a.b/karte.wld"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorldFileCandidates(c.Picture), c.Candidates) << c.Picture;
        EXPECT_EQ(WorldFileNameFor(c.Picture), c.Written) << c.Picture;
    }
}

TEST(WorldFile, SixNumbersInDegreesAreRead) {
    struct Case {
        const char* Text;
        TWorldFileProblem Problem;
    };
    const Case cases[] = {
        {"0.0001\n0\n0\n-0.00005\n8.00005\n48.049975\n", TWorldFileProblem::None},
        {"\xEF\xBB\xBF" " 0.0001 \r\n\r\n0\r\n0.0\r\n-5e-05\r\n+8.00005\r\n48.049975\r\nKommentar\r\n", TWorldFileProblem::None},
        {"0.0001\n0\n0\n-0.00005\n8.00005\n", TWorldFileProblem::NotSixNumbers},
        {"0,0001\n0\n0\n-0,00005\n8,00005\n48,049975\n", TWorldFileProblem::NotSixNumbers},
        {"0.0001\n0\n0\n-0.00005\n8.00005 48\n48.049975\n", TWorldFileProblem::NotSixNumbers},
        {"", TWorldFileProblem::NotSixNumbers},
        // Metres of a projected map (UTM zone 32): no degrees.
        {"1.0\n0\n0\n-1.0\n431234.5\n5316543.2\n", TWorldFileProblem::NotDegrees},
        {"0.0001\n0\n0\n-0.00005\n8.00005\n90.01\n", TWorldFileProblem::NotDegrees},
    };
    for (const Case& c : cases) {
        TAffine a;
        EXPECT_EQ(ParseWorldFile(c.Text, 1000, 1000, a), c.Problem) << c.Text;
        if (c.Problem != TWorldFileProblem::None) continue;
        EXPECT_EQ(a.A, 0.0001);
        EXPECT_EQ(a.B, 0);
        EXPECT_EQ(a.D, 0);
        EXPECT_EQ(a.E, -0.00005);
        EXPECT_EQ(a.C, 8.00005);
        EXPECT_EQ(a.F, 48.049975);
    }
}

TEST(WorldFile, TheFixtureAndAWrittenFileReadBackToTheirCalibration) {
    const std::string fixture = ReadData("georef/karte.jgw");
    ASSERT_FALSE(fixture.empty());
    TAffine a;
    ASSERT_EQ(ParseWorldFile(fixture, 800, 600, a), TWorldFileProblem::None);
    // See tests/data/README.md: 4000 and 6250 pixels per degree, bottom row at 47.90408.
    const TAffineCalibration c = CalibrationFromAffine(a, 800, 600, 600, 0.5);
    EXPECT_NEAR(c.Calibration.ScaleX, 4000, 1e-8);
    EXPECT_NEAR(c.Calibration.ScaleY, 6250, 1e-8);
    EXPECT_NEAR(c.Calibration.OffLaenge, 7.850125, 1e-12);
    EXPECT_NEAR(c.Calibration.OffBreite, 47.90408, 1e-12);

    // Written for a surface 1000 high: the top row lies 999 / 20000 degrees above the
    // bottom one (Python: 48 + 999 / 20000 = 48.04995).
    const TMapCalibration written{8, 48, 10000, 20000};
    EXPECT_EQ(WorldFileText(written, 1000), "0.0001\n0\n0\n-0.00005\n8\n48.04995\n");
    ASSERT_EQ(ParseWorldFile(WorldFileText(written, 1000), 1000, 1000, a), TWorldFileProblem::None);
    const TAffineCalibration back = CalibrationFromAffine(a, 1000, 1000, 1000, 0.5);
    EXPECT_NEAR(back.Calibration.ScaleX, written.ScaleX, 1e-8);
    EXPECT_NEAR(back.Calibration.ScaleY, written.ScaleY, 1e-8);
    EXPECT_NEAR(back.Calibration.OffLaenge, written.OffLaenge, 1e-12);
    EXPECT_NEAR(back.Calibration.OffBreite, written.OffBreite, 1e-12);
}

TEST(OziMapFile, TheFixtureGivesItsThreePointsAndTheirFit) {
    const std::string text = ReadData("georef/karte.map");
    ASSERT_FALSE(text.empty());
    const TOziMap map = ParseOziMap(text);
    ASSERT_EQ(map.Problem, TOziProblem::None);
    EXPECT_EQ(map.Datum, "WGS 84");
    // The empty point and the one in grid coordinates are left out.
    ASSERT_EQ(map.Points.size(), 3u);
    const TReferencePoint expected[] = {
        {0, 0, 7.850125, 47.99992}, {799, 0, 8.049875, 47.99992}, {0, 599, 7.850125, 47.90408}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.Points[i].X, expected[i].X);
        EXPECT_EQ(map.Points[i].Y, expected[i].Y);
        EXPECT_NEAR(map.Points[i].Lon, expected[i].Lon, 1e-12) << i;
        EXPECT_NEAR(map.Points[i].Lat, expected[i].Lat, 1e-12) << i;
    }
    const TReferenceFit fit = FitReferencePoints(map.Points, 600);
    ASSERT_TRUE(fit.Ok());
    EXPECT_NEAR(fit.Calibration.ScaleX, 4000, 1e-6);
    EXPECT_NEAR(fit.Calibration.ScaleY, 6250, 1e-6);
    EXPECT_NEAR(fit.Calibration.OffLaenge, 7.850125, 1e-10);
    EXPECT_NEAR(fit.Calibration.OffBreite, 47.90408, 1e-10);
    for (double r : fit.ResidualsM) EXPECT_LT(r, 1e-3);
}

TEST(OziMapFile, OtherDatumsTooFewPointsAndOtherFilesAreRefused) {
    const std::string head = "OziExplorer Map Data File Version 2.2\nk\nk.jpg\n1 ,Map Code,\n";
    const std::string rest = "Reserved 1\nReserved 2\nMagnetic Variation,,,E\nMap Projection,Latitude/Longitude\n";
    const std::string south = "Point01,xy, 10, 20,in, deg, 33, 30.0,S, 70, 15.0,W, grid\n"
                              "Point02,xy, 110, 220,in, deg, 34, 0,S, 69, 45.0,W, grid\n";
    TOziMap map = ParseOziMap(head + "WGS84,WGS 84,0,0,WGS 84\n" + rest + south);
    ASSERT_EQ(map.Problem, TOziProblem::None);
    EXPECT_EQ(map.Points[0].Lat, -33.5);
    EXPECT_EQ(map.Points[0].Lon, -70.25);
    EXPECT_EQ(map.Points[1].Lat, -34.0);
    EXPECT_EQ(map.Points[1].Lon, -69.75);

    map = ParseOziMap(head + "Potsdam Rauenberg DHDN,WGS 84,0,0,WGS 84\n" + rest + south);
    EXPECT_EQ(map.Problem, TOziProblem::NotWgs84);
    EXPECT_EQ(map.Datum, "Potsdam Rauenberg DHDN");
    EXPECT_EQ(ParseOziMap(head + "WGS 84\n" + rest + "Point01,xy, 10, 20,in, deg, 33, 30.0,S, 70, 15.0,W\n").Problem,
              TOziProblem::TooFewPoints);
    // Fewer than two points: the corner points stand in.
    map = ParseOziMap(head + "WGS 84\n" + rest + "MMPXY,1,0,0\nMMPXY,2,99,49\nMMPLL,1, 8.0, 48.1\nMMPLL,2, 8.1, 48.0\n");
    ASSERT_EQ(map.Problem, TOziProblem::None);
    EXPECT_EQ(map.Points[1].X, 99);
    EXPECT_EQ(map.Points[1].Lon, 8.1);
    EXPECT_EQ(map.Points[1].Lat, 48.0);
    EXPECT_EQ(ParseOziMap("[Kalibrierung]\nScaleX=1\n").Problem, TOziProblem::NotAMapFile);
    EXPECT_EQ(ParseOziMap("").Problem, TOziProblem::NotAMapFile);
}

TEST(DegreeText, WhatTheUserTypesBecomesDegrees) {
    struct Case {
        const char* Text;
        TAxis Axis;
        bool Ok;
        double Degrees;
    };
    // 48° 7' 2,28'' = 48 + 7/60 + 2.28/3600 = 48.1173; 7,038 minutes = 0.1173 degrees.
    const Case cases[] = {
        {"48,1173", TAxis::Latitude, true, 48.1173},
        {" 48.1173 ", TAxis::Latitude, true, 48.1173},
        {"-48,1173", TAxis::Latitude, true, -48.1173},
        {"\xE2\x88\x92" "11,5", TAxis::Longitude, true, -11.5},
        {"48\xC2\xB0 7' 2,28''", TAxis::Latitude, true, 48.1173},
        {"N 48\xC2\xB0 7,038'", TAxis::Latitude, true, 48.1173},
        {"48 7 2.28 S", TAxis::Latitude, true, -48.1173},
        {"11\xC2\xB0 30' W", TAxis::Longitude, true, -11.5},
        {"11\xC2\xB0 30' O", TAxis::Longitude, true, 11.5},
        {"11,5e", TAxis::Longitude, true, 11.5},
        {"180", TAxis::Longitude, true, 180},
        {"", TAxis::Latitude, false, 0},
        {"abc", TAxis::Latitude, false, 0},
        {"48,1,2", TAxis::Latitude, false, 0},     // two decimal separators
        {"48,5 30", TAxis::Latitude, false, 0},    // a fraction before the minutes
        {"48 60", TAxis::Latitude, false, 0},      // 60 minutes
        {"48 7 60", TAxis::Latitude, false, 0},    // 60 seconds
        {"48 7 2 1", TAxis::Latitude, false, 0},   // four numbers
        {"91", TAxis::Latitude, false, 0},
        {"180,5", TAxis::Longitude, false, 0},
        {"48 E", TAxis::Latitude, false, 0},       // a letter of the other axis
        {"11 N", TAxis::Longitude, false, 0},
        {"-48 S", TAxis::Latitude, false, 0},      // sign and letter
        {"48-", TAxis::Latitude, false, 0},
        {"N 48 S", TAxis::Latitude, false, 0},
    };
    for (const Case& c : cases) {
        double degrees = 0;
        EXPECT_EQ(ParseDegrees(c.Text, c.Axis, degrees), c.Ok) << c.Text;
        if (c.Ok) EXPECT_NEAR(degrees, c.Degrees, 1e-12) << c.Text;
    }
    EXPECT_EQ(DegreesText(48.1173, ','), "48,117300");
    EXPECT_EQ(DegreesText(-11.51666666, '.'), "-11.516667");
}

}  // namespace
}  // namespace velomar
