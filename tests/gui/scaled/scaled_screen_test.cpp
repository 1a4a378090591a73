// The program at Qt's scale factor 2 on a screen of 3840 x 2160 device pixels
// (1920 x 1080 pixels to the program): window places kept in pixels, so the
// values a start at scale 1 wrote come back as the same place; a first start
// that fits the screen; the views drawn at the screen's pixel ratio.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "app/program_test.h"
#include "colour/colour_window.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "signals/signal_window.h"

namespace velomar {
namespace {

const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");

TEST(ScaledScreen, TheScreenIsScaledTwice) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(screen->devicePixelRatio(), 2.0);
}

// A place is read and written in pixels of the program, not of the device: at
// scale 2 the window stands where the same numbers put it at scale 1, twice as
// many device pixels large, and it writes the numbers it was given.
TEST(ScaledScreen, APlaceComesBackAsItWasStored) {
    const TWindowPlace places[] = {
        {100, 80, 400, 300},
        {1700, 900, 208, 234},  // near the lower right corner of the 1920 x 1080 pixels
        {0, 0, 927, 750},
    };
    for (const TWindowPlace& place : places) {
        QWidget window(nullptr, Qt::Window);
        RestorePlace(window, place);
        window.show();
        EXPECT_EQ(OuterPlace(window), place) << place.Left << "," << place.Top;
        EXPECT_EQ(window.devicePixelRatioF(), 2.0);
        const QPixmap shown = window.grab();
        EXPECT_EQ(shown.size(), QSize(2 * (place.Width - kFrameWidth), 2 * (place.Height - kFrameHeight)));
        // Restored again from what it wrote: the same place.
        QWidget again(nullptr, Qt::Window);
        RestorePlace(again, OuterPlace(window));
        EXPECT_EQ(OuterPlace(again), place);
    }
    // A caption that lies off the 1920 pixels (a place of device pixels, as a
    // program of pixels never writes it) still comes onto the screen.
    QWidget window(nullptr, Qt::Window);
    RestorePlace(window, {3000, 100, 400, 300});
    EXPECT_EQ(OuterPlace(window), (TWindowPlace{1920 - 400, 100, 400, 300}));
}

class ScaledProgram : public test::TProgramTest {};

// The first start: every window on the screen, as designed; the settings it
// writes are the design's pixels, and the next start puts the windows back.
TEST_F(ScaledProgram, AFirstStartFitsAndComesBack) {
    TfrmGPSmain& w = StartShown();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(OuterBounds(w), QRect(289, 158, 927, 750));
    for (QWidget* window : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.frmSatView),
                            static_cast<QWidget*>(w.frmFarbenType), static_cast<QWidget*>(w.frmSignals)}) {
        EXPECT_TRUE(screen.contains(OuterBounds(*window))) << window->objectName().toStdString();
    }
    const QRect main = OuterBounds(w);
    const QRect sky = OuterBounds(*w.frmSatView);
    const QRect chart = OuterBounds(*w.frmSignals);
    Stop();
    EXPECT_TRUE(IniLines().contains("MainSizeX=927"));
    EXPECT_TRUE(IniLines().contains("MainSizeY=750"));
    EXPECT_TRUE(IniLines().contains("SatViewSizeX=308"));

    TfrmGPSmain& next = StartShown();
    EXPECT_EQ(OuterBounds(next), main);
    EXPECT_EQ(OuterBounds(*next.frmSatView), sky);
    EXPECT_EQ(OuterBounds(*next.frmSignals), chart);
}

// The sky view, the signal chart and the map's marker are drawn for the
// screen's ratio: twice the device pixels, the same size in pixels.
TEST_F(ScaledProgram, TheViewsDrawAtTheScreensRatio) {
    TfrmGPSmain& w = StartShown();
    w.acViewSignalverlauf->trigger();
    OpenLog(kDataNmea + "bu353s4.log");
    QCoreApplication::processEvents();
    const QImage& sky = w.frmSatView->Picture();
    ASSERT_FALSE(sky.isNull());
    EXPECT_EQ(sky.devicePixelRatio(), 2.0);
    EXPECT_EQ(sky.size(), 2 * w.frmSatView->imgSatView->size());
    ASSERT_TRUE(w.frmSignals->isVisible());
    w.frmSignals->repaint();
    const QImage& chart = w.frmSignals->Picture();
    ASSERT_FALSE(chart.isNull());
    EXPECT_EQ(chart.devicePixelRatio(), 2.0);
    EXPECT_EQ(chart.deviceIndependentSize().toSize(), w.frmSignals->imgSignals->viewport()->size());
    EXPECT_EQ(w.frmMap->ImgViewMap->MarkerRatio(), 2.0);
}

}  // namespace
}  // namespace velomar
