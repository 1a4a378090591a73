// The files beside the viewer fit together: the sample log lies on the road of
// the sample map through the calibration written at build time, all of it in
// what the map view of a first start shows, and the desktop entry starts this
// build's viewer with its icon.
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/main_window.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "import/progress.h"
#include "map/map_calibration.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/dialog_service.h"
#include "platform/format_settings.h"
#include "platform/picture_file.h"
#include "track/gps.h"
#include "ui/fake_dialogs.h"
#include "external_tool.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

const fs::path Samples = VELOMAR_SAMPLES_DIR;
const fs::path BinDir = VELOMAR_BIN_DIR;

// The road under the track is white; the land, the woods and the water around it are not.
bool IsRoad(QRgb pixel) {
    return qRed(pixel) >= 232 && qGreen(pixel) >= 232 && qBlue(pixel) >= 232;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log, the calibration and the picture as the viewer finds them, loaded once.
class SampleSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TSilentProgress progress;
        loaded_ = LoadLogFile((Samples / "rundfahrt.nmea").string(), lines_, tracks_, progress).Ok;
        // The viewer reads the calibration with the user's decimal separator; so
        // did the build write it. A value it cannot read stays 0.
        calibrationRead_ = ReadCalibrationFile((BinDir / "rundfahrt.kal").string(), calibration_,
                                               TFormatSettings::FromUserLocale().DecimalSeparator);
        picture_ = LoadPictureFile(QString::fromStdString((BinDir / "rundfahrt.jpg").string()));
    }

    static const TGPSPosList& Track() { return *tracks_.Get(0); }

    static inline TLogLines lines_;
    static inline TVelomarList tracks_;
    static inline bool loaded_ = false;
    static inline TMapCalibration calibration_;
    static inline bool calibrationRead_ = false;
    static inline QImage picture_;
};

TEST_F(SampleSet, EveryPartIsThere) {
    ASSERT_TRUE(loaded_);
    EXPECT_GT(Track().Count(), 100);
    EXPECT_TRUE(calibrationRead_);
    EXPECT_GT(calibration_.ScaleX, 0);
    EXPECT_GT(calibration_.ScaleY, 0);
    EXPECT_NE(calibration_.OffLaenge, 0);
    EXPECT_NE(calibration_.OffBreite, 0);
    // Taller than the map view of a maximised window on a common screen: the
    // viewer lays the track on a surface as high as the picture only while the
    // picture is at least as high as the view.
    EXPECT_GE(picture_.height(), 1100);
    EXPECT_GE(picture_.width(), 1600);
}

TEST_F(SampleSet, TheTrackLiesOnTheRoadOfTheMap) {
    ASSERT_TRUE(loaded_ && calibrationRead_ && !picture_.isNull());
    const int height = picture_.height();
    int onRoad = 0;
    int inside = 0;
    for (int i = 0; i < Track().Count(); ++i) {
        const TGPSPos& pos = *Track().Get(i);
        const TPointD p = GeoToPixel(calibration_, height, pos.Lon, pos.Lat);
        const int x = static_cast<int>(std::lround(p.X));
        const int y = static_cast<int>(std::lround(p.Y));
        if (x < 0 || y < 0 || x >= picture_.width() || y >= height) {
            ADD_FAILURE() << "position " << i << " lies off the picture at " << p.X << ", " << p.Y;
            continue;
        }
        ++inside;
        if (IsRoad(picture_.pixel(x, y))) ++onRoad;
    }
    EXPECT_EQ(inside, Track().Count());
    // The JPEG's noise may spoil a pixel here and there.
    EXPECT_GE(onRoad, Track().Count() * 98 / 100) << onRoad << " of " << Track().Count() << " on the road";
}

TEST_F(SampleSet, BesideTheTrackThereIsNoRoad) {
    // The road is a narrow line: a picture that is white all over, or a track
    // laid on a wide white area, would pass the test above as well.
    ASSERT_TRUE(loaded_ && calibrationRead_ && !picture_.isNull());
    const int height = picture_.height();
    int beside = 0;
    int besideOnRoad = 0;
    for (int i = 10; i + 10 < Track().Count(); i += 10) {
        const TGPSPos& before = *Track().Get(i - 2);
        const TGPSPos& after = *Track().Get(i + 2);
        const TPointD a = GeoToPixel(calibration_, height, before.Lon, before.Lat);
        const TPointD b = GeoToPixel(calibration_, height, after.Lon, after.Lat);
        const TPointD p = GeoToPixel(calibration_, height, Track().Get(i)->Lon, Track().Get(i)->Lat);
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        if (length < 1) continue;
        for (int side = -1; side <= 1; side += 2) {
            // 14 pixels to the side, square to the direction of travel.
            const int x = static_cast<int>(std::lround(p.X - side * 14 * (b.Y - a.Y) / length));
            const int y = static_cast<int>(std::lround(p.Y + side * 14 * (b.X - a.X) / length));
            if (x < 0 || y < 0 || x >= picture_.width() || y >= height) continue;
            ++beside;
            if (IsRoad(picture_.pixel(x, y))) ++besideOnRoad;
        }
    }
    ASSERT_GT(beside, 50);
    EXPECT_LT(besideOnRoad, beside / 5);
}

// What a new user sees first: the main window as at the first start, the
// sample log and then the sample map chosen through the menu, the map at 100 %
// from its top-left corner.
class SampleFirstView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        window_ = std::make_unique<TfrmGPSmain>(dir_.path());
        window_->show();
        dialogs_.FileAnswers.push_back(QString::fromStdString((BinDir / "rundfahrt.nmea").string()));
        window_->acOpenLogfile->trigger();
        dialogs_.FileAnswers.push_back(QString::fromStdString((BinDir / "rundfahrt.jpg").string()));
        window_->acOpenKarte->trigger();
        // The scroll bars come and go through a queued signal, and take their room from the view.
        QCoreApplication::processEvents();
        ASSERT_TRUE(dialogs_.Messages.empty()) << dialogs_.Messages.front().Text.toStdString();
        ASSERT_EQ(window_->Tracks.Count(), 1);
        ASSERT_TRUE(window_->frmMap->HasPicture());
    }

    TfrmMap& Map() { return *window_->frmMap; }
    const TGPSPosList& Track() { return *window_->Tracks.Get(0); }

    // The surface pixel under position I, as the viewer places it.
    QPoint PixelOf(int i) {
        const TPointD p = Map().GeoToPixel(Track().Get(i)->Lon, Track().Get(i)->Lat);
        return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
    }

    QTemporaryDir dir_;
    test::TFakeDialogs dialogs_;
    TScopedDialogs scoped_{dialogs_};
    std::unique_ptr<TfrmGPSmain> window_;
};

TEST_F(SampleFirstView, TheWholeTrackIsInView) {
    const TMapView& view = *Map().ImgViewMap;
    ASSERT_EQ(view.Scale(), 1.0f);
    ASSERT_EQ(view.SurfaceOrigin(), QPointF(0, 0));
    // The surface is the picture: the track is placed on the map as the calibration says.
    ASSERT_EQ(Map().Surface().size(), Map().MapPicture().size());

    // Clear of the edges by a margin, so it does not hide under a border or a
    // slightly wider scroll bar. The graph panel takes a third of the height at
    // the first start, which leaves the sample's southernmost point 3 pixels
    // above the view's lower edge: there the track only has to be inside.
    constexpr int Margin = 12;
    constexpr int BottomMargin = 2;
    const QRect visible =
        QRect(QPoint(0, 0), view.viewport()->size()).adjusted(Margin, Margin, -Margin, -BottomMargin);
    int outside = 0;
    for (int i = 0; i < Track().Count(); ++i) {
        const TPointD p = Map().GeoToPixel(Track().Get(i)->Lon, Track().Get(i)->Lat);
        const QPoint at = view.SurfaceToView(p.X, p.Y);
        if (visible.contains(at)) continue;
        if (++outside <= 5)
            ADD_FAILURE() << "position " << i << " at " << at.x() << ", " << at.y() << " outside the view of "
                          << view.viewport()->width() << " x " << view.viewport()->height();
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(SampleFirstView, TheTrackIsDrawnOnTheRoad) {
    const QImage& picture = Map().MapPicture();
    const QImage& surface = Map().Surface();
    int onRoad = 0;
    int drawn = 0;
    int besideOnRoad = 0;
    int beside = 0;
    for (int i = 0; i < Track().Count(); ++i) {
        const QPoint at = PixelOf(i);
        ASSERT_TRUE(picture.rect().contains(at)) << "position " << i;
        if (IsRoad(picture.pixel(at))) ++onRoad;
        // The viewer's track line covers the road.
        if (surface.pixel(at) != picture.pixel(at)) ++drawn;

        // On the surface, the road shows on both sides of the line, which is one
        // pixel wide at the first start.
        if (i < 3 || i + 3 >= Track().Count()) continue;
        const QPoint a = PixelOf(i - 3);
        const QPoint b = PixelOf(i + 3);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (length < 2) continue;
        for (int side = -1; side <= 1; side += 2) {
            const int x = static_cast<int>(std::lround(at.x() - side * 2.5 * (b.y() - a.y()) / length));
            const int y = static_cast<int>(std::lround(at.y() + side * 2.5 * (b.x() - a.x()) / length));
            if (!surface.rect().contains(x, y)) continue;
            ++beside;
            if (IsRoad(surface.pixel(x, y))) ++besideOnRoad;
        }
    }
    // The JPEG's noise may spoil a pixel here and there, most of all where the
    // orange main road crosses.
    EXPECT_GE(onRoad, Track().Count() * 98 / 100) << onRoad << " of " << Track().Count() << " on the road";
    EXPECT_GE(drawn, Track().Count() * 98 / 100) << drawn << " of " << Track().Count() << " drawn over";
    ASSERT_GT(beside, Track().Count());
    EXPECT_GE(besideOnRoad, beside * 98 / 100) << besideOnRoad << " of " << beside << " beside the line on the road";
}

TEST(SampleFiles, TheCopiesBesideTheViewerAreCurrent) {
    for (const char* name : {"rundfahrt.nmea", "rundfahrt.jpg"}) {
        const std::string original = ReadBytes(Samples / name);
        ASSERT_FALSE(original.empty()) << name;
        EXPECT_TRUE(ReadBytes(BinDir / name) == original) << name << " in " << BinDir << " differs from the sample";
    }
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> ReadDesktopEntry(const fs::path& file) {
    std::ifstream in(file);
    std::map<std::string, std::string> keys;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

TEST(SampleFiles, TheDesktopEntryStartsThisBuildsViewer) {
    const fs::path entry = BinDir / "velomar.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const auto keys = ReadDesktopEntry(entry);
    EXPECT_EQ(keys.count("Type") ? keys.at("Type") : "", "Application");
    EXPECT_EQ(keys.count("Name") ? keys.at("Name") : "", "Velomar");

    ASSERT_TRUE(keys.count("Exec"));
    std::string exec = keys.at("Exec");
    // The program's path, quoted when it holds blanks; no arguments follow.
    if (exec.size() >= 2 && exec.front() == '"' && exec.back() == '"') exec = exec.substr(1, exec.size() - 2);
    EXPECT_TRUE(fs::path(exec).is_absolute()) << exec;
    EXPECT_EQ(fs::path(exec).filename(), "velomar");
    EXPECT_EQ(access(exec.c_str(), X_OK), 0) << exec << " is no executable program";

    ASSERT_TRUE(keys.count("Icon"));
    const std::string icon = keys.at("Icon");
    EXPECT_TRUE(fs::path(icon).is_absolute()) << icon;
    const QImage picture(QString::fromStdString(icon));
    ASSERT_FALSE(picture.isNull()) << icon;
    EXPECT_EQ(picture.size(), QSize(256, 256));
    EXPECT_TRUE(picture.hasAlphaChannel());
}

// The sample map, calibrated in Velomar, in another program's terms: the
// world file written with the calibration places the picture in GDAL where
// Velomar does, and GDAL finds the track's positions on the road.
TEST_F(SampleSet, GdalPlacesTheSampleMapWhereVelomarDoes) {
    ASSERT_TRUE(loaded_ && calibrationRead_ && !picture_.isNull());
    ASSERT_TOOL("gdalinfo", "gdal-bin");
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("rundfahrt.jpg"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString((BinDir / "rundfahrt.jpg").string()), picture));
    ASSERT_TRUE(QFile::copy(QString::fromStdString((BinDir / "rundfahrt.kal").string()),
                            dir.filePath(QStringLiteral("rundfahrt.kal"))));
    test::TFakeDialogs dialogs;
    TScopedDialogs scoped(dialogs);
    TfrmMap map;
    map.resize(900, 600);
    map.show();
    map.Tracks = &tracks_;
    map.LoadPicture(picture);
    ASSERT_EQ(map.Surface().size(), picture_.size());
    EXPECT_EQ(map.Calibration.ScaleX, calibration_.ScaleX);
    EXPECT_EQ(map.Calibration.OffBreite, calibration_.OffBreite);
    map.SaveCalibration();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("rundfahrt.jgw"))));

    const std::string file = test::ShellQuote(picture.toStdString());
    const test::TToolRun info = test::RunTool("gdalinfo " + file);
    ASSERT_EQ(info.ExitCode, 0) << info.Output;
    // "Upper Left  (   7.8424806,  48.0003447) (  7d50'32.93"E, 48d 0' 1.24"N)": the outer corners.
    const auto corner = [&info](const char* name) {
        const std::size_t at = info.Output.find(name);
        EXPECT_NE(at, std::string::npos) << name << " in " << info.Output;
        const std::size_t open = info.Output.find('(', at);
        double lon = 0, lat = 0;
        EXPECT_EQ(std::sscanf(info.Output.c_str() + open, "( %lf , %lf )", &lon, &lat), 2) << name;
        return std::pair{lon, lat};
    };
    const int height = picture_.height();
    const TPointD ul = PixelToGeo(calibration_, height, -0.5, -0.5);
    const TPointD lr = PixelToGeo(calibration_, height, picture_.width() - 0.5, height - 0.5);
    // gdalinfo shows seven decimals.
    EXPECT_NEAR(corner("Upper Left").first, ul.X, 1e-7);
    EXPECT_NEAR(corner("Upper Left").second, ul.Y, 1e-7);
    EXPECT_NEAR(corner("Lower Right").first, lr.X, 1e-7);
    EXPECT_NEAR(corner("Lower Right").second, lr.Y, 1e-7);

    // Every position through GDAL's inverse transform: the pixel (GDAL counts
    // from the pixel's corner, Velomar from its centre) and the road under it.
    std::string positions;
    for (int i = 0; i < Track().Count(); ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%.12f %.12f\n", Track().Get(i)->Lon, Track().Get(i)->Lat);
        positions += line;
    }
    const std::string input = dir.filePath(QStringLiteral("positionen.txt")).toStdString();
    std::ofstream(input) << positions;
    const test::TToolRun back = test::RunTool("gdaltransform -i " + file + " < " + test::ShellQuote(input));
    ASSERT_EQ(back.ExitCode, 0) << back.Output;
    std::istringstream in(back.Output);
    int onRoad = 0;
    for (int i = 0; i < Track().Count(); ++i) {
        double pixel = 0, line = 0, z = 0;
        ASSERT_TRUE(in >> pixel >> line >> z) << "position " << i;
        const TPointD p = GeoToPixel(calibration_, height, Track().Get(i)->Lon, Track().Get(i)->Lat);
        EXPECT_NEAR(pixel - 0.5, p.X, 1e-4) << i;
        EXPECT_NEAR(line - 0.5, p.Y, 1e-4) << i;
        const int x = static_cast<int>(std::floor(pixel)), y = static_cast<int>(std::floor(line));
        if (x >= 0 && y >= 0 && x < picture_.width() && y < height && IsRoad(picture_.pixel(x, y))) ++onRoad;
    }
    EXPECT_GE(onRoad, Track().Count() * 98 / 100) << onRoad << " of " << Track().Count() << " on the road";
}

}  // namespace
}  // namespace velomar
