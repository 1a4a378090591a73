// The map window's editing of the calibration: drags that move the view or,
// in the calibration's mode, the track; undo, redo and reset; what the map
// says about the track's place; the true shape and the scale bar without a picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/bmp_writer.h"
#include "platform/format_settings.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

constexpr TColor32 kTrackColour = 0xFFC00000u;
constexpr TColor32 kWhite = 0xFFFFFFFFu;
constexpr double kPi = 3.14159265358979323846;
const QString kFitted = QStringLiteral("Karte ohne Kalibrierung: Track eingepasst, nicht verortet");
const QString kBeside = QStringLiteral("Track au\u00dferhalb der Karte");

class TOneColour : public IColourChoice {
public:
    TValueKind SelectedKind() const override { return vk::SingleColour; }
    TColor32 ColMin() const override { return 0xFF0000FFu; }
    TColor32 ColMid() const override { return 0xFF00FF00u; }
    TColor32 ColMax() const override { return 0xFFFF0000u; }
    TColor32 ColSingle() const override { return kTrackColour; }
};

bool Same(const TMapCalibration& a, const TMapCalibration& b) {
    return a.OffLaenge == b.OffLaenge && a.OffBreite == b.OffBreite && a.ScaleX == b.ScaleX && a.ScaleY == b.ScaleY;
}

class MapCalibrationEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        map.resize(600, 400);
        map.show();
        map.ColourWindow = &colours;
        map.Tracks = &tracks;
    }

    // A track through the corners (longitude, latitude) given, loaded as a log is.
    void LoadTrack(const std::vector<std::pair<double, double>>& corners) {
        tracks.Clear();
        TGPSPosList& track = *tracks.AddTrack();
        for (const auto& [lon, lat] : corners) {
            TGPSPos pos;
            pos.Lon = lon;
            pos.Lat = lat;
            pos.Quality = 1;
            track.Add(std::move(pos));
        }
        map.Rebuild();
        map.Redraw();
    }
    // The box from 8.0/48.0 to 8.1/48.05 and its middle.
    void LoadBox() { LoadTrack({{8.0, 48.0}, {8.1, 48.0}, {8.1, 48.05}, {8.0, 48.05}, {8.05, 48.025}}); }

    // A picture with a calibration file beside it, when Kal is given.
    QString Picture(const QString& name, int w, int h, const QByteArray& kal = {}) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(0xFF808080u);
        const QString file = dir.filePath(name + QStringLiteral(".bmp"));
        SaveBitmap32(picture, file);
        if (!kal.isEmpty()) {
            QFile f(dir.filePath(name + QStringLiteral(".kal")));
            f.open(QIODevice::WriteOnly);
            f.write(kal);
        }
        return file;
    }

    // A left drag over the view from view point From by Moved.
    void DragView(QPoint from, QPoint moved) {
        QWidget* viewport = map.ImgViewMap->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        const QPointF to(from + moved);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + moved);
    }
    // One calibration drag in surface pixels.
    void DragTrack(int dx, int dy) {
        map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 100, 100, false);
        map.ImgViewMapMouseMove(100 + dx, 100 + dy, false);
        map.ImgViewMapMouseUp();
    }
    QPoint Scroll() const {
        return {map.ImgViewMap->horizontalScrollBar()->value(), map.ImgViewMap->verticalScrollBar()->value()};
    }

    TFakeDialogs dialogs;
    TScopedDialogs scopedDialogs{dialogs};
    TScopedFormatSettings german{TFormatSettings::German()};
    QTemporaryDir dir;
    TVelomarList tracks;
    TOneColour colours;
    TfrmMap map;
};

TEST_F(MapCalibrationEdit, ADragMovesTheViewAndOnlyInTheModeTheTrack) {
    map.LoadPicture(Picture(QStringLiteral("karte"), 2000, 1500));
    LoadBox();
    EXPECT_FALSE(map.EditingCalibration());
    EXPECT_FALSE(map.tbEditCalibration->isChecked());
    TMapView& view = *map.ImgViewMap;
    view.horizontalScrollBar()->setValue(300);
    view.verticalScrollBar()->setValue(200);
    const TMapCalibration loaded = map.Calibration;
    const QPoint start(200, 150);
    const QPoint grabbed = view.ViewToSurface(start);

    // Without the mode: the picture and the track move together, the grabbed point stays under the pointer.
    DragView(start, QPoint(-40, -30));
    EXPECT_EQ(Scroll(), QPoint(340, 230));
    EXPECT_EQ(view.ViewToSurface(start + QPoint(-40, -30)), grabbed);
    EXPECT_TRUE(Same(map.Calibration, loaded));
    EXPECT_FALSE(map.CalibrationChanged);
    EXPECT_FALSE(map.CanUndoCalibration());
    // Nor do the double click and the right drag touch the calibration.
    map.ImgViewMapMouseMove(150, 120, false);
    map.ImgViewMapDblClick();
    EXPECT_EQ(map.AnchorLon, 0);
    map.ImgViewMapMouseDown(Qt::RightButton, Qt::RightButton, 150, 120, false);
    EXPECT_FALSE(map.Scaling);
    map.ImgViewMapMouseMove(180, 150, false);
    map.ImgViewMapMouseUp();
    EXPECT_TRUE(Same(map.Calibration, loaded));

    // In the mode (the button beside the zoom slider): the track moves, the view stays.
    QSignalSpy told(&map, &TfrmMap::CalibrationStateChanged);
    map.tbEditCalibration->click();
    EXPECT_TRUE(map.EditingCalibration());
    EXPECT_EQ(told.count(), 1);
    DragView(start, QPoint(-40, -30));
    EXPECT_EQ(Scroll(), QPoint(340, 230));
    EXPECT_NEAR(map.Calibration.OffLaenge, loaded.OffLaenge + 40 / loaded.ScaleX, 1e-12);
    EXPECT_NEAR(map.Calibration.OffBreite, loaded.OffBreite - 30 / loaded.ScaleY, 1e-12);
    EXPECT_TRUE(map.CalibrationChanged);
    EXPECT_TRUE(map.CanUndoCalibration());
    // And off again: the view moves once more.
    map.SetEditCalibration(false);
    EXPECT_FALSE(map.tbEditCalibration->isChecked());
    DragView(start, QPoint(10, 0));
    EXPECT_EQ(Scroll(), QPoint(330, 230));
}

TEST_F(MapCalibrationEdit, UndoRedoAndResetStepThroughTheDrags) {
    map.LoadPicture(Picture(QStringLiteral("karte"), 900, 700, "[Kalibrierung]\r\nOffLaenge=7,99\r\nOffBreite=47,99\r\n"
                                                               "ScaleX=5000\r\nScaleY=7000\r\n"));
    LoadBox();
    ASSERT_TRUE(map.PictureCalibrated);
    map.SetEditCalibration(true);
    const TMapCalibration loaded = map.Calibration;
    DragTrack(10, 0);
    const TMapCalibration first = map.Calibration;
    DragTrack(0, 20);
    const TMapCalibration second = map.Calibration;
    ASSERT_FALSE(Same(first, loaded));
    ASSERT_FALSE(Same(second, first));

    struct Case {
        const char* Do;
        const TMapCalibration* Then;
        bool CanUndo, CanRedo, Changed, AtLoaded;
    };
    TMapCalibration third;
    const Case cases[] = {
        {"undo", &first, true, true, true, false},
        {"undo", &loaded, false, true, false, true},  // the loaded calibration: nothing unsaved
        {"undo", &loaded, false, true, false, true},  // nothing before it
        {"redo", &first, true, true, true, false},
        {"redo", &second, true, false, true, false},
        {"redo", &second, true, false, true, false},
        {"reset", &loaded, true, false, false, true},  // at once, as a step of its own
        {"undo", &second, true, true, true, false},
        {"drag", &third, true, false, true, false},  // what was undone is gone
        {"save", &third, true, false, false, false},
        {"undo", &second, true, true, true, false},  // no longer what the file holds
        {"redo", &third, true, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.Do;
        if (what == "undo") map.UndoCalibration();
        if (what == "redo") map.RedoCalibration();
        if (what == "reset") map.ResetCalibration();
        if (what == "save") map.SaveCalibration();
        if (what == "drag") {
            DragTrack(-5, 5);
            third = map.Calibration;
        }
        EXPECT_TRUE(Same(map.Calibration, *c.Then)) << what;
        EXPECT_EQ(map.CanUndoCalibration(), c.CanUndo) << what;
        EXPECT_EQ(map.CanRedoCalibration(), c.CanRedo) << what;
        EXPECT_EQ(map.CalibrationChanged, c.Changed) << what;
        EXPECT_EQ(map.CalibrationIsLoaded(), c.AtLoaded) << what;
        EXPECT_TRUE(map.PictureCalibrated) << what;
    }
    // The track is drawn where the calibration now puts it.
    const TPointD p = map.GeoToPixel(8.05, 48.0);
    EXPECT_EQ(map.Surface().pixel(std::lround(p.X), std::lround(p.Y)), kTrackColour);
    // Back at what the file holds, closing asks nothing; after one more step it asks.
    dialogs.Messages.clear();
    EXPECT_TRUE(map.QueryClose());
    EXPECT_TRUE(dialogs.Messages.empty());
    map.UndoCalibration();
    dialogs.MessageAnswers = {TModalResult::Cancel};
    EXPECT_FALSE(map.QueryClose());
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    // A new log starts anew from the file's calibration.
    LoadBox();
    EXPECT_FALSE(map.CanUndoCalibration());
    EXPECT_FALSE(map.CanRedoCalibration());
    EXPECT_FALSE(map.CalibrationChanged);
}

TEST_F(MapCalibrationEdit, APictureWithoutCalibrationSaysTheTrackWasOnlyFitted) {
    QSignalSpy status(&map, &TfrmMap::StatusTextChanged);
    map.LoadPicture(Picture(QStringLiteral("plan"), 900, 700));
    EXPECT_EQ(map.StatusText(), QString());  // no track yet
    LoadBox();
    EXPECT_EQ(map.StatusText(), kFitted);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), kFitted);
    EXPECT_FALSE(map.NoticeVisible());
    // The track still fills the picture, as the stretched fit always did.
    EXPECT_NEAR(map.GeoToPixel(8.1, 48.05).X, 899, 1e-6);
    EXPECT_NEAR(map.GeoToPixel(8.1, 48.05).Y, 0, 1e-6);
    // Placed by hand, it is no longer only fitted; undone, it is again.
    map.SetEditCalibration(true);
    DragTrack(5, 5);
    EXPECT_EQ(map.StatusText(), QString());
    map.UndoCalibration();
    EXPECT_FALSE(map.PictureCalibrated);
    EXPECT_EQ(map.StatusText(), kFitted);
    // A drag that comes back to where it began is no step.
    map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 100, 100, false);
    map.ImgViewMapMouseMove(110, 100, false);
    map.ImgViewMapMouseMove(100, 100, false);
    map.ImgViewMapMouseUp();
    EXPECT_FALSE(map.CanUndoCalibration());
    EXPECT_FALSE(map.PictureCalibrated);
    EXPECT_EQ(map.StatusText(), kFitted);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MapCalibrationEdit, ATrackBesideThePictureIsToldAndOfferedWithoutThePicture) {
    // The picture covers 8 .. 9.2 east and 48 .. 48.9 north.
    const QString picture = Picture(QStringLiteral("schwarzwald"), 1200, 900,
                                    "[Kalibrierung]\r\nOffLaenge=8\r\nOffBreite=48\r\nScaleX=1000\r\nScaleY=1000\r\n");
    map.LoadPicture(picture);
    // A log from California: beside the picture.
    const std::vector<std::pair<double, double>> california = {{-122.5, 37.7}, {-122.3, 37.8}};
    LoadTrack(california);
    EXPECT_EQ(map.StatusText(), kBeside);
    ASSERT_TRUE(map.NoticeVisible());
    EXPECT_EQ(map.labNotice->text(),
              QStringLiteral("Der Track liegt ganz au\u00dferhalb der Karte \u201eschwarzwald.bmp\u201c."));
    EXPECT_EQ(map.pbWithoutPicture->text(), QStringLiteral("Ohne Karte anzeigen"));
    // Over the top of the view, which keeps its size, beside the vertical scroll bar.
    const QRect viewport(map.ImgViewMap->viewport()->mapTo(&map, QPoint(0, 0)), map.ImgViewMap->viewport()->size());
    const int bar = map.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, map.ImgViewMap);
    EXPECT_EQ(map.panNotice->geometry().topLeft(), viewport.topLeft());
    EXPECT_EQ(map.panNotice->geometry().right(), map.ImgViewMap->geometry().right() - map.ImgViewMap->frameWidth() - bar);
    EXPECT_LT(map.panNotice->height(), viewport.height() / 4);
    // Closed, it stays closed for this log; the status still says it.
    map.tbCloseNotice->click();
    EXPECT_FALSE(map.NoticeVisible());
    map.Redraw();
    EXPECT_FALSE(map.NoticeVisible());
    EXPECT_EQ(map.StatusText(), kBeside);
    // The next log beside the picture is offered again.
    LoadTrack(california);
    EXPECT_TRUE(map.NoticeVisible());

    // "Ohne Karte anzeigen": the picture goes, the track is shown in its true shape.
    map.pbWithoutPicture->click();
    EXPECT_FALSE(map.HasPicture());
    EXPECT_FALSE(map.NoticeVisible());
    EXPECT_EQ(map.StatusText(), QString());
    const TPointD lowerLeft = map.GeoToPixel(-122.5, 37.7);
    const TPointD upperRight = map.GeoToPixel(-122.3, 37.8);
    // 0.2 * 111319.54 m * cos 37.75 to 0.1 * 111120 m.
    EXPECT_NEAR((upperRight.X - lowerLeft.X) / (lowerLeft.Y - upperRight.Y), 1.58422, 1e-5);
    EXPECT_FALSE(map.ImgViewMap->ScaleBarRect().isEmpty());
    EXPECT_TRUE(dialogs.Messages.empty());

    // A log on the picture: nothing to say.
    map.LoadPicture(picture);
    LoadBox();
    EXPECT_EQ(map.StatusText(), QString());
    EXPECT_FALSE(map.NoticeVisible());
    EXPECT_TRUE(map.ImgViewMap->ScaleBarRect().isEmpty());
    // Moved off the picture in the mode, the status says so, and no notice pops up during the drags.
    map.SetEditCalibration(true);
    DragTrack(2000, 0);
    EXPECT_EQ(map.StatusText(), kBeside);
    EXPECT_FALSE(map.NoticeVisible());
    map.UndoCalibration();
    EXPECT_EQ(map.StatusText(), QString());
}

TEST_F(MapCalibrationEdit, ClosingThePictureAsksAboutAnUnsavedCalibration) {
    const QString picture = Picture(QStringLiteral("karte"), 900, 700);
    map.LoadPicture(picture);
    LoadBox();
    map.SetEditCalibration(true);
    DragTrack(10, 10);
    QSignalSpy told(&map, &TfrmMap::CalibrationStateChanged);
    dialogs.MessageAnswers = {TModalResult::Cancel};
    EXPECT_FALSE(map.ClosePicture());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
    EXPECT_TRUE(map.HasPicture());
    EXPECT_TRUE(map.CalibrationChanged);
    dialogs.MessageAnswers = {TModalResult::No};
    EXPECT_TRUE(map.ClosePicture());
    EXPECT_FALSE(map.HasPicture());
    EXPECT_TRUE(map.MapPicture().isNull());
    EXPECT_FALSE(map.CalibrationChanged);
    EXPECT_FALSE(map.CanUndoCalibration());
    EXPECT_GE(told.count(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("karte.kal"))));
    // The surface is the view's again, white around the track.
    EXPECT_EQ(map.Surface().size(), map.SurfaceSize());
    EXPECT_EQ(map.Surface().pixel(0, 0), kWhite);
    EXPECT_TRUE(map.ClosePicture());  // nothing to close
}

// The track's true shape without a picture: a square of 1111.2 m each way
// about 48 N, 8 E (0.01 degrees north; 1111.2 / (111319.54 cos 48) =
// 0.014917977 degrees east) is drawn as a square.
TEST_F(MapCalibrationEdit, ASquareTrackIsDrawnAsASquare) {
    const double halfLon = 0.014917977043469217 / 2, halfLat = 0.005;
    LoadTrack({{8 - halfLon, 48 - halfLat},
               {8 + halfLon, 48 - halfLat},
               {8 + halfLon, 48 + halfLat},
               {8 - halfLon, 48 + halfLat},
               {8 - halfLon, 48 - halfLat}});
    for (const QSize size : {QSize(600, 400), QSize(420, 700)}) {
        map.resize(size);
        map.Rebuild();
        map.Redraw();
        const QImage surface = map.Surface();
        int left = surface.width(), right = -1, top = surface.height(), bottom = -1;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.pixel(x, y) == kWhite) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(right, left) << size.width();
        EXPECT_NEAR(right - left, bottom - top, 2) << size.width();
        // As large as fits, in the middle.
        EXPECT_GE(std::min(right - left, bottom - top) + 3, std::min(surface.width(), surface.height()));
        EXPECT_NEAR(left + right, surface.width() - 1, 2) << size.width();
        EXPECT_NEAR(top + bottom, surface.height() - 1, 2) << size.width();
    }
}

// The longest run of black pixels in a row of the view's bottom-left corner: the scale bar.
int ScaleBarPixels(const QImage& view) {
    int longest = 0;
    for (int y = view.height() - 40; y < view.height(); ++y) {
        int run = 0;
        for (int x = 0; x < std::min(view.width(), 260); ++x) {
            run = view.pixel(x, y) == 0xFF000000u ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// What the bar's text names, in metres.
double NamedMetres(const QString& text) {
    QString number = text.section(QLatin1Char(' '), 0, 0);
    number.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return number.toDouble() * (text.endsWith(QStringLiteral(" km")) ? 1000 : 1);
}

TEST_F(MapCalibrationEdit, TheScaleBarIsAsLongAsTheLengthItNames) {
    LoadBox();
    map.ShowPosition(4);  // the marker in the middle, away from the corner
    // One surface column spans 111319.54 m * cos 48.025 / ScaleX. The view is
    // 556 pixels wide: the bar at most 556 / 3 = 185 long, 16.25 m a pixel at
    // 100 %: 2 km of 3005 m, 500 m of 950, 5 km of 9504, 20 m of 30.
    const double metresPerColumn = 111319.54 * std::cos(48.025 * kPi / 180) / map.Calibration.ScaleX;
    struct Case {
        int Slider;
        const char* Text;
    };
    for (const Case& c : {Case{0, "2 km"}, Case{-50, "500 m"}, Case{50, "5 km"}, Case{-200, "20 m"}}) {
        map.GaugeBarZoom->setValue(c.Slider);
        const double metresPerPixel = metresPerColumn / map.ImgViewMap->Scale();
        const QString text = map.ImgViewMap->ScaleBarText();
        EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.Slider;
        const QImage view = map.ImgViewMap->viewport()->grab().toImage();
        const int pixels = ScaleBarPixels(view);
        EXPECT_NEAR(pixels, NamedMetres(text) / metresPerPixel, 1.0) << c.Slider;
        EXPECT_EQ(pixels, map.ImgViewMap->ScaleBarRect().width()) << c.Slider;
        // A round length that the next one up (2 or 2.5 times as long) would not fit.
        EXPECT_LE(pixels, 200);
        EXPECT_GT(pixels * 2.5, std::min(200, view.width() / 3)) << c.Slider;
    }
    // Under a picture the picture shows the distances.
    map.GaugeBarZoom->setValue(0);
    map.LoadPicture(Picture(QStringLiteral("karte"), 900, 700));
    EXPECT_TRUE(map.ImgViewMap->ScaleBarRect().isEmpty());
    EXPECT_EQ(ScaleBarPixels(map.ImgViewMap->viewport()->grab().toImage()), 0);
}

}  // namespace
}  // namespace velomar
