// The map's calibration and picture through the main window: "Bearbeiten"
// with undo and redo, "Karte > Kalibrierung bearbeiten", "Kalibrierung
// zurücksetzen" and "Karte schließen", and the status panel of the map.
#include "app/main_window.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

#include "map/map_view.h"
#include "map/map_window.h"
#include "map/reference_dialog.h"
#include "program_test.h"
#include "test_data.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");
const QString kSamples = QStringLiteral(VELOMAR_SAMPLES_DIR "/");
const QString kBin = QStringLiteral(VELOMAR_BIN_DIR "/");

class MainWindowMap : public test::TProgramTest {
protected:
    // The sample map and its calibration, copied into the test's folder.
    QString SamplePicture() {
        const QString picture = dir.filePath(QStringLiteral("rundfahrt.jpg"));
        EXPECT_TRUE(QFile::copy(kBin + "rundfahrt.jpg", picture));
        EXPECT_TRUE(QFile::copy(kBin + "rundfahrt.kal", dir.filePath(QStringLiteral("rundfahrt.kal"))));
        return picture;
    }
    void DragTrack(TfrmMap& map, int dx, int dy) {
        map.ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 100, 100, false);
        map.ImgViewMapMouseMove(100 + dx, 100 + dy, false);
        map.ImgViewMapMouseUp();
    }
};

TEST_F(MainWindowMap, ARealLogBesideTheSampleMapIsToldInAPanelOfItsOwnAndOfferedWithoutIt) {
    TfrmGPSmain& w = StartShown();
    ASSERT_NE(w.MapStatusPanel, nullptr);
    EXPECT_EQ(w.MapStatusPanel->objectName(), QStringLiteral("StatusBar1PanelMap"));
    EXPECT_TRUE(w.MapStatusPanel->isHidden());
    EXPECT_FALSE(w.acClosePicture->isEnabled());
    w.OpenPictureFile(SamplePicture());
    EXPECT_TRUE(w.acClosePicture->isEnabled());
    // A real receiver's log from Oregon over the Black Forest.
    ASSERT_TRUE(test::DataFileExists((kDataNmea + "neo-m8n.log").toStdString()));
    w.OpenLogFile(kDataNmea + "neo-m8n.log");
    const QString lines = w.PanelText(0), distance = w.PanelText(1), file = w.PanelText(2);
    EXPECT_TRUE(lines.startsWith(QStringLiteral("Logfile: ")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("neo-m8n.log")));
    EXPECT_FALSE(w.MapStatusPanel->isHidden());
    EXPECT_EQ(w.MapStatusPanel->text(), QStringLiteral("Track au\u00dferhalb der Karte"));
    EXPECT_TRUE(w.frmMap->NoticeVisible());
    // No message box, and the other panels keep their texts.
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(w.PanelText(0), lines);
    EXPECT_EQ(w.PanelText(1), distance);
    EXPECT_EQ(w.PanelText(2), file);

    w.frmMap->pbWithoutPicture->click();
    EXPECT_FALSE(w.frmMap->HasPicture());
    EXPECT_TRUE(w.MapStatusPanel->isHidden());
    EXPECT_FALSE(w.acClosePicture->isEnabled());
    EXPECT_EQ(w.PanelText(2), file);

    // The sample log on its map: nothing to say.
    w.OpenPictureFile(dir.filePath(QStringLiteral("rundfahrt.jpg")));
    w.OpenLogFile(kSamples + "rundfahrt.nmea");
    EXPECT_TRUE(w.MapStatusPanel->isHidden());
    EXPECT_FALSE(w.frmMap->NoticeVisible());
    // Without its calibration the map says that the track was only fitted to it.
    QFile::remove(dir.filePath(QStringLiteral("rundfahrt.kal")));
    w.acClosePicture->trigger();
    w.OpenPictureFile(dir.filePath(QStringLiteral("rundfahrt.jpg")));
    EXPECT_EQ(w.MapStatusPanel->text(), QStringLiteral("Karte ohne Kalibrierung: Track eingepasst, nicht verortet"));
    EXPECT_FALSE(w.MapStatusPanel->isHidden());
}

TEST_F(MainWindowMap, TheMenuAndTheKeysUndoAndRedoTheCalibrationsSteps) {
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(kSamples + "rundfahrt.nmea");
    w.OpenPictureFile(SamplePicture());
    TfrmMap& map = *w.frmMap;
    const TMapCalibration loaded = map.Calibration;
    for (QAction* a : {w.acUndo, w.acRedo, w.acResetCalibration}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Without the mode a drag changes nothing.
    DragTrack(map, 10, 0);
    EXPECT_FALSE(w.acUndo->isEnabled());

    w.acEditCalibration->trigger();
    EXPECT_TRUE(w.acEditCalibration->isChecked());
    EXPECT_TRUE(map.EditingCalibration());
    EXPECT_TRUE(map.tbEditCalibration->isChecked());
    DragTrack(map, 10, 0);
    const TMapCalibration moved = map.Calibration;
    EXPECT_NE(moved.OffLaenge, loaded.OffLaenge);
    EXPECT_TRUE(w.acUndo->isEnabled());
    EXPECT_FALSE(w.acRedo->isEnabled());
    EXPECT_TRUE(w.acResetCalibration->isEnabled());

    struct Step {
        const char* What;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Moved;
    };
    const Step steps[] = {
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    // The keys reach the actions while a window of the program is active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Step& s : steps) {
        QTest::keyClick(&w, s.Key, s.Modifiers);
        EXPECT_EQ(map.Calibration.OffLaenge, s.Moved ? moved.OffLaenge : loaded.OffLaenge) << s.What;
        EXPECT_EQ(map.CalibrationChanged, s.Moved) << s.What;
        EXPECT_EQ(w.acUndo->isEnabled(), s.Moved) << s.What;
        EXPECT_EQ(w.acRedo->isEnabled(), !s.Moved) << s.What;
    }
    w.acResetCalibration->trigger();
    EXPECT_EQ(map.Calibration.OffLaenge, loaded.OffLaenge);
    EXPECT_FALSE(w.acResetCalibration->isEnabled());
    EXPECT_FALSE(map.CalibrationChanged);
    w.acUndo->trigger();
    EXPECT_EQ(map.Calibration.OffLaenge, moved.OffLaenge);
    w.acRedo->trigger();
    EXPECT_EQ(map.Calibration.OffLaenge, loaded.OffLaenge);

    // The map's button turns the mode off, and the menu's check mark follows.
    map.tbEditCalibration->click();
    EXPECT_FALSE(w.acEditCalibration->isChecked());
    // "Referenzpunkte..." turns it on while its window is open.
    w.acKarteReferenzpunkte->trigger();
    EXPECT_TRUE(w.frmReferenzpunkte->isVisible());
    EXPECT_TRUE(w.acEditCalibration->isChecked());
    w.acEditCalibration->trigger();
    EXPECT_FALSE(w.frmReferenzpunkte->isVisible());
    EXPECT_FALSE(map.EditingCalibration());
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MainWindowMap, ClosingTheMapAsksAboutAnUnsavedCalibration) {
    TfrmGPSmain& w = StartShown();
    w.OpenLogFile(kSamples + "rundfahrt.nmea");
    w.OpenPictureFile(SamplePicture());
    w.acEditCalibration->trigger();
    DragTrack(*w.frmMap, 20, 5);
    dialogs.MessageAnswers = {TModalResult::Cancel};
    w.acClosePicture->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("M\u00f6chten Sie die aktuelle Kalibrierung")));
    EXPECT_TRUE(w.frmMap->HasPicture());
    // Undone back to the loaded calibration, nothing is unsaved: closing asks nothing.
    w.acUndo->trigger();
    dialogs.Messages.clear();
    w.acClosePicture->trigger();
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_FALSE(w.frmMap->HasPicture());
    EXPECT_FALSE(w.acUndo->isEnabled());
    // Nor does the program's end.
    Stop();
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MainWindowMap, ARealLogWithoutAPictureKeepsItsShape) {
    TfrmGPSmain& w = StartShown();
    ASSERT_TRUE(test::DataFileExists((kDataNmea + "NmeaSampleData.txt").toStdString()));
    w.OpenLogFile(kDataNmea + "NmeaSampleData.txt");
    ASSERT_FALSE(w.frmMap->HasPicture());
    // The track's box, counted with a few lines of Python from the log's GGA
    // sentences: 119.746567..120.167375 W, 39.226885..39.523222 N, that is
    // 36211 m east by 32929 m north (111319.54 m times the cosine of the
    // middle latitude a degree east, 111120 m north): 1.0997 : 1.
    const QImage surface = w.frmMap->Surface();
    ASSERT_FALSE(surface.isNull());
    int left = surface.width(), right = -1, top = surface.height(), bottom = -1;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) == 0xFFFFFFFFu) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right - left, 50);
    ASSERT_GT(bottom - top, 50);
    // The pen's width on both sides aside, a pixel or two.
    const int pen = w.frmMap->PenWidth();
    const double across = right - left + 1 - pen, down = bottom - top + 1 - pen;
    EXPECT_NEAR(across / down, 1.0997, 0.02) << across << " x " << down;
    // The view is wider than the track: its height fills the surface, in the middle.
    EXPECT_LE(bottom - top + 1, surface.height());
    EXPECT_GE(bottom - top + 1 + 2 * pen, surface.height() - 2);
    EXPECT_NEAR(left + right, surface.width() - 1, 2 + pen);
    // And a scale bar says the distances.
    EXPECT_FALSE(w.frmMap->ImgViewMap->ScaleBarRect().isEmpty());
    EXPECT_TRUE(w.frmMap->ImgViewMap->ScaleBarText().endsWith(QStringLiteral(" km")));
}

}  // namespace
}  // namespace velomar
