// The map's calibration arithmetic, its file and the mouse-drag steps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "map/map_calibration.h"
#include "platform/errors.h"
#include "platform/ini_file.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

// Exercises the arithmetic that ties map pixels to degrees, and how a .kal file or the mouse
// changes it. A TMapCalibration holds the degrees at column 0 and at the bottom row plus the
// pixels per degree; FitCalibration supplies a first one, ReadCalibrationFile replaces single
// values of it, and PanStep and ScaleStep alter it in place. GeoToPixel and PixelToGeo then tell
// the tests where a point lands. The file tests share a fixture with its own folder and a known
// fit, so a refused value shows up as the fit's value.
TEST(MapCalibration, PixelsAndCoordinatesAreInverse) {
    struct Case {
        TMapCalibration Cal;
        int Height;
        double Lon, Lat;
        double X, Y;
    };
    const Case cases[] = {
        // Column 0 is OffLaenge, the bottom row OffBreite.
        {{8.0, 48.0, 1000.0, 2000.0}, 300, 8.0, 48.0, 0.0, 299.0},
        {{8.0, 48.0, 1000.0, 2000.0}, 300, 8.25, 48.1, 250.0, 99.0},
        // West and south of the reference: negative pixels, north up and east right.
        {{-3.5, -33.0, 400.0, 500.0}, 100, -3.75, -32.9, -100.0, 49.0},
    };
    for (const Case& c : cases) {
        const TPointD p = GeoToPixel(c.Cal, c.Height, c.Lon, c.Lat);
        // In the second case 0.25 degrees * 1000 gives column 250, and 0.1 degrees * 2000 lifts
        // the point 200 rows above the bottom row 299, to 99.
        EXPECT_NEAR(p.X, c.X, 1e-9);
        EXPECT_NEAR(p.Y, c.Y, 1e-9);
        const TPointD g = PixelToGeo(c.Cal, c.Height, p.X, p.Y);
        EXPECT_NEAR(g.X, c.Lon, 1e-12);
        EXPECT_NEAR(g.Y, c.Lat, 1e-12);
    }
}

TEST(MapCalibration, FitPutsTheBoxOnTheSurfaceCorners) {
    const TMapCalibration c = FitCalibration(8.0, 8.5, 48.0, 48.25, 501, 201);
    // The box spans the distance between the first and last pixel, one less than the size: 500 /
    // 0.5 = 1000 across and 200 / 0.25 = 800 up.
    EXPECT_DOUBLE_EQ(c.ScaleX, 1000.0);
    EXPECT_DOUBLE_EQ(c.ScaleY, 800.0);
    const TPointD lowerLeft = GeoToPixel(c, 201, 8.0, 48.0);
    const TPointD upperRight = GeoToPixel(c, 201, 8.5, 48.25);
    EXPECT_NEAR(lowerLeft.X, 0, 1e-9);
    EXPECT_NEAR(lowerLeft.Y, 200, 1e-9);
    EXPECT_NEAR(upperRight.X, 500, 1e-9);
    EXPECT_NEAR(upperRight.Y, 0, 1e-9);
}

TEST(MapCalibration, AnEmptyRangeCountsAsOneDegree) {
    // One position: both ranges 1; it lands on column 0 of the bottom row.
    const TMapCalibration single = FitCalibration(7.1, 7.1, 50.2, 50.2, 400, 300);
    EXPECT_DOUBLE_EQ(single.ScaleX, 399.0);
    EXPECT_DOUBLE_EQ(single.ScaleY, 299.0);
    const TPointD p = GeoToPixel(single, 300, 7.1, 50.2);
    EXPECT_EQ(p.X, 0.0);
    EXPECT_EQ(p.Y, 299.0);
    // One meridian: only the longitude range becomes 1; the track is a line on column 0.
    const TMapCalibration meridian = FitCalibration(7.1, 7.1, 50.0, 50.5, 400, 301);
    EXPECT_DOUBLE_EQ(meridian.ScaleX, 399.0);
    // The latitude range is real here, so it keeps its own scale: 300 / 0.5 = 600.
    EXPECT_DOUBLE_EQ(meridian.ScaleY, 600.0);
    EXPECT_EQ(GeoToPixel(meridian, 301, 7.1, 50.3).X, 0.0);
}

TEST(MapCalibration, FileNameReplacesTheLastExtensionOfTheName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/karten/stadt.plan.jpg", "/karten/stadt.plan.kal"},
        {"/karten/umgebung.JPEG", "/karten/umgebung.kal"},
        {"/karten/ohne", "/karten/ohne.kal"},
        // A dot in a folder name is no extension of the file.
        {"/alte.karten/ohne", "/alte.karten/ohne.kal"},
        {"plan.bmp", "plan.kal"},
    };
    for (const auto& [picture, calibration] : cases) EXPECT_EQ(CalibrationFileName(picture), calibration) << picture;
}

// Gives each test a folder named after the process and the test, so that runs side by side do not
// overwrite each other's karte.kal.
class CalibrationFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velomar-kal-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all reports a failure here instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Uses one fixed name, so a second call within a test replaces the first file, as the loop
    // over bad scales relies on. The unnamed stream closes at the end of its statement, so the
    // text is on file before the path is returned.
    std::string Write(const std::string& text) {
        const std::string file = (dir_ / "karte.kal").string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string ReadAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    // In the order OffLaenge, OffBreite, ScaleX, ScaleY. The four values differ, so a value stored
    // in the wrong field is noticed.
    const TMapCalibration fitted_{8.0, 48.0, 1000.0, 2000.0};
};

TEST_F(CalibrationFile, AMissingFileChangesNothing) {
    TMapCalibration c = fitted_;
    EXPECT_FALSE(ReadCalibrationFile((dir_ / "fehlt.kal").string(), c, ','));
    EXPECT_EQ(c.ScaleX, fitted_.ScaleX);
    EXPECT_EQ(c.OffBreite, fitted_.OffBreite);
}

TEST_F(CalibrationFile, OnlyTheKeysThatAreThereReplaceTheFit) {
    TMapCalibration c = fitted_;
    // The result is true although three keys are absent: it tells that there was a file, not that
    // the file was complete.
    ASSERT_TRUE(ReadCalibrationFile(Write("[Kalibrierung]\nScaleX=1234,5\n"), c, ','));
    EXPECT_EQ(c.ScaleX, 1234.5);
    EXPECT_EQ(c.OffBreite, 48.0);
    EXPECT_EQ(c.OffLaenge, 8.0);
    EXPECT_EQ(c.ScaleY, 2000.0);
}

TEST_F(CalibrationFile, ValuesWrittenWithTheOtherSeparatorKeepTheFit) {
    TMapCalibration c = fitted_;
    ASSERT_TRUE(ReadCalibrationFile(
        Write("[Kalibrierung]\nOffBreite=48.75\nOffLaenge=9.5\nScaleX=3000\nScaleY=2500.5\n"), c, ','));
    // Each key is judged by itself: with a comma as separator 48.75, 9.5 and 2500.5 are no numbers
    // and leave their fields alone, while 3000 in the same section is taken.
    EXPECT_EQ(c.OffBreite, 48.0);
    EXPECT_EQ(c.OffLaenge, 8.0);
    EXPECT_EQ(c.ScaleX, 3000.0);  // no fraction: the same text in both forms
    EXPECT_EQ(c.ScaleY, 2000.0);
}

// Zero would divide by zero, a negative scale mirror the map, and a scale far
// outside 1E-9 .. 1E9 pixels per degree pushes the track to 1E301 at the first drag.
TEST_F(CalibrationFile, AScaleThatWouldDivideByZeroOrMirrorKeepsTheFit) {
    // Besides zero, negative values and text that is no number, the list has 1E400, which is
    // beyond a double, and the values 9,9E-10 and 1,000001E9 just outside the two ends of the
    // range.
    for (const char* text : {"0", "-12,5", "", "abc", "1E400", "0,0", "1E-300", "1E+300", "9,9E-10", "1,000001E9"}) {
        TMapCalibration c = fitted_;
        ASSERT_TRUE(ReadCalibrationFile(
            Write(std::string("[Kalibrierung]\nScaleX=") + text + "\nScaleY=" + text + "\nOffBreite=-1,5\n"), c, ','));
        EXPECT_EQ(c.ScaleX, 1000.0) << text;
        EXPECT_EQ(c.ScaleY, 2000.0) << text;
        EXPECT_EQ(c.OffBreite, -1.5) << text;  // an offset may well be negative
    }
}

TEST_F(CalibrationFile, ExponentFormIsRead) {
    TMapCalibration c = fitted_;
    ASSERT_TRUE(ReadCalibrationFile(Write("[Kalibrierung]\nScaleX=1,5E8\nOffLaenge=-2,5E-5\n"), c, ','));
    EXPECT_EQ(c.ScaleX, 1.5e8);
    EXPECT_EQ(c.OffLaenge, -2.5e-5);
}

TEST_F(CalibrationFile, TheEndsOfTheScaleRangeAreRead) {
    TMapCalibration c = fitted_;
    ASSERT_TRUE(ReadCalibrationFile(Write("[Kalibrierung]\nScaleX=1E-9\nScaleY=1E9\n"), c, ','));
    // Both limits belong to the range: 1E-9 is accepted here, whereas 9,9E-10 is refused in the
    // test of bad scales.
    EXPECT_EQ(c.ScaleX, 1e-9);
    EXPECT_EQ(c.ScaleY, 1e9);
}

TEST_F(CalibrationFile, WritingKeepsOtherKeysAndReadsBack) {
    // The section already holds a ScaleY of 1, which has to be replaced by 0.001, next to a Zoom
    // key that the calibration does not know and must leave in place.
    const std::string file = Write("; Notiz\n[Quelle]\nName=Stadtplan\n[Kalibrierung]\nScaleY=1\nZoom=3\n");
    const TMapCalibration written{7.123456789012345, 48.5, 123456.75, 0.001};
    WriteCalibrationFile(file, written, ',');
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("Name=Stadtplan"), std::string::npos);
    EXPECT_NE(text.find("Zoom=3"), std::string::npos);
    EXPECT_NE(text.find("OffBreite=48,5\n"), std::string::npos);
    EXPECT_NE(text.find("ScaleX=123456,75\n"), std::string::npos);
    TMapCalibration read;
    ASSERT_TRUE(ReadCalibrationFile(file, read, ','));
    // OffLaenge has sixteen significant digits and may lose a little in its text form, hence the
    // tolerance; the other three have short decimal forms and must come back exactly.
    EXPECT_NEAR(read.OffLaenge, written.OffLaenge, 1e-14);
    EXPECT_EQ(read.OffBreite, written.OffBreite);
    EXPECT_EQ(read.ScaleX, written.ScaleX);
    EXPECT_EQ(read.ScaleY, written.ScaleY);
}

TEST_F(CalibrationFile, AFolderThatCannotBeWrittenThrowsTheGermanMessage) {
    // The folder fehlt is never created, so opening the file for writing fails whatever rights the
    // user running the test has.
    const std::string file = (dir_ / "fehlt" / "karte.kal").string();
    try {
        WriteCalibrationFile(file, fitted_, ',');
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "nach " + file + " kann nicht geschrieben werden");
    }
}

TEST(MapCalibration, FastStepDrawsAbout175Segments) {
    // The pairs follow count / 175 without its fraction, but at least 1: 349 gives 1, 350 gives 2,
    // and 200000 / 175 = 1142.86 gives 1142.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {174, 1}, {175, 1}, {349, 1},
                                         {350, 2}, {524, 2}, {525, 3}, {200000, 1142}};
    for (const auto& [count, step] : cases) EXPECT_EQ(FastStep(count), step) << count;
}

TEST(MapCalibration, ZoomIsLogarithmicInTheSliderPosition) {
    // The scale is 10 to the power of -position / 100, so position -50 gives 10^0.5 = 3.1623 and
    // 100 steps change it tenfold.
    const std::pair<int, double> cases[] = {{-200, 100}, {-100, 10}, {-50, 3.1623}, {0, 1},
                                            {50, 0.31623}, {100, 0.1}, {200, 0.01}};
    for (const auto& [position, scale] : cases) {
        EXPECT_NEAR(ZoomScale(position), scale, scale * 1e-4) << position;
    }
    // Kept as a single-precision number.
    EXPECT_EQ(ZoomScale(-50), static_cast<float>(std::pow(10.0, 0.5)));
}

TEST(MapCalibration, PanMovesTheTrackWithThePointer) {
    struct Case {
        int FromX, FromY, ToX, ToY;
        bool Shift;
        double TrackDx, TrackDy;  // how far a track point moves on the surface
    };
    const Case cases[] = {
        {100, 100, 110, 100, false, 10, 0},
        {100, 100, 110, 100, true, 1, 0},    // Shift: a tenth
        {100, 100, 100, 120, false, 0, 20},  // downwards: OffBreite grows
        {50, 80, 45, 77, true, -0.5, -0.3},
    };
    for (const Case& c : cases) {
        // A fresh calibration for each case keeps the drags from adding up.
        TMapCalibration cal{8.0, 48.0, 1000.0, 2000.0};
        const TPointD before = GeoToPixel(cal, 300, 8.1, 48.05);
        const double dx = DragDelta(c.ToX, c.FromX, c.Shift);
        const double dy = DragDelta(c.ToY, c.FromY, c.Shift);
        PanStep(cal, dx, dy);
        // Ten pixels to the right lower OffLaenge by 10 / 1000 to 7.99, which puts the same
        // longitude ten columns further right. Rows count downwards, so 20 pixels down raise
        // OffBreite by 20 / 2000 to 48.01.
        EXPECT_NEAR(cal.OffLaenge, 8.0 - c.TrackDx / 1000.0, 1e-12);
        EXPECT_NEAR(cal.OffBreite, 48.0 + c.TrackDy / 2000.0, 1e-12);
        const TPointD after = GeoToPixel(cal, 300, 8.1, 48.05);
        EXPECT_NEAR(after.X - before.X, c.TrackDx, 1e-9);
        EXPECT_NEAR(after.Y - before.Y, c.TrackDy, 1e-9);
        EXPECT_EQ(cal.ScaleX, 1000.0);
    }
}

TEST(MapCalibration, ScaleDragKeepsTheAnchorAndMovesTheGrabbedPoint) {
    const int h = 400;
    TMapCalibration cal{8.0, 48.0, 1000.0, 2000.0};
    TScaleDrag drag;
    // The anchor is the point that stays put while the scale changes. It lies 100 columns left of
    // the grabbed point and 50 rows below it, and those distances are what the drag stretches.
    const TPointD anchorPixel{100, 300};
    const TPointD anchor = PixelToGeo(cal, h, anchorPixel.X, anchorPixel.Y);
    drag.AnchorLon = anchor.X;
    drag.AnchorLat = anchor.Y;
    const TPointD grab = PixelToGeo(cal, h, 200, 250);
    drag.GrabLon = grab.X;
    drag.GrabLat = grab.Y;
    // The pointer has to start on the grabbed point's own pixel, since the loop expects that point
    // to stay under the pointer after each step.
    drag.PointerX = 200;
    drag.PointerY = 250;
    // Three steps, one with Shift.
    const double steps[][2] = {{50, -10}, {25, -25}, {DragDelta(10, 0, true), 0}};
    double px = 200, py = 250;
    for (const auto& d : steps) {
        ScaleStep(cal, h, drag, d[0], d[1]);
        px += d[0];
        py += d[1];
        const TPointD a = GeoToPixel(cal, h, drag.AnchorLon, drag.AnchorLat);
        EXPECT_NEAR(a.X, anchorPixel.X, 1e-6);
        EXPECT_NEAR(a.Y, anchorPixel.Y, 1e-6);
        const TPointD g = GeoToPixel(cal, h, drag.GrabLon, drag.GrabLat);
        EXPECT_NEAR(g.X, px, 1e-6);
        EXPECT_NEAR(g.Y, py, 1e-6);
    }
    // The steps add up to 50 + 25 + 1 = 76 columns and -10 - 25 = -35 rows, so the distances from
    // the anchor grow from 100 to 176 and from 50 to 85.
    EXPECT_NEAR(cal.ScaleX, 1000.0 * 176.0 / 100.0, 1e-6);
    EXPECT_NEAR(cal.ScaleY, 2000.0 * 85.0 / 50.0, 1e-6);

    // Across the anchor the track is not mirrored: the scale stays positive.
    ScaleStep(cal, h, drag, -276, 0);
    EXPECT_GT(cal.ScaleX, 0);
    // The pointer went from column 276 to 0, which is 100 left of the anchor at column 100. The
    // distance counts without its sign, so the grabbed point lands at 100 + 100.
    EXPECT_NEAR(GeoToPixel(cal, h, drag.GrabLon, drag.GrabLat).X, 200, 1e-6);  // 100 to the anchor's right
}

TEST(MapCalibration, ScaleDragGrabbedOnTheAnchorStretchesEnormously) {
    TMapCalibration cal{0.0, 0.0, 1000.0, 1000.0};
    TScaleDrag drag;  // anchor and grab both at 0/0, as before any double click
    const TPointD p = GeoToPixel(cal, 100, 0, 0);
    drag.PointerX = p.X;
    drag.PointerY = p.Y;
    ScaleStep(cal, 100, drag, 3, 4);
    // The grabbed point is zero degrees from the anchor, which cannot be divided by; a distance of
    // 1e-8 degrees stands in for it, so three pixels give 3e8 pixels per degree.
    EXPECT_DOUBLE_EQ(cal.ScaleX, 3 / 1e-8);
    EXPECT_DOUBLE_EQ(cal.ScaleY, 4 / 1e-8);
    // Even at this scale the anchor must stay on the bottom row: the offsets have to be worked out
    // anew together with the scale.
    EXPECT_NEAR(GeoToPixel(cal, 100, 0, 0).Y, 99, 1e-6);
}

}  // namespace
}  // namespace velomar
