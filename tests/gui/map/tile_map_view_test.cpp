// The tile map view: a tile map made by GDAL from the sample map shows at a
// known position the colour the picture has there, at the level of its
// tiles, between levels and beyond the highest; the track over the tiles;
// the wheel, the drag, the fit and the scale bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "external_tool.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/tile_map_view.h"
#include "tiles/mbtiles_source.h"
#include "tiles/tile_loader.h"

namespace velomar {
namespace {

// The sample map's calibration (rundfahrt.kal, which the build writes):
// longitude of column 0, latitude of the bottom row 1099, pixels per degree.
constexpr double kOffLaenge = 7.7196, kOffBreite = 47.7399, kScaleX = 2813, kScaleY = 4200;
constexpr int kPictureHeight = 1100;

struct TPlace {
    const char* What;
    int Column, Row;  // of the picture
    double Lon() const { return kOffLaenge + Column / kScaleX; }
    double Lat() const { return kOffBreite + (kPictureHeight - 1 - Row) / kScaleY; }
};
// Places inside areas of one colour, at least 5 pixels from their edges.
const TPlace kPlaces[] = {
    {"the lake Krebsweiher", 800, 214},
    {"the forest in the middle", 880, 520},
    {"the forest Hochwald", 1240, 304},
    {"the meadow south of it", 900, 600},
};

class TileMapView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const std::string dir = dir_->path().toStdString();
        // The world file of the picture by hand: pixel sizes, then the centre of the top-left pixel.
        std::ostringstream world;
        world.precision(17);
        world << 1 / kScaleX << "\n0\n0\n" << -1 / kScaleY << "\n"
              << kOffLaenge << "\n" << kOffBreite + (kPictureHeight - 1) / kScaleY << "\n";
        QFile::copy(QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.jpg"), dir_->filePath(QStringLiteral("r.jpg")));
        QFile jgw(dir_->filePath(QStringLiteral("r.jgw")));
        jgw.open(QIODevice::WriteOnly);
        jgw.write(QByteArray::fromStdString(world.str()));
        jgw.close();
        made_ = test::RunTool("cd " + test::ShellQuote(dir) +
                              " && gdal_translate -q -of MBTILES -a_srs EPSG:4326 r.jpg r.mbtiles && gdaladdo -q "
                              "r.mbtiles 2 4 8")
                    .ExitCode == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TOOL("gdal_translate", "gdal-bin");
        ASSERT_TRUE(made_) << "gdal_translate could not make the tile map";
    }
    static QString MbTiles() { return dir_->filePath(QStringLiteral("r.mbtiles")); }

    // The picture's colour at a position, as GDAL reads it.
    static QColor PictureColour(double lon, double lat) {
        std::ostringstream command;
        command.precision(17);
        command << "gdallocationinfo -valonly -geoloc " << test::ShellQuote(dir_->filePath("r.jpg").toStdString())
                << " " << lon << " " << lat;
        std::istringstream values(test::RunTool(command.str()).Output);
        int r = -1, g = -1, b = -1;
        values >> r >> g >> b;
        return QColor(r, g, b);
    }

    // The view painted with its tiles there, at zoom Zoom with Lon, Lat in its middle.
    static QImage Painted(TTileMapView& view, double zoom, double lon, double lat) {
        const double world = WorldPixels(zoom);
        const TWorldPoint p = LonLatToWorld(lon, lat);
        view.SetView(zoom, {p.X - view.width() / 2.0 / world, p.Y - view.height() / 2.0 / world});
        QImage image(view.size(), QImage::Format_ARGB32);
        view.Render(image, view.Zoom(), view.TopLeft(), true);
        EXPECT_TRUE(view.Loader()->WaitIdle(10000));
        view.Render(image, view.Zoom(), view.TopLeft(), false);
        return image;
    }

    static QTemporaryDir* dir_;
    static bool made_;
};

QTemporaryDir* TileMapView::dir_ = nullptr;
bool TileMapView::made_ = false;

::testing::AssertionResult Near(QColor got, QColor want, int tolerance) {
    const int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                            std::abs(got.blue() - want.blue())});
    if (want.red() >= 0 && d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.red() << "," << got.green() << "," << got.blue()
                                         << ", the picture has " << want.red() << "," << want.green() << ","
                                         << want.blue();
}

TEST_F(TileMapView, ShowsThePicturesColourAtKnownPlaces) {
    TTileMapView view;
    view.resize(300, 200);
    view.SetSource(std::make_shared<TMbTilesSource>(MbTiles()));
    ASSERT_EQ(view.Loader()->Source().Info().MaxZoom, 12);
    // The tiles' own level, one scaled between two levels, and one magnified past the highest.
    for (double zoom : {12.0, 11.6, 14.0}) {
        for (const TPlace& place : kPlaces) {
            const QImage image = Painted(view, zoom, place.Lon(), place.Lat());
            const QPointF at = view.ToView(place.Lon(), place.Lat());
            const QColor got = image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
            // JPEG, resampled into tiles of PNG and scaled again: a little off.
            EXPECT_TRUE(Near(got, PictureColour(place.Lon(), place.Lat()), 20)) << place.What << " at zoom " << zoom;
        }
    }
    // Outside the map's tiles the view is grey.
    const QImage far = Painted(view, 12, 0, 0);
    EXPECT_EQ(far.pixel(150, 100), TTileMapView::kMissingTile);
}

TEST_F(TileMapView, TheTrackIsDrawnOverTheTilesAtItsPositions) {
    TTileMapView view;
    view.resize(300, 200);
    view.SetSource(std::make_shared<TMbTilesSource>(MbTiles()));
    const TPlace& lake = kPlaces[0];
    // A red track westward through the lake, 3 pixels wide.
    TTrackDrawing track;
    const TMercatorProjection projection(TTileMapView::kTrackWorld);
    for (double dLon : {-0.004, 0.004}) {
        const TPointD p = projection.Project(lake.Lon() + dLon, lake.Lat());
        track.Points.push_back({p.X, p.Y, 0xFFFF0000u});
    }
    track.Starts = {0};
    view.SetTrack(track);
    view.SetPenWidth(3);
    const QImage image = Painted(view, 13, lake.Lon(), lake.Lat());
    const QPointF at = view.ToView(lake.Lon(), lake.Lat());
    const int x = int(std::floor(at.x())), y = int(std::floor(at.y()));
    EXPECT_EQ(image.pixel(x, y), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(x + 20, y), 0xFFFF0000u);
    // Five pixels off the line the lake shows.
    EXPECT_TRUE(Near(image.pixelColor(x, y + 5), PictureColour(lake.Lon(), lake.Lat()), 20));
}

TEST_F(TileMapView, WheelZoomsAboutTheMouseDragPansAndFitShowsTheTrack) {
    TTileMapView view;
    view.resize(400, 300);
    view.SetSource(std::make_shared<TMbTilesSource>(MbTiles()));
    view.SetView(11, LonLatToWorld(7.8, 48.0));
    const QPointF mouse(120, 80);
    const TWorldPoint before = view.ToWorld(mouse);
    QWheelEvent wheel(mouse, view.mapToGlobal(mouse), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.Zoom(), 12);  // two notches, half a level each
    const TWorldPoint after = view.ToWorld(mouse);
    EXPECT_NEAR(after.X, before.X, 1e-12);
    EXPECT_NEAR(after.Y, before.Y, 1e-12);
    // A drag by (30, -10) moves the map with the pointer.
    const TWorldPoint grabbed = view.ToWorld(QPointF(200, 150));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&view, QPoint(230, 140));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(230, 140));
    const TWorldPoint moved = view.ToWorld(QPointF(230, 140));
    EXPECT_NEAR(moved.X, grabbed.X, 1e-12);
    EXPECT_NEAR(moved.Y, grabbed.Y, 1e-12);
    // Zoom is held within the source's levels (two below its lowest) and the view's highest.
    view.ZoomAbout(40, mouse);
    EXPECT_EQ(view.Zoom(), TTileMapView::kMaxViewZoom);
    view.ZoomAbout(0, mouse);
    EXPECT_EQ(view.Zoom(), 7);

    // The fit: both ends of a track inside the view, the longer side filling 90 % of it.
    TTrackDrawing track;
    const TMercatorProjection projection(TTileMapView::kTrackWorld);
    for (const TPlace& place : {kPlaces[0], kPlaces[3]}) {
        const TPointD p = projection.Project(place.Lon(), place.Lat());
        track.Points.push_back({p.X, p.Y, 0xFF000000u});
    }
    track.Starts = {0};
    view.SetTrack(track);
    view.Fit();
    const QPointF a = view.ToView(kPlaces[0].Lon(), kPlaces[0].Lat());
    const QPointF b = view.ToView(kPlaces[3].Lon(), kPlaces[3].Lat());
    for (const QPointF& p : {a, b}) EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(p)) << p.x() << ", " << p.y();
    EXPECT_NEAR(std::max(std::abs(a.x() - b.x()) / 400, std::abs(a.y() - b.y()) / 300), 0.9, 1e-9);
    EXPECT_NEAR((a.x() + b.x()) / 2, 200, 1e-6);
}

TEST_F(TileMapView, OnTheScreenTheMarkerMovesOverTheTilesAsTheyArrive) {
    TTileMapView view;
    view.resize(300, 200);
    view.SetSource(std::make_shared<TMbTilesSource>(MbTiles()));
    QImage hand(4, 4, QImage::Format_ARGB32);
    hand.fill(0xFFFF00FFu);
    view.SetMarkerPicture(hand);
    const TPlace& forest = kPlaces[2];
    const TPlace& meadow = kPlaces[3];
    const double world = WorldPixels(12);
    const TWorldPoint p = LonLatToWorld(forest.Lon(), forest.Lat());
    view.SetView(12, {p.X - 150 / world, p.Y - 100 / world});
    view.show();
    view.SetMarker(forest.Lon(), forest.Lat());
    // The first paint asks for the tiles; they come on their threads and are painted on arrival.
    view.grab();
    ASSERT_TRUE(view.Loader()->WaitIdle(10000));
    QCoreApplication::processEvents();
    const QPointF at = view.ToView(forest.Lon(), forest.Lat());
    const QPoint place(int(std::floor(at.x())), int(std::floor(at.y())));
    QImage screen = view.grab().toImage();
    EXPECT_EQ(screen.pixel(place + QPoint(1, 1)), 0xFFFF00FFu);
    EXPECT_TRUE(Near(screen.pixelColor(place + QPoint(12, 0)), PictureColour(forest.Lon(), forest.Lat()), 20));
    // Moved: where it was, the forest again.
    view.SetMarker(meadow.Lon(), meadow.Lat());
    screen = view.grab().toImage();
    EXPECT_TRUE(Near(screen.pixelColor(place + QPoint(1, 1)), PictureColour(forest.Lon(), forest.Lat()), 20));
}

TEST(TileScaleBar, RoundLengthsThatFit) {
    const struct {
        double MetresPerPixel;
        double Metres;
        int Pixels;
        const char* Text;
    } cases[] = {
        {10, 1000, 100, "1 km"}, {23, 2000, 87, "2 km"}, {0.5, 50, 100, "50 m"},
        {3, 200, 67, "200 m"},   {400, 20000, 50, "20 km"}, {0.01, 1, 100, "1 m"},
    };
    for (const auto& c : cases) {
        const TScaleBar bar = ScaleBarFor(c.MetresPerPixel, 120);
        EXPECT_EQ(bar.Metres, c.Metres) << c.MetresPerPixel;
        EXPECT_EQ(bar.Pixels, c.Pixels) << c.MetresPerPixel;
        EXPECT_EQ(bar.Text, QString::fromLatin1(c.Text)) << c.MetresPerPixel;
    }
    EXPECT_EQ(ScaleBarFor(0, 120).Pixels, 0);
}

TEST_F(TileMapView, TheMapWindowSwitchesBetweenPictureAndTiles) {
    TfrmMap map;
    map.show();
    EXPECT_FALSE(map.HasTiles());
    EXPECT_TRUE(map.ImgViewMap->isVisible());
    EXPECT_FALSE(map.TileViewMap->isVisible());
    map.SetTileSource(std::make_shared<TMbTilesSource>(MbTiles()));
    EXPECT_TRUE(map.HasTiles());
    EXPECT_FALSE(map.ImgViewMap->isVisible());
    EXPECT_TRUE(map.TileViewMap->isVisible());
    EXPECT_EQ(map.TileViewMap->geometry(), map.ImgViewMap->geometry());
    EXPECT_FALSE(map.Panel4->isEnabled());  // the zoom slider is the picture's
    // The brightness slider darkens the tiles as it darkens a picture: at its
    // lowest the overlay is black at strength 255 - 0 (BrightnessFor), all but black.
    TTileMapView& view = *map.TileViewMap;
    const TPlace& meadow = kPlaces[3];
    const QColor bright = Painted(view, 12, meadow.Lon(), meadow.Lat()).pixelColor(view.width() / 2, view.height() / 2);
    map.GaugeBarDunkeln->setValue(0);
    const QColor dark = Painted(view, 12, meadow.Lon(), meadow.Lat()).pixelColor(view.width() / 2, view.height() / 2);
    EXPECT_GT(bright.lightness(), 200);
    EXPECT_LT(dark.lightness(), 10);
    map.SetTileSource(nullptr);
    EXPECT_FALSE(map.HasTiles());
    EXPECT_TRUE(map.ImgViewMap->isVisible());
    EXPECT_TRUE(map.Panel4->isEnabled());
}

// The saved picture with its world file and .prj: GDAL takes it for EPSG:3857
// and finds at a known place the picture's colour there.
TEST_F(TileMapView, TheSavedTrackPictureIsPlacedByGdal) {
    TVelomarList tracks;
    TGPSPosList& track = *tracks.AddTrack();
    for (const TPlace& place : {kPlaces[0], kPlaces[2], kPlaces[3]}) {
        TGPSPos pos;
        pos.Lon = place.Lon();
        pos.Lat = place.Lat();
        pos.Quality = 1;
        track.Add(std::move(pos));
    }
    TfrmMap map;
    map.resize(500, 400);
    map.show();
    map.Tracks = &tracks;
    map.Rebuild();
    map.SetTileSource(std::make_shared<TMbTilesSource>(MbTiles()));
    // The view far from the track, its tiles arriving and repainted while the picture is saved.
    map.TileViewMap->SetView(12, LonLatToWorld(kPlaces[0].Lon() + 0.2, kPlaces[0].Lat()));
    QTemporaryDir out;
    for (const char* name : {"track.png", "track.bmp"}) {
        const QString file = out.filePath(QLatin1String(name));
        map.SaveTileTrackPicture(file);
        const std::string quoted = test::ShellQuote(file.toStdString());
        const test::TToolRun info = test::RunTool("gdalinfo " + quoted);
        EXPECT_NE(info.Output.find("Pseudo-Mercator"), std::string::npos) << info.Output;
        // The forest in the middle, away from the track: where GDAL puts it, the picture's colour.
        const TPlace& meadow = kPlaces[1];
        std::ostringstream command;
        command.precision(17);
        command << "gdallocationinfo -wgs84 -xml " << quoted << " " << meadow.Lon() << " " << meadow.Lat();
        const std::string xml = test::RunTool(command.str()).Output;
        const auto at = [&xml](const char* key) {
            const std::size_t p = xml.find(key);
            return p == std::string::npos ? -1 : std::atoi(xml.c_str() + p + std::strlen(key));
        };
        const int column = at("pixel=\""), row = at("line=\"");
        const QImage saved(file);
        ASSERT_TRUE(saved.valid(column, row)) << xml;
        EXPECT_TRUE(Near(saved.pixelColor(column, row), PictureColour(meadow.Lon(), meadow.Lat()), 20)) << name;
        EXPECT_LE(std::max(saved.width(), saved.height()), TfrmMap::kMaxTilePictureSide);
    }
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("track.pgw"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("track.bpw"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("track.prj"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("track.png.aux.xml"))));
}

}  // namespace
}  // namespace velomar
