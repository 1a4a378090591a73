// The map window: calibration file and questions, pictures, marker, zoom, mouse
// calibration, export and docking.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/bmp_writer.h"
#include "platform/format_settings.h"
#include "platform/picture_file.h"
#include "platform/ui_text.h"
#include "test_data.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

// Opaque and unlike the white ground and the picture colours used here, so a surface pixel that
// equals it exactly can only have been painted by the track.
constexpr TColor32 kTrackColour = 0xFFC00000u;

// Selects the single colour, while the other three answers differ from it. A track painted from
// the minimum, middle or maximum colour would therefore fail the exact pixel comparisons with
// kTrackColour.
class TOneColour : public IColourChoice {
public:
    TValueKind SelectedKind() const override { return vk::SingleColour; }
    TColor32 ColMin() const override { return 0xFF0000FFu; }
    TColor32 ColMid() const override { return 0xFF00FF00u; }
    TColor32 ColMax() const override { return 0xFFFF0000u; }
    TColor32 ColSingle() const override { return kTrackColour; }
};

// A file that cannot be opened gives an empty string, so a missing calibration file shows up as a
// failed text comparison. There is no text mode, so line endings reach the caller as they stand in
// the file.
QString ReadText(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll());
}

// Shared setting of the window tests: a shown map with one track colour, prepared dialog answers,
// German number formats and a temporary folder. The map starts without a track or picture. A test
// adds them through MakeTrack and MakePicture and then drives the map through its sliders, its
// mouse handlers or real Qt events.
class MapWindow : public ::testing::Test {
protected:
    // The map has to be shown, because Qt reports a child widget as visible only when its parents
    // are. The size also gives the view a known area, which the scrolling and zoom tests need to
    // be smaller than their pictures.
    void SetUp() override {
        map.resize(600, 400);
        map.show();
        map.ColourWindow = &colours;
    }

    // A track around a box from 8.0/48.0 to 8.1/48.05, corners first.
    void MakeTrack() {
        // The order matters to tests that select by index: 0 is the lower left corner, 2 the upper
        // right and 4 the middle. There is no left edge. After the top edge, the last segment runs
        // from the upper left corner to the middle.
        TGPSPosList& track = *tracks.AddTrack();
        const double corners[][2] = {{8.0, 48.0}, {8.1, 48.0}, {8.1, 48.05}, {8.0, 48.05}, {8.05, 48.025}};
        for (const auto& c : corners) {
            TGPSPos pos;
            pos.Lon = c[0];
            pos.Lat = c[1];
            pos.Quality = 1;
            track.Add(std::move(pos));
        }
        // The map only gets a pointer here. Tests call Rebuild, Redraw or LoadPicture afterwards
        // before they look at the calibration or the pixels.
        map.Tracks = &tracks;
    }

    // Returns the full path, ready for LoadPicture. The single colour lets a test tell picture
    // from track or white ground at any pixel.
    QString MakePicture(const QString& name, int w, int h, TColor32 colour) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString file = dir.filePath(name);
        SaveBitmap32(picture, file);
        return file;
    }

    // The bytes go out unchanged, so a test decides the line endings itself. The file object
    // closes the file when the function returns, before the map reads it.
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString file = dir.filePath(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return file;
    }

    // Takes surface pixels, not view pixels: zooming or scrolling does not change which point is
    // read.
    TColor32 SurfaceAt(int x, int y) const { return map.Surface().pixel(x, y); }

    // The members depend on their order. The dialogs come before the object that installs them,
    // and the map comes last so that it is destroyed first, while the tracks, colours and dialogs
    // it may still use exist.
    TFakeDialogs dialogs;
    TScopedDialogs scopedDialogs{dialogs};
    // Fixes the decimal comma, so that 12345,5 in a calibration file means the same on a machine
    // with any regional setting.
    TScopedFormatSettings german{TFormatSettings::German()};
    QTemporaryDir dir;
    TVelomarList tracks;
    TOneColour colours;
    TfrmMap map;
};

TEST_F(MapWindow, ControlsCarryTheirNamesAndSettings) {
    EXPECT_EQ(map.windowTitle(), "Route");
    struct Slider {
        const char* Name;
        int Min, Max, Value;
        Qt::Orientation Orientation;
    };
    // The brightness slider starts at 255, the position at which the overlay leaves a picture
    // unchanged; 0 is black and 510 already white. Zoom 0 lies in the middle of its range and
    // stands for scale 1.
    const Slider sliders[] = {{"GaugeBarDunkeln", 0, 512, 255, Qt::Horizontal},
                              {"GaugeBarPenWidth", 1, 20, 1, Qt::Horizontal},
                              {"GaugeBarZoom", -200, 200, 0, Qt::Vertical}};
    for (const Slider& s : sliders) {
        auto* slider = map.findChild<QSlider*>(s.Name);
        ASSERT_NE(slider, nullptr) << s.Name;
        EXPECT_EQ(slider->minimum(), s.Min);
        EXPECT_EQ(slider->maximum(), s.Max);
        EXPECT_EQ(slider->value(), s.Value);
        EXPECT_EQ(slider->orientation(), s.Orientation);
    }
    // -200 (zoomed in) at the top.
    EXPECT_TRUE(map.GaugeBarZoom->invertedAppearance());
    // The texts are UTF-8 literals and are converted as such below; read as Latin-1, the umlaut in
    // Label3 would become two characters.
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "dunkler"}, {"Label2", "heller"}, {"Label3", "d\u00fcnner"}, {"Label4", "dicker"}, {"Label5", "Zoom"}};
    for (const auto& [name, text] : labels) {
        auto* label = map.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromUtf8(text));
    }
    for (const char* name : {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6"}) {
        auto* image = map.findChild<QLabel*>(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->pixmap().size(), QSize(25, 25)) << name;
    }
    for (const char* name : {"ImgViewMap", "panToolsBottom", "Panel2", "Panel3", "Panel4", "Panel5"})
        EXPECT_NE(map.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(map.panToolsBottom->height(), 41);
    EXPECT_EQ(map.Panel4->width(), 42);
}

TEST_F(MapWindow, WithoutPictureAndTrackTheSurfaceIsWhite) {
    map.Redraw();
    // Surface() paints the image and SurfaceSize() gives its planned size; the two have to agree
    // even when there is nothing to show.
    EXPECT_EQ(map.Surface().size(), map.SurfaceSize());
    EXPECT_EQ(SurfaceAt(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SurfaceAt(map.Surface().width() - 1, map.Surface().height() - 1), 0xFFFFFFFFu);
    EXPECT_FALSE(map.ImgViewMap->MarkerVisible());
}

TEST_F(MapWindow, WithoutAPictureTheTrackKeepsItsShapeAndTheMarkerPointsAtItsPosition) {
    MakeTrack();
    // Rebuild comes first because Redraw paints with the calibration that Rebuild fits to the
    // track.
    map.Rebuild();
    map.Redraw();
    const QSize size = map.Surface().size();
    EXPECT_EQ(size, map.SurfaceSize());
    // The surface is wider than the box: the box's height fills it.
    ASSERT_GT(double(size.width()) / size.height(), 1.4);
    const TPointD lowerLeft = map.GeoToPixel(8.0, 48.0);
    const TPointD upperRight = map.GeoToPixel(8.1, 48.05);
    // Rows count downwards while latitude grows upwards, so the southern edge belongs to the last
    // row, height - 1, and the northern edge to row 0.
    EXPECT_NEAR(lowerLeft.Y, size.height() - 1, 1e-6);
    EXPECT_NEAR(upperRight.Y, 0, 1e-6);
    // East to north as 0.1 * 111319.54 m * cos 48.025 to 0.05 * 111120 m, centred.
    EXPECT_NEAR((upperRight.X - lowerLeft.X) / (lowerLeft.Y - upperRight.Y), 1.34001, 1e-5);
    // Equal margins make the two X values add up to width - 1. In a surface 500 wide, for example,
    // a box from 20 to 479 gives 499.
    EXPECT_NEAR(lowerLeft.X + upperRight.X, size.width() - 1, 1e-6);
    // The bottom edge of the box is drawn along the bottom row, and nothing beside the box.
    EXPECT_EQ(SurfaceAt(size.width() / 2, size.height() - 1), kTrackColour);
    // The segment to the middle starts at the upper left corner, so at a third of the height it is
    // only a third of the way across the box. The middle column is therefore still white here.
    EXPECT_EQ(SurfaceAt(size.width() / 2, size.height() / 3), 0xFFFFFFFFu);
    EXPECT_EQ(SurfaceAt(static_cast<int>(lowerLeft.X) - 3, size.height() - 1), 0xFFFFFFFFu);

    // The first redraw shows position 0.
    ASSERT_TRUE(map.ImgViewMap->MarkerVisible());
    // The marker is placed on a whole surface pixel, so the X coordinate is rounded before it is
    // turned into a view position.
    const QPoint first = map.ImgViewMap->SurfaceToView(std::nearbyint(lowerLeft.X), size.height() - 1);
    EXPECT_EQ(map.ImgViewMap->MarkerPlace(), first);
    map.ShowPosition(2);
    EXPECT_EQ(map.SelectedIndex, 2);
    const QPoint third = map.ImgViewMap->SurfaceToView(std::nearbyint(upperRight.X), 0);
    EXPECT_EQ(map.ImgViewMap->MarkerPlace(), third);
    // Past the end: nothing changes.
    map.ShowPosition(5);
    map.ShowPosition(-1);
    EXPECT_EQ(map.SelectedIndex, 2);
    EXPECT_EQ(map.ImgViewMap->MarkerPlace(), third);
}

TEST_F(MapWindow, APictureWithACalibrationFileWithOnlyScaleX) {
    MakeTrack();
    const QString picture = MakePicture("stadt.plan.bmp", 900, 700, 0xFF808080u);
    // The name has two dots, and only the last ending is exchanged: stadt.plan.bmp belongs to
    // stadt.plan.kal. ScaleX is the only key, so the other three values must come from the fit to
    // the track.
    WriteFile("stadt.plan.kal", "[Kalibrierung]\r\nScaleX=12345,5\r\n");
    map.LoadPicture(picture);
    EXPECT_EQ(map.PictureFileName, picture);
    EXPECT_EQ(map.CalibrationFile(), dir.filePath("stadt.plan.kal"));
    // An exact comparison is possible because 12345.5 has an exact binary form.
    EXPECT_EQ(map.Calibration.ScaleX, 12345.5);
    // The rest as fitted to the surface of the picture's size.
    EXPECT_EQ(map.Surface().size(), QSize(900, 700));
    // From the first to the last of 700 rows there are 699 steps, and they cover the 0.05 degrees
    // of the box: 13980 pixels a degree.
    EXPECT_NEAR(map.Calibration.ScaleY, 699 / 0.05, 1e-6);
    EXPECT_EQ(map.Calibration.OffLaenge, 8.0);
    EXPECT_EQ(map.Calibration.OffBreite, 48.0);
    // Values read from a file are no change by the user, so closing the window must not ask about
    // them.
    EXPECT_FALSE(map.CalibrationChanged);
}

TEST_F(MapWindow, APictureAloneIsShownAndTheBrightnessOnlyTouchesThePicture) {
    map.LoadPicture(MakePicture("karte.bmp", 900, 700, 0xFF808080u));
    EXPECT_EQ(SurfaceAt(10, 10), 0xFF808080u);
    EXPECT_FALSE(map.ImgViewMap->MarkerVisible());

    MakeTrack();
    map.Rebuild();
    // Moving the slider has to repaint by itself; no Redraw follows here.
    map.GaugeBarDunkeln->setValue(0);
    EXPECT_EQ(SurfaceAt(10, 10), 0xFF000000u);
    EXPECT_EQ(SurfaceAt(450, 699), kTrackColour);  // the track keeps its colour
    map.GaugeBarDunkeln->setValue(510);
    EXPECT_EQ(SurfaceAt(10, 10), 0xFFFFFFFFu);
    // The surface was completely white a moment ago, so the grey can only return if each
    // brightness is applied to the untouched picture and not to the previous result.
    map.GaugeBarDunkeln->setValue(255);
    EXPECT_EQ(SurfaceAt(10, 10), 0xFF808080u);
}

TEST_F(MapWindow, EverySamplePictureShowsOrReportsAndKeepsThePrevious) {
    MakeTrack();
    const QString first = MakePicture("erste.bmp", 50, 40, 0xFF123456u);
    map.LoadPicture(first);
    map.Calibration.ScaleX = 777;  // a calibration that a failed load must not touch
    const QString images = QStringLiteral(VELOMAR_TEST_DATA_DIR "/images/");
    struct Case {
        const char* Name;
        bool Loads;
    };
    // The two damaged files come first, so they are tried while erste.bmp and its marked ScaleX
    // are in place. The pictures that load come afterwards and each replace the one before.
    const Case cases[] = {{"missing-sos.jpg", false},   {"Bad_shortfile.bmp", false}, {"testorig.jpg", true},
                          {"kodak-dc210.jpg", true},    {"shira_bird8.bmp", true},    {"pal8rle.bmp", true},
                          {"vgl_6434_0018a.bmp", true}};
    for (const Case& c : cases) ASSERT_DATA_FILE((images + QLatin1String(c.Name)).toStdString());
    for (const Case& c : cases) {
        const QString file = images + QLatin1String(c.Name);
        // The state before the load is what a failed load has to leave behind: file name, picture
        // size, painted surface and calibration.
        const QString before = map.PictureFileName;
        const QSize beforeSize = map.MapPicture().size();
        const TColor32 beforePixel = SurfaceAt(0, 0);
        const double beforeScale = map.Calibration.ScaleX;
        if (c.Loads) {
            map.LoadPicture(file);
            EXPECT_EQ(map.PictureFileName, file);
            const QImage picture = LoadPictureFile(file);
            EXPECT_EQ(map.MapPicture().size(), picture.size()) << c.Name;
            // In the fitted box the track does not touch the middle column at a third of the
            // height, and the brightness stands at 255. The surface therefore shows the picture's
            // own pixel.
            EXPECT_EQ(SurfaceAt(picture.width() / 2, picture.height() / 3),
                      picture.pixel(picture.width() / 2, picture.height() / 3))
                << c.Name;
            continue;
        }
        // Caught by hand because the text matters as well: it has to name the file and say that it
        // is damaged.
        try {
            map.LoadPicture(file);
            ADD_FAILURE() << c.Name << " loaded";
        } catch (const EPictureError& e) {
            EXPECT_TRUE(UiText(e.what()).contains(file)) << e.what();
            EXPECT_TRUE(UiText(e.what()).contains(QStringLiteral("besch\u00e4digt"))) << e.what();
        }
        EXPECT_EQ(map.PictureFileName, before);
        EXPECT_EQ(map.MapPicture().size(), beforeSize);
        EXPECT_EQ(SurfaceAt(0, 0), beforePixel);
        EXPECT_EQ(map.Calibration.ScaleX, beforeScale);
    }
}

TEST_F(MapWindow, AMissingPictureFileIsIgnoredSilently) {
    map.LoadPicture(dir.filePath("fehlt.jpg"));
    // A file that does not exist is treated differently from a damaged one: no exception, no
    // message, and the name is not taken over.
    EXPECT_TRUE(map.PictureFileName.isEmpty());
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MapWindow, SavingWithoutAPictureOnlyWarns) {
    map.SaveCalibration();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(dialogs.Messages[0].Caption, "Velomar");
    EXPECT_EQ(dialogs.Messages[0].Text,
              "Bitte erst eine Karte laden.\nEine Kalibrierung kann nur zu einer geladenen Karte gespeichert werden.");
}

TEST_F(MapWindow, SaveWritesTheFileEveryTimeAndTellsWhere) {
    MakeTrack();
    map.LoadPicture(MakePicture("karte.bmp", 100, 80, 0xFF808080u));
    // The order is longitude offset, latitude offset, ScaleX, ScaleY, as the saved text below
    // shows. All four values are exact in binary, so they are written without rounding digits.
    map.Calibration = {8.25, 48.5, 1234.75, 0.5};
    map.CalibrationChanged = true;
    const QString kal = dir.filePath("karte.kal");
    // In the second round CalibrationChanged is already false and the file has been deleted. It
    // must be written all the same: an explicit save does not depend on the flag.
    for (int i = 0; i < 2; ++i) {
        map.SaveCalibration();
        EXPECT_EQ(ReadText(kal), "[Kalibrierung]\nOffBreite=48,5\nOffLaenge=8,25\nScaleX=1234,75\nScaleY=0,5\n");
        EXPECT_FALSE(map.CalibrationChanged);
        QFile::remove(kal);
    }
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[1].Kind, TMsgKind::Information);
    EXPECT_EQ(dialogs.Messages[1].Text, "Kalibrierung wurde gespeichert.\n\n" + kal);
}

TEST_F(MapWindow, AFailedSaveThrowsAndKeepsTheChange) {
    MakeTrack();
    QTemporaryDir gone;
    const QString picture = gone.filePath("karte.bmp");
    SaveBitmap32(QImage(20, 20, QImage::Format_ARGB32), picture);
    map.LoadPicture(picture);
    map.CalibrationChanged = true;
    // The picture had to be loaded while its folder existed. With the folder gone, the calibration
    // file beside it can no longer be created.
    gone.remove();
    const QString kal = gone.path() + "/karte.kal";
    try {
        map.SaveCalibration();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(UiText(e.what()), "nach " + kal + " kann nicht geschrieben werden");
    }
    // The flag may be cleared only after a successful write; otherwise closing the window would
    // drop the change without asking.
    EXPECT_TRUE(map.CalibrationChanged);
    EXPECT_TRUE(dialogs.Messages.empty());
    // Asked when closing: the error leaves QueryClose too, so the close does not go on.
    dialogs.MessageAnswers = {TModalResult::Yes};
    EXPECT_THROW(map.QueryClose(), EInOutError);
}

TEST_F(MapWindow, QueryCloseAsksOnlyAfterAMouseCalibration) {
    // Pan says whether a mouse calibration comes first, Result whether the window may close,
    // Written whether the calibration file exists afterwards. Only Cancel keeps the window open,
    // and only Yes writes.
    struct Case {
        bool Pan;
        TModalResult Answer;
        bool Result;
        bool Written;
        size_t Messages;
    };
    const Case cases[] = {
        {false, TModalResult::Yes, true, false, 0},
        {true, TModalResult::Cancel, false, false, 1},
        {true, TModalResult::No, true, false, 1},
        {true, TModalResult::Yes, true, true, 2},  // the question and the information
    };
    MakeTrack();
    const QString picture = MakePicture("karte.bmp", 100, 80, 0xFF808080u);
    const QString kal = dir.filePath("karte.kal");
    for (const Case& c : cases) {
        map.LoadPicture(picture);
        // Zooming and scrolling are no calibration.
        map.GaugeBarZoom->setValue(-100);
        map.GaugeBarZoom->setValue(0);
        if (c.Pan) {
            // Without this mode the mouse does not calibrate, and the drag below would leave
            // nothing to ask about.
            map.SetEditCalibration(true);
            map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
            map.ImgViewMapMouseMove(15, 10, false);
            map.ImgViewMapMouseUp();
        }
        // Cleared after the drag, so that only the messages from QueryClose are counted.
        dialogs.Messages.clear();
        dialogs.MessageAnswers = {c.Answer};
        EXPECT_EQ(map.QueryClose(), c.Result);
        EXPECT_EQ(QFile::exists(kal), c.Written);
        ASSERT_EQ(dialogs.Messages.size(), c.Messages);
        if (c.Messages > 0) {
            EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
            EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned(mbYes | mbNo | mbCancel));
            EXPECT_EQ(dialogs.Messages[0].Text,
                      QStringLiteral("M\u00f6chten Sie die aktuelle Kalibrierung speichern?\n(") + kal + ")");
        }
        QFile::remove(kal);
        // After Cancel or No the change may still be pending, and the next LoadPicture would then
        // ask its own question, which this table does not expect.
        map.CalibrationChanged = false;
    }
}

TEST_F(MapWindow, CancellingTheQuestionKeepsTheFirstPicture) {
    MakeTrack();
    const QString first = MakePicture("erste.bmp", 100, 80, 0xFF808080u);
    map.LoadPicture(first);
    map.SetEditCalibration(true);
    map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
    map.ImgViewMapMouseMove(30, 10, false);
    map.ImgViewMapMouseUp();
    // Taken after the drag, because the cancelled load has to keep the dragged calibration and not
    // the fitted one.
    const TMapCalibration changed = map.Calibration;
    dialogs.MessageAnswers = {TModalResult::Cancel};
    // Loading asks about the unsaved calibration before it replaces anything. The second picture
    // has another size, so a load that went on in spite of Cancel would be seen.
    map.LoadPicture(MakePicture("zweite.bmp", 60, 50, 0xFF00FF00u));
    EXPECT_EQ(map.PictureFileName, first);
    EXPECT_EQ(map.MapPicture().size(), QSize(100, 80));
    EXPECT_EQ(map.Calibration.OffLaenge, changed.OffLaenge);
    // Still pending, so the next load or the closing of the window asks again.
    EXPECT_TRUE(map.CalibrationChanged);
}

TEST_F(MapWindow, PanDragsMoveTheTrack) {
    map.SetEditCalibration(true);
    map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
    EXPECT_FALSE(map.Panning);  // no log: nothing starts
    MakeTrack();
    map.Rebuild();
    map.Redraw();
    // TrackDx and TrackDy are the expected movement of the track in pixels. Shift reduces the
    // mouse movement to a tenth: (-7, 3) moves the track by (-0.7, 0.3).
    struct Case {
        int Dx, Dy;
        bool Shift;
        double TrackDx, TrackDy;
    };
    const Case cases[] = {{10, 0, true, 1, 0}, {10, 0, false, 10, 0}, {0, 20, false, 0, 20}, {-7, 3, true, -0.7, 0.3}};
    for (const Case& c : cases) {
        // Read anew for each case, because the drags add up and nothing resets the calibration
        // between them.
        const TMapCalibration before = map.Calibration;
        const TPointD p0 = map.GeoToPixel(8.05, 48.025);
        map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 100, 100, false);
        EXPECT_TRUE(map.Panning);
        map.ImgViewMapMouseMove(100 + c.Dx, 100 + c.Dy, c.Shift);
        const TPointD p1 = map.GeoToPixel(8.05, 48.025);
        EXPECT_NEAR(p1.X - p0.X, c.TrackDx, 1e-6);
        EXPECT_NEAR(p1.Y - p0.Y, c.TrackDy, 1e-6);
        // The offset runs against the drag: the track moves right when the longitude at the left
        // edge gets smaller. At 5000 pixels a degree, for example, 10 pixels to the right lower it
        // by 0.002 degrees.
        EXPECT_NEAR(map.Calibration.OffLaenge, before.OffLaenge - c.TrackDx / before.ScaleX, 1e-12);
        EXPECT_TRUE(map.CalibrationChanged);
        map.ImgViewMapMouseUp();
        EXPECT_FALSE(map.Panning);
    }
}

TEST_F(MapWindow, ScaleDragStretchesAboutTheDoubleClickedAnchor) {
    map.SetEditCalibration(true);
    MakeTrack();
    map.Rebuild();
    map.Redraw();
    // The double click handler gets no coordinates; the anchor is set where the last mouse move
    // ended, so this move has to come first.
    map.ImgViewMapMouseMove(100, 80, false);
    map.ImgViewMapDblClick();
    // The anchor is kept as longitude and latitude, so it can be converted back to a pixel after
    // every change of scale.
    const TPointD anchor = map.GeoToPixel(map.AnchorLon, map.AnchorLat);
    EXPECT_NEAR(anchor.X, 100, 1e-6);
    EXPECT_NEAR(anchor.Y, 80, 1e-6);
    // The cross: black lines five pixels to each side.
    EXPECT_EQ(SurfaceAt(96, 80), 0xFF000000u);
    // The last black pixel of the lower arm: the arms leave out their end points, so the cross
    // covers rows 75 to 84.
    EXPECT_EQ(SurfaceAt(100, 84), 0xFF000000u);
    EXPECT_EQ(SurfaceAt(103, 83), 0xFFFFFFFFu);

    // Right drag from (200, 180): the grabbed point follows, the anchor stays.
    map.ImgViewMapMouseDown(Qt::RightButton, Qt::RightButton | Qt::LeftButton, 200, 180, false);
    // The pressed button decides, not the set of buttons held down: the left one is held as well,
    // yet only scaling starts.
    EXPECT_TRUE(map.Scaling);
    EXPECT_FALSE(map.Panning);
    // Remembered as a position on the earth (X is longitude, Y latitude), to find out where the
    // grabbed point lies after the scale has changed.
    const TPointD grab = map.PixelToGeo(200, 180);
    map.ImgViewMapMouseMove(250, 230, false);
    // Each move counts from the one before. The first brings the grabbed point from (200, 180) to
    // (250, 230); this one adds 10 pixels with Shift, which count as 1, so it ends at (251, 231).
    map.ImgViewMapMouseMove(260, 240, true);
    const TPointD a = map.GeoToPixel(map.AnchorLon, map.AnchorLat);
    const TPointD g = map.GeoToPixel(grab.X, grab.Y);
    EXPECT_NEAR(a.X, 100, 1e-6);
    EXPECT_NEAR(a.Y, 80, 1e-6);
    EXPECT_NEAR(g.X, 251, 1e-6);
    EXPECT_NEAR(g.Y, 231, 1e-6);
    EXPECT_TRUE(map.CalibrationChanged);
    map.ImgViewMapMouseUp();
    EXPECT_FALSE(map.Scaling);
    // The full redraw after the release has taken the cross away.
    EXPECT_EQ(SurfaceAt(96, 80), 0xFFFFFFFFu);
}

TEST_F(MapWindow, TheMouseOnTheViewDragsInSurfacePixels) {
    map.SetEditCalibration(true);
    MakeTrack();
    map.Rebuild();
    map.Redraw();
    map.GaugeBarZoom->setValue(-100);  // scale 10: ten view pixels are one surface pixel
    QWidget* viewport = map.ImgViewMap->viewport();
    const QPoint start(200, 150);
    // The handlers work in surface pixels, so the press in the view has to arrive as this pixel in
    // DragX and DragY.
    const QPoint startPixel = map.ImgViewMap->ViewToSurface(start);
    const TMapCalibration before = map.Calibration;
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    EXPECT_TRUE(map.Panning);
    EXPECT_EQ(QPoint(map.DragX, map.DragY), startPixel);
    // Built by hand so that the move carries the held left button; the button argument itself is
    // NoButton, as no button changes its state during a move.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 0)), viewport->mapToGlobal(QPointF(start + QPoint(40, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // 40 view pixels at scale 10 are 4 surface pixels, and the offset shrinks by that distance
    // divided by ScaleX.
    EXPECT_NEAR(map.Calibration.OffLaenge, before.OffLaenge - 4 / before.ScaleX, 1e-12);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(40, 0));
    EXPECT_FALSE(map.Panning);
    EXPECT_EQ(QPoint(map.LastMouseX, map.LastMouseY), startPixel + QPoint(4, 0));
}

TEST_F(MapWindow, TheMarkerStaysOnItsPositionWhenTheViewScrolls) {
    MakeTrack();
    // Much larger than the view, so that the scroll bar has room for another 50 pixels.
    map.LoadPicture(MakePicture("karte.bmp", 3000, 2000, 0xFF808080u));
    map.Rebuild();
    map.Redraw();
    map.ShowPosition(4);  // the middle of the box
    const QPoint before = map.ImgViewMap->MarkerPlace();
    map.ImgViewMap->horizontalScrollBar()->setValue(map.ImgViewMap->horizontalScrollBar()->value() + 50);
    EXPECT_EQ(map.ImgViewMap->MarkerPlace(), before - QPoint(50, 0));
}

TEST_F(MapWindow, ZoomFollowsTheSliderLogarithmically) {
    // The scale is 10 to the power of -position / 100: position -50 gives the square root of 10,
    // about 3.1623, and 200 gives 0.01. The tolerance below is relative, because the scales span
    // four powers of ten.
    const std::pair<int, double> cases[] = {{-200, 100}, {-100, 10}, {-50, 3.1623}, {50, 0.31623}, {200, 0.01}};
    for (const auto& [position, scale] : cases) {
        map.GaugeBarZoom->setValue(position);
        EXPECT_NEAR(map.ImgViewMap->Scale(), scale, scale * 1e-4) << position;
    }
    // A right click on the slider: scale 1 and the slider at 0.
    QTest::mousePress(map.GaugeBarZoom, Qt::RightButton, {}, QPoint(8, 140));
    QTest::mouseRelease(map.GaugeBarZoom, Qt::RightButton, {}, QPoint(8, 140));
    // Compared exactly: the reset has to give a true 1, at which surface and view pixels match one
    // to one. The loop left the slider at 200, so both values really change.
    EXPECT_EQ(map.ImgViewMap->Scale(), 1.0f);
    EXPECT_EQ(map.GaugeBarZoom->value(), 0);
}

TEST_F(MapWindow, TheWheelZoomsAboutThePointUnderTheMouse) {
    MakeTrack();
    map.LoadPicture(MakePicture("karte.bmp", 2000, 1500, 0xFF808080u));
    map.ShowPosition(4);
    TMapView& view = *map.ImgViewMap;
    view.horizontalScrollBar()->setValue(300);
    view.verticalScrollBar()->setValue(200);
    // Sends a real wheel event to the viewport with the pixel delta left empty, so the view has
    // only the angle delta to work with, as from an ordinary wheel.
    const auto wheel = [&view](QPoint at, QPoint delta) {
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
        return event.isAccepted();
    };
    const QPoint mouse(120, 90);
    // At scale 1, scrolled by (300, 200): surface pixel (420, 290) under the mouse.
    ASSERT_EQ(view.ViewToSurface(mouse), QPoint(420, 290));
    struct Turn {
        int Delta;
        int Slider;  // 10 slider steps a notch of 120 (one step per 12), turned up zooming in
    };
    // The slider goes 0, -10, -20, then 30 steps back to 10. A delta of 6 is only half a step, so
    // the slider stays at 10; the second 6 completes the 12 and moves it to 9. Remainders must be
    // kept between events.
    for (const Turn& t : {Turn{120, -10}, Turn{120, -20}, Turn{-360, 10}, Turn{6, 10}, Turn{6, 9}}) {
        wheel(mouse, QPoint(0, t.Delta));
        EXPECT_EQ(map.GaugeBarZoom->value(), t.Slider) << t.Delta;
        EXPECT_NEAR(view.Scale(), std::pow(10.0, -t.Slider / 100.0), 1e-5);
        // The same surface point stays under the mouse (to a pixel of the zoomed surface).
        const QPointF origin = view.SurfaceOrigin();
        // The distance from the surface's origin divided by the scale gives the surface coordinate
        // under the mouse. Scroll bars hold whole numbers, so it can be off by a fraction of a
        // pixel.
        EXPECT_NEAR((mouse.x() - origin.x()) / view.Scale(), 420, 1.0) << t.Slider;
        EXPECT_NEAR((mouse.y() - origin.y()) / view.Scale(), 290, 1.0) << t.Slider;
        // The marker went along.
        const TPointD p = map.GeoToPixel(8.05, 48.025);
        EXPECT_EQ(view.MarkerPlace(), view.SurfaceToView(std::nearbyint(p.X), std::nearbyint(p.Y)));
    }
    // At the end of the slider the view stays where it is.
    map.GaugeBarZoom->setValue(-200);
    const int scrollX = view.horizontalScrollBar()->value();
    wheel(mouse, QPoint(0, 120));
    EXPECT_EQ(map.GaugeBarZoom->value(), -200);
    EXPECT_EQ(view.horizontalScrollBar()->value(), scrollX);
    // A sideways wheel scrolls and does not zoom.
    map.GaugeBarZoom->setValue(0);
    const int before = view.horizontalScrollBar()->value();
    // Only the horizontal part of the delta is set; the zoom reacts to the vertical part alone.
    wheel(mouse, QPoint(-120, 0));
    EXPECT_EQ(map.GaugeBarZoom->value(), 0);
    EXPECT_NE(view.horizontalScrollBar()->value(), before);
    // The calibration is not touched: nothing to ask when closing.
    EXPECT_FALSE(map.CalibrationChanged);
}

TEST_F(MapWindow, ControlsWithoutTextHaveTooltips) {
    // The list type is spelled out because sliders and labels have different pointer types, from
    // which the compiler could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{map.GaugeBarDunkeln, map.GaugeBarPenWidth, map.GaugeBarZoom,
                                                      map.Image1, map.Image2, map.Image3, map.Image4, map.Image5,
                                                      map.Image6})
        EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
}

TEST_F(MapWindow, ResamplingIsNearestWhileTheSliderIsHeld) {
    map.SetZoomDetails(true);
    EXPECT_TRUE(map.ImgViewMap->Smooth());
    // Holding the slider switches to the nearest pixel while the scale keeps changing; the setting
    // itself is not altered and comes back on release.
    map.GaugeBarZoomMouseDown(Qt::LeftButton);
    EXPECT_FALSE(map.ImgViewMap->Smooth());
    map.GaugeBarZoomMouseUp();
    EXPECT_TRUE(map.ImgViewMap->Smooth());
    map.SetZoomDetails(false);
    EXPECT_FALSE(map.ImgViewMap->Smooth());
    // Releasing restores the chosen setting and does not simply switch smoothing on: with the
    // details turned off it stays off.
    map.GaugeBarZoomMouseUp();
    EXPECT_FALSE(map.ImgViewMap->Smooth());
}

TEST_F(MapWindow, MousePositionsBecomeSurfacePixelsUnderZoomAndScroll) {
    map.LoadPicture(MakePicture("karte.bmp", 2000, 1500, 0xFF808080u));
    // The picture becomes about 7962 by 5972 view pixels, so both scroll positions set below lie
    // within range.
    map.GaugeBarZoom->setValue(-60);  // scale 10^0.6 = 3.98
    TMapView& view = *map.ImgViewMap;
    view.horizontalScrollBar()->setValue(1000);
    view.verticalScrollBar()->setValue(400);
    const double s = view.Scale();
    for (const QPoint v : {QPoint(0, 0), QPoint(3, 3), QPoint(57, 211), QPoint(300, 250)}) {
        const QPoint p = view.ViewToSurface(v);
        // The scroll position is added before dividing, and the fraction is cut off: the view's
        // left edge gives 1000 / 3.981 = 251.19, which is pixel 251.
        EXPECT_EQ(p.x(), int((v.x() + 1000) / s)) << v.x();
        EXPECT_EQ(p.y(), int((v.y() + 400) / s)) << v.y();
        // And back: the view point lies within the pixel (its corner rounded down).
        const QPoint back = view.SurfaceToView(p.x(), p.y());
        EXPECT_LE(back.x(), v.x());
        // A surface pixel is s view pixels wide; the extra 1 makes up for the corner having been
        // rounded down.
        EXPECT_GT(back.x() + s + 1, v.x());
    }
    // A surface smaller than the view is centred.
    map.GaugeBarZoom->setValue(200);
    // At scale 0.01 the 2000 x 1500 surface is only 20 x 15 pixels in the view, so half of the
    // remaining space lies on each side.
    const QPointF origin = view.SurfaceOrigin();
    EXPECT_EQ(origin.x(), (view.viewport()->width() - 20) / 2);
    EXPECT_EQ(origin.y(), (view.viewport()->height() - 15) / 2);
}

TEST_F(MapWindow, TheSavedPictureIsTheSurfaceAtItsOwnSize) {
    MakeTrack();
    map.LoadPicture(MakePicture("karte.bmp", 700, 500, 0xFF406080u));
    map.Rebuild();
    map.GaugeBarPenWidth->setValue(3);
    // The largest zoom, at which a file made from the view instead of the surface would have the
    // wrong size and content.
    map.GaugeBarZoom->setValue(-200);
    // Cancelled: nothing written.
    map.SaveTrackPicture();
    // No file answer has been prepared, which stands for a cancelled dialog. The request is
    // recorded all the same, so its options can be checked.
    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(dialogs.FileRequests[0].Kind, TFakeDialogs::TFileKind::Save);
    EXPECT_EQ(dialogs.FileRequests[0].Options.Filter, "Bitmap (*.bmp);;PNG-Grafik (*.png)");
    // An existing track picture is replaced without a question.
    EXPECT_FALSE(dialogs.FileRequests[0].Options.OverwritePrompt);

    const QString out = dir.filePath("track.bmp");
    dialogs.FileAnswers = {out};
    map.SaveTrackPicture();
    EXPECT_TRUE(dialogs.Messages.empty());
    const QImage saved = LoadPictureFile(out);
    EXPECT_EQ(saved.size(), map.Surface().size());
    EXPECT_EQ(saved.size(), QSize(700, 500));
    EXPECT_EQ(saved.pixel(10, 10), 0xFF406080u);
    EXPECT_EQ(saved.pixel(350, 499), kTrackColour);
    // The marker (at the bottom-left corner of the box) is not in the file.
    EXPECT_EQ(saved.pixel(5, 495), map.Surface().pixel(5, 495));

    // A name ending in .png: PNG, which loads as a map picture again with the same pixels.
    const QString png = dir.filePath("track.png");
    dialogs.FileAnswers = {png};
    map.SaveTrackPicture();
    const QImage fromPng = LoadPictureFile(png);
    ASSERT_EQ(fromPng.size(), saved.size());
    // Both formats store pixels without loss, so equality can be asked for and not just
    // similarity.
    for (const QPoint p : {QPoint(10, 10), QPoint(350, 499), QPoint(5, 495)}) EXPECT_EQ(fromPng.pixel(p), saved.pixel(p));

    // The folder fehlt does not exist. Either format has to report the failed write with the same
    // exception type.
    dialogs.FileAnswers = {dir.filePath("fehlt/track.bmp")};
    EXPECT_THROW(map.SaveTrackPicture(), EInOutError);
    dialogs.FileAnswers = {dir.filePath("fehlt/track.png")};
    EXPECT_THROW(map.SaveTrackPicture(), EInOutError);
}

// The view shows the surface it never holds whole: at 100 % the pixels of the
// surface, zoomed out the surface pixel under the middle of each screen pixel.
TEST_F(MapWindow, TheViewShowsTheSurfacePixelsAtEveryZoom) {
    MakeTrack();
    QImage gradient(1500, 1100, QImage::Format_ARGB32);
    // Each pixel's colour encodes its own coordinates, so a shift by even one pixel is noticed.
    // Red and green hold the low bytes of x and y, blue the rest: (1000, 700) becomes red 232,
    // green 188 and blue 3 * 16 + 2 = 50.
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) * 16 + (y >> 8)));
    const QString file = dir.filePath("verlauf.bmp");
    SaveBitmap32(gradient, file);
    map.resize(600, 450);
    map.show();
    map.LoadPicture(file);
    map.Rebuild();
    map.GaugeBarPenWidth->setValue(4);
    // Smoothing would mix neighbouring pixels, and the exact comparison below needs one surface
    // pixel for each screen pixel.
    map.SetZoomDetails(false);
    // One reference serves all three zooms, because zooming changes only the view. It is taken
    // after the pen width has been set, which does change the surface.
    const QImage surface = map.Surface();
    TMapView& view = *map.ImgViewMap;
    for (const int zoom : {0, 100, 40}) {
        SCOPED_TRACE(zoom);
        map.GaugeBarZoom->setValue(zoom);
        // Scrolled away from the corner, so that an origin left out of the calculation would show.
        // When the surface fits the view, the maximum is 0 and this does nothing.
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 3);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        const QImage shown = view.viewport()->grab().toImage();
        const QPointF origin = view.SurfaceOrigin();
        const double s = view.Scale();
        int compared = 0;
        for (int vy = 5; vy < shown.height(); vy += 11) {
            for (int vx = 3; vx < shown.width(); vx += 13) {
                // The 0.5 aims at the middle of the screen pixel. With the origin at 0 and a scale
                // of 0.398, screen column 3 gives 3.5 / 0.398 = 8.79 and so surface column 8.
                const int x = static_cast<int>(std::floor((vx + 0.5 - origin.x()) / s));
                const int y = static_cast<int>(std::floor((vy + 0.5 - origin.y()) / s));
                // At zoom 100 the surface is only 150 x 110 pixels in the view, so many sampled
                // points lie beside it.
                if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height()) continue;
                // Not where the marker floats above the surface.
                if (QRect(view.MarkerPlace(), QSize(25, 27)).contains(vx, vy)) continue;
                // Only the colours are compared: the alpha of the grabbed image is set to opaque,
                // which the surface always is here.
                EXPECT_EQ(shown.pixel(vx, vy) | 0xFF000000u, surface.pixel(x, y)) << vx << "," << vy;
                ++compared;
            }
        }
        // Makes sure that the two skips above have not left the test without anything to compare.
        EXPECT_GT(compared, 50);
    }
}

TEST_F(MapWindow, ALowWindowHidesTheView) {
    map.resize(600, 55);
    // The tool panel is 41 pixels high, so a height of 55 leaves 14 for the view and 56 leaves 15.
    // The view goes at the first and has to come back by itself at the second.
    EXPECT_FALSE(map.ImgViewMap->isVisible());
    EXPECT_TRUE(map.panToolsBottom->isVisible());
    map.resize(600, 56);
    EXPECT_TRUE(map.ImgViewMap->isVisible());
}

// Does without the fixture, whose SetUp would already have shown the map as a window of its own.
TEST(MapWindowDocking, DocksIntoAPanelAndLeavesIt) {
    // As at start-up: a map that has never been shown on its own.
    QWidget panel;
    panel.resize(500, 300);
    panel.show();
    // Declared after the panel and so destroyed before it. A Qt parent deletes its children, which
    // must not happen to an object on the stack.
    TfrmMap map;
    map.DockInto(&panel);
    EXPECT_EQ(map.parentWidget(), &panel);
    EXPECT_FALSE(map.isWindow());
    EXPECT_TRUE(map.isVisible());
    // The new size may arrive through queued events, so these are processed before the sizes are
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(map.size(), panel.size());
    // The map has to follow later changes of the panel too, not only take its size when docking.
    panel.resize(640, 480);
    QApplication::processEvents();
    EXPECT_EQ(map.size(), panel.size());
    // Leaves the map without a parent and hidden; showing it again as a window is up to the
    // caller.
    map.Undock();
    EXPECT_EQ(map.parentWidget(), nullptr);
    EXPECT_FALSE(map.isVisible());
}

}  // namespace
}  // namespace velomar
