// The map's background through the main window: "Karte > Kartenquelle", an
// MBTiles file named on the command line, the section [Tiles] of
// Velomar.ini, and the calibration actions that belong to the picture.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/open_files.h"
#include "map/map_window.h"
#include "map/tile_map_view.h"
#include "platform/errors.h"
#include "program_test.h"
#include "tiles/tile_loader.h"
#include "tiles/tile_source.h"

namespace velomar {
namespace {

// Drives the real main window to check which background its map shows, picture or tiles, and what
// goes with that choice. Each test fills the fixture's folder with files or an ini, starts the
// window, changes the source by menu action, command line or direct call, and hands the window to
// ExpectSource, which compares menu marks, tile state and calibration actions in one place.
// Dialogs are scripted: answers are queued in dialogs.FileAnswers before the action that asks, and
// reports are read from dialogs.Messages. What is to be remembered for the next start is read from
// the ini only after Stop.
class MapSource : public test::TProgramTest {
protected:
    // Gives the copy a name of the test's choosing, so a test can vary the spelling of the ending.
    // A failed copy is recorded as a failure but the path is still returned, because ASSERT_TRUE
    // cannot be used in a function that returns a value.
    QString CopyMbTiles(const QString& name) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELOMAR_TEST_DATA_DIR "/tiles/plain_1.mbtiles"), file));
        return file;
    }
    // The expected action is compared by pointer with all four, so a second mark left behind fails
    // as surely as a missing one. The window is a parameter because a test may start two in turn.
    static void ExpectSource(TfrmGPSmain& w, QAction* checked) {
        for (QAction* a : {w.acKartenquelleBild, w.acKartenquelleMbTiles, w.acKartenquelleOrdner,
                           w.acKartenquelleServer})
            EXPECT_EQ(a->isChecked(), a == checked) << a->objectName().toStdString();
        const bool picture = checked == w.acKartenquelleBild;
        EXPECT_EQ(w.frmMap->HasTiles(), !picture);
        EXPECT_EQ(w.acSaveKalibrierung->isEnabled(), picture);
        EXPECT_EQ(w.acKarteReferenzpunkte->isEnabled(), picture);
        EXPECT_EQ(w.acEditCalibration->isEnabled(), picture);
        // Checked in one direction only: with tiles these actions must be off, while with a
        // picture their state depends on what is loaded and edited, so nothing is demanded of them
        // there.
        if (!picture) {
            for (QAction* a : {w.acUndo, w.acRedo, w.acResetCalibration, w.acClosePicture})
                EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
            EXPECT_FALSE(w.frmMap->EditingCalibration());
        }
    }
};

// A tile map in place of a picture: the calibration mode ends, and what the
// map said about the track's place on the picture goes until the picture is back.
TEST_F(MapSource, TheCalibrationRestsWhileTilesAreShown) {
    const QString log = dir.filePath(QStringLiteral("rundfahrt.nmea"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea"), log));
    const QString picture = dir.filePath(QStringLiteral("rundfahrt.jpg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.jpg"), picture));
    const QString tiles = CopyMbTiles(QStringLiteral("welt.mbtiles"));
    TfrmGPSmain& w = Start();
    w.OpenFromCommandLine(log, picture);  // a picture without calibration
    const QString fitted = QStringLiteral("Karte ohne Kalibrierung: Track eingepasst, nicht verortet");
    EXPECT_EQ(w.frmMap->StatusText(), fitted);
    // The mode must be on before the switch; otherwise the check in ExpectSource that tiles end it
    // would pass without proving anything.
    w.frmMap->SetEditCalibration(true);
    EXPECT_TRUE(w.acEditCalibration->isChecked());
    w.OpenMbTilesFile(tiles);
    ExpectSource(w, w.acKartenquelleMbTiles);
    EXPECT_EQ(w.frmMap->StatusText(), QString());
    w.acKartenquelleBild->trigger();
    ExpectSource(w, w.acKartenquelleBild);
    EXPECT_EQ(w.frmMap->StatusText(), fitted);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(MapSource, TheMenuOffersFourSources) {
    TfrmGPSmain& w = Start();
    const struct {
        QAction* Action;
        const char* Name;
        const char* Caption;
    } entries[] = {
        {w.acKartenquelleBild, "acKartenquelleBild", "Kartenbild"},
        {w.acKartenquelleMbTiles, "acKartenquelleMbTiles", "Kachelkarte (MBTiles)..."},
        {w.acKartenquelleOrdner, "acKartenquelleOrdner", "Kachelordner..."},
        {w.acKartenquelleServer, "acKartenquelleServer", "Kachelserver"},
    };
    ASSERT_NE(w.mnuKartenquelle, nullptr);
    EXPECT_EQ(w.mnuKartenquelle->title(), QStringLiteral("Kartenquelle"));
    // This has to stop the test on failure, since the loop below indexes the menu's actions up to
    // 3.
    ASSERT_EQ(w.mnuKartenquelle->actions().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.mnuKartenquelle->actions()[i], entries[i].Action);
        EXPECT_EQ(entries[i].Action->objectName(), QLatin1String(entries[i].Name));
        EXPECT_EQ(entries[i].Action->text(), QString::fromUtf8(entries[i].Caption));
        EXPECT_TRUE(entries[i].Action->isCheckable());
    }
    // The picture, as before, until the user chooses otherwise.
    ExpectSource(w, w.acKartenquelleBild);
}

TEST_F(MapSource, AnMbTilesFileOnTheCommandLineIsKeptForTheNextStart) {
    const QString log = dir.filePath(QStringLiteral("rundfahrt.nmea"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea"), log));
    // The mixed-case ending is deliberate: both IsMapPicture and the command line have to
    // recognise it whatever its case.
    const QString tiles = CopyMbTiles(QStringLiteral("welt.MBTiles"));
    EXPECT_TRUE(IsMapPicture(tiles));  // a drop sorts it beside the log as well
    TfrmGPSmain& w = Start();
    w.OpenFromCommandLine(log, tiles);
    EXPECT_TRUE(dialogs.Messages.empty());
    ExpectSource(w, w.acKartenquelleMbTiles);
    // The log was given together with the tiles, so its track and marker must have reached the
    // tile view and not just the picture view.
    EXPECT_TRUE(w.frmMap->TileViewMap->HasTrack());
    EXPECT_TRUE(w.frmMap->TileViewMap->MarkerVisible());
    Stop();
    // The number stands for the source: in these tests 0 goes with the picture, 1 with the MBTiles
    // file and 3 with the server.
    EXPECT_TRUE(IniLines().contains(QStringLiteral("Source=1")));
    EXPECT_TRUE(IniLines().contains(QStringLiteral("MbTiles=") + tiles));

    TfrmGPSmain& again = Start();
    ExpectSource(again, again.acKartenquelleMbTiles);
    // Back to the picture: the calibration can be saved again.
    again.acKartenquelleBild->trigger();
    ExpectSource(again, again.acKartenquelleBild);
    Stop();
    EXPECT_TRUE(IniLines().contains(QStringLiteral("Source=0")));
    // Choosing the picture changes the source number alone; the path of the tiles stays stored.
    EXPECT_TRUE(IniLines().contains(QStringLiteral("MbTiles=") + tiles));
}

TEST_F(MapSource, WhatCannotBeShownIsReportedAndTheMapStaysAsItWas) {
    TfrmGPSmain& w = Start();
    // No MBTiles file: a German message naming it.
    dialogs.FileAnswers.push_back(WriteFile(QStringLiteral("kaputt.mbtiles"), QByteArray(3000, 'x')));
    // An MBTiles file is an SQLite database, which a run of the letter x is not, so opening it has
    // to fail.
    w.acKartenquelleMbTiles->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("kaputt.mbtiles"))) << dialogs.Messages[0].Text.toStdString();
    ExpectSource(w, w.acKartenquelleBild);
    // A folder without tiles, then one with a level of them.
    dialogs.FileAnswers.push_back(dir.path());
    w.acKartenquelleOrdner->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains(QStringLiteral("keine Kacheln")));
    ExpectSource(w, w.acKartenquelleBild);
    // The folders follow level/column/row, here level 3, column 4, row 2. The PNG holds plain text
    // and the folder is still accepted without a new message, so choosing a folder depends on its
    // layout and not on readable images.
    QDir().mkpath(dir.filePath(QStringLiteral("kacheln/3/4")));
    WriteFile(QStringLiteral("kacheln/3/4/2.png"), QByteArray("not a picture"));
    dialogs.FileAnswers.push_back(dir.filePath(QStringLiteral("kacheln")));
    w.acKartenquelleOrdner->trigger();
    EXPECT_EQ(dialogs.Messages.size(), 2u);
    ExpectSource(w, w.acKartenquelleOrdner);
    // The dialog cancelled: nothing changes.
    w.acKartenquelleMbTiles->trigger();
    // No answer was queued for this dialog, which counts as cancelling. Qt changes the mark of a
    // checkable action before its handler runs, so the window has to put the mark back on the
    // folder entry.
    ExpectSource(w, w.acKartenquelleOrdner);
}

TEST_F(MapSource, AFileOfTheLastRunThatIsGoneLeavesThePictureAndSaysWhy) {
    // The ini must exist before Start, as the window takes its source from it while starting.
    WriteIni("[Tiles]\nSource=1\nMbTiles=" + dir.filePath(QStringLiteral("weg.mbtiles")).toUtf8() + "\n");
    TfrmGPSmain& w = Start();
    // Lets work queued during the start run, so that a report made from the event loop is counted
    // below.
    QCoreApplication::processEvents();
    ExpectSource(w, w.acKartenquelleBild);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("weg.mbtiles"))) << dialogs.Messages[0].Text.toStdString();
}

TEST_F(MapSource, TileServersOfVelomarIniBesideThePreset) {
    // The disk cache in the test's folder, not the user's.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    // The first server is complete and selected by name; the second lacks {z}. Both point to the
    // local machine, so the test needs no outside tile server for them.
    WriteIni("[Tiles]\nSource=3\nServer=Lokal\nServer1Name=Lokal\nServer1Url=http://127.0.0.1:9/{z}/{x}/{y}.png\n"
             "Server1Attribution=Lokale Kacheln\nServer1MaxZoom=12\nServer2Name=Kaputt\n"
             "Server2Url=http://127.0.0.1:9/{x}/{y}.png\n");
    {
        TfrmGPSmain& w = Start();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.Messages.empty());
        ExpectSource(w, w.acKartenquelleServer);
        const TTileSourceInfo& info = w.frmMap->TileViewMap->Loader()->Source().Info();
        EXPECT_EQ(info.Name, QStringLiteral("Lokal"));
        EXPECT_EQ(info.Attribution, QStringLiteral("Lokale Kacheln"));
        EXPECT_EQ(info.MaxZoom, 12);
        // A template without {z}: the German message names it, and the map stays as it was.
        EXPECT_THROW(w.OpenTileServer(QStringLiteral("Kaputt")), EVelomarError);
        // The loader is asked again after each attempt, so the check sees the source in use now
        // rather than the one info was taken from.
        EXPECT_EQ(w.frmMap->TileViewMap->Loader()->Source().Info().Name, QStringLiteral("Lokal"));
        // The preset by its name.
        w.OpenTileServer(QStringLiteral("OpenStreetMap"));
        EXPECT_EQ(w.frmMap->TileViewMap->Loader()->Source().Info().Attribution,
                  QStringLiteral("\u00a9 OpenStreetMap contributors"));
        Stop();
    }
    // The servers are written back as they were read.
    const QStringList lines = IniLines();
    // Server names the last one opened, no longer Lokal, and the entry that was refused keeps its
    // template unchanged.
    for (const char* line : {"Source=3", "Server=OpenStreetMap", "Server1Name=Lokal", "Server1MaxZoom=12",
                             "Server2Url=http://127.0.0.1:9/{x}/{y}.png"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    // A null value means the variable was not set before, so it is removed rather than left empty;
    // later tests in this process see the old environment.
    if (cache.isNull()) qunsetenv("XDG_CACHE_HOME");
    else qputenv("XDG_CACHE_HOME", cache);
}

}  // namespace
}  // namespace velomar
