// The main window as a desktop program: files from the command line and by
// drag and drop, "Zuletzt geöffnet", the title, the keys, what is remembered
// between runs, the tool windows after a restart, tooltips.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "app/options_dialog.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "import/fault_report.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/numeric_field.h"
#include "satview/sat_view.h"
#include "test_data.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

// The whole title while no log is loaded. With a log, its file name and a dash come before it.
const QString kTitle = QStringLiteral("Quendal Velomar");

// Runs the main window inside the test process, with its settings file in the test folder dir and
// its dialogs answered by a fake. A restart is Stop followed by Start on the same folder, so
// whatever the second window knows has come through Velomar.ini.
class Desktop : public test::TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ASSERT_DATA_FILE(test::DataFile("nmea/bu353s4.log"));
    }

    // The tool windows reach the screen after the main window.
    TfrmGPSmain& Start() { return StartShown(); }

    // A copy of a real log (25 positions, no faulty lines) under Name in the test folder.
    QString Log(const QString& name) const {
        const QString target = dir.filePath(name);
        // The name may contain a folder, as in "touren/tour.log", and QFile::copy does not create
        // one.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so a copy left by an earlier call with the same name
        // has to go first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(test::DataFile("nmea/bu353s4.log")), target));
        return target;
    }
    // Writes a plain 400 x 300 picture into the test folder and returns its full path, the form
    // that PictureFileName is compared with.
    QString Picture(const QString& name) const {
        QImage picture(400, 300, QImage::Format_ARGB32);
        picture.fill(0xFF80A080u);
        const QString file = dir.filePath(name);
        EXPECT_TRUE(picture.save(file));  // the format its name says
        return file;
    }
    // The settings file without its blank lines, so an index into the result counts section
    // headings and keys alone. A missing file gives an empty list, which makes the checks on it
    // fail instead of crash.
    QStringList IniLines() const {
        QFile file(dir.filePath(QStringLiteral("Velomar.ini")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line.trimmed());
        }
        return lines;
    }
    // The texts as the actions hold them, mnemonic marks included: a literal "&" in a file name
    // appears here as "&&".
    QStringList RecentEntries() const {
        QStringList texts;
        for (QAction* a : window->mnuRecent->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    // Counts from 0 while the object names count from 1, so RecentAction(1) is acRecentLog2, the
    // second newest log. Gives null when there is no such action, which one test uses to prove the
    // upper limit.
    QAction* RecentAction(int i) const {
        return window->findChild<QAction*>(QStringLiteral("acRecentLog%1").arg(i + 1));
    }

    // Drags Files over the main window at Place (in the coordinates of Over)
    // and drops them there, the way the desktop hands a drop to the window.
    bool Drop(const QList<QUrl>& urls, QWidget* over, QPoint place) {
        // The events keep just a pointer to this data, so it has to live until the drop and the
        // event processing after it are done.
        QMimeData data;
        data.setUrls(urls);
        // The events go to the native window handle, not to a widget, so Qt itself finds the
        // widget under the pointer as it does for a real drag. That is why the place is first
        // mapped into window coordinates.
        QWindow* handle = window->windowHandle();
        const QPointF at = over->mapTo(window.get(), place);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &enter);
        // A refused drag is ended with a leave event, and no drop is sent after it. The caller
        // sees false, just as for a drop that was sent but not accepted.
        if (!enter.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(handle, &leave);
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drop);
        // The files open once the drop has returned.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    static QList<QUrl> Urls(const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& f : files) urls << QUrl::fromLocalFile(f);
        return urls;
    }

};

// ---- Opening -------------------------------------------------------------------

TEST_F(Desktop, TheCommandLinesLogLoadsFirstThenItsPicture) {
    // The sample log: its three damaged lines are reported while it loads.
    const QString log = dir.filePath(QStringLiteral("rundfahrt.nmea"));
    // The sample is copied so that the log and the picture share one folder, which the relative
    // names below are resolved against.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELOMAR_SAMPLES_DIR "/rundfahrt.nmea"), log));
    const QString picture = Picture(QStringLiteral("karte.bmp"));
    TfrmGPSmain& w = Start();
    EXPECT_EQ(w.windowTitle(), kTitle);
    // Given relative to the folder the program was started in.
    const QString startFolder = QDir::currentPath();
    // The current folder belongs to the whole process, so it is changed just for this call and put
    // back at once. The later checks expect full paths, which must not depend on it any more.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    w.OpenFromCommandLine(QStringLiteral("rundfahrt.nmea"), QStringLiteral("karte.bmp"));
    QDir::setCurrent(startFolder);
    EXPECT_TRUE(dialogs.Messages.empty());
    // The report of faulty lines blocks nothing: it opens once the lines are numbered.
    EXPECT_TRUE(dialogs.ModalWindows.empty());
    // The report window is created when the check in the background is finished, so looking for it
    // before this wait would be a race.
    w.WaitForLogCheck();
    ASSERT_NE(w.frmFaultReport, nullptr);
    EXPECT_TRUE(w.frmFaultReport->isVisible());
    EXPECT_EQ(w.frmFaultReport->FileName(), QDir::toNativeSeparators(log));
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 600);
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(log));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("rundfahrt.nmea \u2013 Quendal Velomar"));
    EXPECT_EQ(w.frmMap->PictureFileName, picture);
    EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
    EXPECT_EQ(w.RecentLogs(), QStringList{log});
}

TEST_F(Desktop, ACommandLineFileThatIsMissingIsReported) {
    const QString picture = Picture(QStringLiteral("karte.bmp"));
    TfrmGPSmain& w = Start();
    // The missing log comes first here, so the test also shows that its failure does not stop the
    // picture after it.
    w.OpenFromCommandLine(dir.filePath(QStringLiteral("fehlt.nmea")), picture);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Die Datei wurde nicht gefunden:\n") +
                                            QDir::toNativeSeparators(dir.filePath(QStringLiteral("fehlt.nmea"))));
    EXPECT_EQ(w.windowTitle(), kTitle);
    EXPECT_TRUE(w.PanelText(2).isEmpty());
    // The picture is loaded all the same.
    EXPECT_EQ(w.frmMap->PictureFileName, picture);
    // Cleared so that the count of one below belongs to the second call alone.
    dialogs.Messages.clear();
    // An empty log name means that no log was given. It must not add a message of its own, so the
    // missing picture is the sole report.
    w.OpenFromCommandLine(QString(), dir.filePath(QStringLiteral("fehlt.jpg")));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith(QStringLiteral("fehlt.jpg")));
    EXPECT_EQ(w.frmMap->PictureFileName, picture);
}

TEST_F(Desktop, DroppedOnTheWindowALogAndAPictureLoadAsFromTheMenu) {
    const QString log = Log(QStringLiteral("tour.log"));
    const QString picture = Picture(QStringLiteral("karte.bmp"));
    TfrmGPSmain& w = Start();
    // Anywhere on the window: here on the graph.
    QWidget* graph = w.frmGraph->ImgViewGraph->viewport();
    // The picture stands before the logs to show that files are sorted by kind and not by place.
    // Both logs are copies of the same data, so the count of 25 cannot tell them apart; the panel
    // text and the title do.
    EXPECT_TRUE(Drop(Urls({picture, log, Log(QStringLiteral("zweites.nmea"))}), graph, QPoint(50, 30)));
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(log));  // the first log of the drop
    EXPECT_EQ(w.windowTitle(), QStringLiteral("tour.log \u2013 Quendal Velomar"));
    EXPECT_EQ(w.frmMap->PictureFileName, picture);
    EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.FileRequests.empty());  // no dialog was needed
}

TEST_F(Desktop, APictureDroppedOnTheMapAsksAboutAnUnsavedCalibrationFirst) {
    const QString first = Picture(QStringLiteral("erste.bmp"));
    const QString second = Picture(QStringLiteral("zweite.jpg"));
    TfrmGPSmain& w = Start();
    w.OpenLogFile(Log(QStringLiteral("tour.log")));
    w.OpenPictureFile(first);
    // Editing has to be switched on before the mouse calls. The drag from (10, 10) to (40, 30)
    // then leaves a calibration that differs from the saved state, which the question below
    // depends on.
    w.acEditCalibration->trigger();
    w.frmMap->ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
    w.frmMap->ImgViewMapMouseMove(40, 30, false);
    w.frmMap->ImgViewMapMouseUp();
    ASSERT_TRUE(w.frmMap->CalibrationChanged);

    QWidget* map = w.frmMap->ImgViewMap->viewport();
    const QPoint middle(map->width() / 2, map->height() / 2);
    // The answer has to be ready before the drop, because the question comes up while Drop is
    // still processing events.
    dialogs.MessageAnswers = {TModalResult::Cancel};
    // The drop counts as accepted even though the user then cancels: the window takes the files
    // first and asks once the drop has returned. The picture that stays loaded shows the effect of
    // the cancel.
    EXPECT_TRUE(Drop(Urls({second}), map, middle));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("M\u00f6chten Sie die aktuelle Kalibrierung")));
    EXPECT_EQ(w.frmMap->PictureFileName, first);

    dialogs.MessageAnswers = {TModalResult::No};
    EXPECT_TRUE(Drop(Urls({second}), map, middle));
    EXPECT_EQ(w.frmMap->PictureFileName, second);
    // Answering No must discard the changed calibration, so no file for the first picture may
    // appear.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("erste.kal"))));
}

TEST_F(Desktop, OnlyLocalFilesAreTakenFromADrop) {
    TfrmGPSmain& w = Start();
    QWidget* central = w.centralWidget();
    // A web address, a folder and an empty list are each refused when the drag enters, so no drop
    // follows and no message appears.
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/tour.nmea"))}, central, QPoint(100, 100)));
    EXPECT_FALSE(Drop(Urls({dir.path()}), central, QPoint(100, 100)));  // a folder
    EXPECT_FALSE(Drop({}, central, QPoint(100, 100)));
    EXPECT_EQ(w.Tracks.Count(), 0);
    EXPECT_TRUE(dialogs.Messages.empty());
    // A file that is not a log is tried as one and reported as the menu would.
    const QString text = dir.filePath(QStringLiteral("leer.txt"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, leaving it empty.
    QFile(text).open(QIODevice::WriteOnly);
    // Accepted because it is a local file. Its content is looked at later, when it is loaded as a
    // log.
    EXPECT_TRUE(Drop(Urls({text}), central, QPoint(100, 100)));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("Logfile laden: ")));
    EXPECT_EQ(w.windowTitle(), kTitle);
    EXPECT_TRUE(w.RecentLogs().isEmpty());
}

TEST_F(Desktop, TheOpenDialogsFilterByFormatAndStartInTheFolderLastUsed) {
    const QString log = Log(QStringLiteral("touren/tour.log"));
    const QString picture = Picture(QStringLiteral("tour.bmp"));
    QDir(dir.path()).mkdir(QStringLiteral("karten"));
    // Moves the picture to a folder other than the log's, so that the two remembered folders can
    // be told apart.
    QFile::rename(picture, dir.filePath(QStringLiteral("karten/tour.bmp")));
    {
        TfrmGPSmain& w = Start();
        // The answers are used in the order of the requests, so the log has to come before the
        // picture, like the two triggers below.
        dialogs.FileAnswers = {log, dir.filePath(QStringLiteral("karten/tour.bmp"))};
        w.acOpenLogfile->trigger();
        w.acOpenKarte->trigger();
        ASSERT_EQ(dialogs.FileRequests.size(), 2u);
        EXPECT_EQ(dialogs.FileRequests[0].Options.InitialDir, dir.path());  // the program's folder at first
        EXPECT_EQ(dialogs.FileRequests[0].Options.Filter,
                  QStringLiteral("NMEA-Logs (*.nmea *.nma *.log *.txt);;GPSU (*.gps *.txt);;"
                                 "PocketGPS (*.csv *.txt);;Alle Dateien (*)"));
        EXPECT_EQ(dialogs.FileRequests[1].Options.InitialDir, dir.path());
        Stop();
    }
    dialogs.FileRequests.clear();
    TfrmGPSmain& w = Start();
    w.acOpenLogfile->trigger();  // cancelled
    w.acOpenKarte->trigger();
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    // No file was chosen in this run, so both folders can come from nowhere but the settings the
    // first run left behind.
    EXPECT_EQ(dialogs.FileRequests[0].Options.InitialDir, dir.filePath(QStringLiteral("touren")));
    EXPECT_EQ(dialogs.FileRequests[1].Options.InitialDir, dir.filePath(QStringLiteral("karten")));
    // A folder that is gone: the program's folder again.
    Stop();
    // Removed between Stop and Start, so the settings still name a folder that the new window can
    // no longer find.
    QDir(dir.filePath(QStringLiteral("touren"))).removeRecursively();
    dialogs.FileRequests.clear();
    Start().acOpenLogfile->trigger();
    EXPECT_EQ(dialogs.FileRequests[0].Options.InitialDir, dir.path());
}

// ---- Zuletzt geöffnet ----------------------------------------------------------

TEST_F(Desktop, RecentLogsComeBackAfterARestartNewestFirst) {
    const QString a = Log(QStringLiteral("a.nmea"));
    // The "&" in the name is there for the menu, where a single one would be taken as a mnemonic
    // and vanish.
    const QString b = Log(QStringLiteral("b & c.log"));
    {
        TfrmGPSmain& w = Start();
        EXPECT_FALSE(w.mnuRecent->isEnabled());  // nothing opened yet
        w.OpenLogFile(a);
        w.OpenLogFile(b);
        // Opening a, b and a again has to give a, b: a known log moves to the top and is not
        // entered twice.
        w.OpenLogFile(a);  // once only, at the top again
        EXPECT_EQ(w.RecentLogs(), (QStringList{a, b}));
        Stop();
    }
    // This compares a whole line, so the newest log is stored under Log1 by its full path.
    EXPECT_TRUE(IniLines().contains(QStringLiteral("Log1=") + a));
    TfrmGPSmain& w = Start();
    EXPECT_EQ(w.windowTitle(), kTitle);  // the log itself is not reopened
    EXPECT_EQ(w.Tracks.Count(), 0);
    EXPECT_TRUE(w.mnuRecent->isEnabled());
    EXPECT_EQ(w.mnuRecent->title(), QStringLiteral("&Zuletzt ge\u00f6ffnet"));
    // The digits carry the mnemonics, while the "&" of the file name is doubled. The last two
    // entries are the separator and the command that clears the list.
    EXPECT_EQ(RecentEntries(), (QStringList{QStringLiteral("&1  ") + QDir::toNativeSeparators(a),
                                            QStringLiteral("&2  ") + QDir::toNativeSeparators(dir.path()) +
                                                QStringLiteral("/b && c.log"),
                                            "-", QStringLiteral("Liste leeren")}));
    // A tooltip knows no mnemonics, so the path appears here with its single "&".
    EXPECT_EQ(RecentAction(1)->toolTip(), QDir::toNativeSeparators(b));
    // The second entry is b. Opening it moves it up, so the order a, b turns into b, a.
    RecentAction(1)->trigger();
    EXPECT_EQ(w.PanelText(2), QDir::toNativeSeparators(b));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("b & c.log \u2013 Quendal Velomar"));
    EXPECT_EQ(w.RecentLogs(), (QStringList{b, a}));
    EXPECT_TRUE(dialogs.FileRequests.empty());
}

TEST_F(Desktop, AMissingRecentLogIsReportedAndTakenOffTheList) {
    const QString a = Log(QStringLiteral("a.nmea"));
    const QString gone = Log(QStringLiteral("weg.nmea"));
    TfrmGPSmain& w = Start();
    w.OpenLogFile(a);
    w.OpenLogFile(gone);
    // Opening a once more pushes the other log down to second place, where RecentAction(1) finds
    // it, and leaves a as the loaded log.
    w.OpenLogFile(a);
    ASSERT_TRUE(QFile::remove(gone));
    const QString panel = w.PanelText(2);
    RecentAction(1)->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Die Datei wurde nicht gefunden:\n%1\n\nSie wird aus der Liste "
                             "\u201EZuletzt ge\u00f6ffnet\u201C entfernt.")
                  .arg(QDir::toNativeSeparators(gone)));
    EXPECT_EQ(w.RecentLogs(), QStringList{a});
    EXPECT_EQ(RecentEntries().size(), 3);  // one entry, the line, "Liste leeren"
    EXPECT_EQ(w.PanelText(2), panel);      // the loaded log stays
    Stop();
    // The line has to match in full, so the place of the removed log is written as an empty value.
    EXPECT_TRUE(IniLines().contains(QStringLiteral("Log2=")));
}

TEST_F(Desktop, TheRecentListKeepsEightAndCanBeCleared) {
    TfrmGPSmain& w = Start();
    QStringList opened;
    for (int i = 1; i <= 10; ++i) {
        // Newest first, like the list under test. After ten logs its first eight are log10 down to
        // log3.
        opened.prepend(Log(QStringLiteral("log%1.nmea").arg(i)));
        w.OpenLogFile(opened.front());
    }
    EXPECT_EQ(w.RecentLogs(), opened.mid(0, 8));
    EXPECT_NE(RecentAction(7), nullptr);
    // There are eight actions and no ninth, so index 8 finds nothing.
    EXPECT_EQ(RecentAction(8), nullptr);
    // A log that fails to load does not go onto the list.
    const QString empty = dir.filePath(QStringLiteral("leer.nmea"));
    // Creates an empty file, which holds no positions and therefore cannot be loaded as a log.
    QFile(empty).open(QIODevice::WriteOnly);
    w.OpenLogFile(empty);
    EXPECT_EQ(w.RecentLogs().front(), opened.front());
    w.acRecentClear->trigger();
    EXPECT_TRUE(w.RecentLogs().isEmpty());
    EXPECT_FALSE(w.mnuRecent->isEnabled());
    Stop();
    // The cleared list has to reach the settings as well, or the old logs would be back after a
    // restart.
    EXPECT_TRUE(IniLines().contains(QStringLiteral("Log1=")));
}

// ---- Keys -------------------------------------------------------------------------

TEST_F(Desktop, ShortcutsAreTheDesktopsUsualOnes) {
    TfrmGPSmain& w = Start();
    const std::pair<QAction*, QKeySequence> expected[] = {
        {w.acOpenLogfile, QKeySequence(QStringLiteral("Ctrl+O"))},
        {w.acOpenKarte, QKeySequence(QStringLiteral("Ctrl+Shift+O"))},
        {w.acSaveKalibrierung, QKeySequence(QStringLiteral("Ctrl+S"))},
        {w.acExit, QKeySequence(QStringLiteral("Ctrl+Q"))},
        {w.acAbout, QKeySequence(QStringLiteral("F1"))},
    };
    // Checks the assignment; the key presses below then show that the shortcuts reach their
    // actions through the window.
    for (const auto& [action, keys] : expected) EXPECT_EQ(action->shortcut(), keys) << action->objectName().toStdString();
    // Typed on the window.
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(dialogs.ModalWindows.size(), 1u);
    EXPECT_EQ(dialogs.ModalWindows[0], QStringLiteral("frmAbout"));
    // No file answer is queued, so both dialogs end without a file. What counts is the kind of
    // each request and their order.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(dialogs.FileRequests[0].Kind, TFakeDialogs::TFileKind::Open);
    EXPECT_EQ(dialogs.FileRequests[1].Kind, TFakeDialogs::TFileKind::Picture);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Messages.size(), 1u);  // no map picture to save a calibration for
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("Bitte erst eine Karte laden.")));
    // Comes last because it closes the window the other keys are typed on.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Desktop, TheGraphsKeysMoveTheMapMarkerAndTheSkyView) {
    TfrmGPSmain& w = Start();
    w.OpenLogFile(Log(QStringLiteral("tour.log")));
    QWidget* graph = w.frmGraph->ImgViewGraph;
    // After loading, the keys go to the graph.
    EXPECT_EQ(w.focusWidget(), graph);
    // Index is the position expected after the key. It builds on the presses before it, so the
    // order of the rows matters.
    struct Press {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Index;
    };
    // From position 0, Right goes to 1 and Shift+Right ten further to 11. End goes to 24, the last
    // of 25 positions, Left back to 23 and Home to 0.
    for (const Press& p : {Press{Qt::Key_Right, Qt::NoModifier, 1}, Press{Qt::Key_Right, Qt::ShiftModifier, 11},
                           Press{Qt::Key_End, Qt::NoModifier, 24}, Press{Qt::Key_Left, Qt::NoModifier, 23},
                           Press{Qt::Key_Home, Qt::NoModifier, 0}}) {
        QTest::keyClick(graph, p.Key, p.Modifiers);
        // The keys go to the graph alone. The map and the sky view have to follow it to the same
        // index.
        EXPECT_EQ(w.frmMap->SelectedIndex, p.Index) << p.Key;
        EXPECT_EQ(w.frmSatView->CurrentIndex(), p.Index) << p.Key;
        EXPECT_EQ(w.frmGraph->CurrentPos(), w.Tracks.Get(0)->Get(p.Index));
        EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
    }
    // A click into the graph gives it the keys back.
    w.frmFarbenType->rbHoehe->setFocus();
    QTest::mouseClick(w.frmGraph->ImgViewGraph->viewport(), Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_EQ(w.focusWidget(), graph);
}

// ---- Remembered between runs ---------------------------------------------------

TEST_F(Desktop, TheLayoutComesBackAfterARestart) {
    {
        TfrmGPSmain& w = Start();
        // The sizes and the handle add up to the splitter's full height. With any other sum
        // QSplitter would spread the difference, and the graph would not be exactly 260 high.
        w.Splitter1->setSizes({260, w.Splitter1->height() - w.Splitter1->handleWidth() - 260});
        w.frmGraph->rbHDOP->click();
        w.frmGraph->rbXStrecke->click();
        w.frmMap->GaugeBarPenWidth->setValue(6);
        w.frmMap->GaugeBarDunkeln->setValue(100);
        w.frmMap->GaugeBarZoom->setValue(-40);
        // Makes sure that the layout took the height before it is saved, so that a later mismatch
        // points to the settings.
        ASSERT_EQ(w.panGraph->height(), 260);
        Stop();
    }
    // The 22 keys as they were, then the desktop's section.
    const QStringList lines = IniLines();
    ASSERT_GE(lines.size(), 24);
    EXPECT_EQ(lines[0], "[Main]");
    EXPECT_EQ(lines[19], "[Options]");
    EXPECT_EQ(lines[24], "[Desktop]");
    // Both folders are empty because this run opened no log and no picture.
    EXPECT_EQ(lines.mid(25, 8), (QStringList{"GraphHeight=260", "GraphValue=5", "GraphXAxis=12", "MapPenWidth=6",
                                             "MapBrightness=100", "MapZoom=-40", "LogFolder=", "PictureFolder="}));
    EXPECT_EQ(lines[33], "[RecentLogs]");

    TfrmGPSmain& w = Start();
    EXPECT_EQ(w.panGraph->height(), 260);
    EXPECT_TRUE(w.frmGraph->rbHDOP->isChecked());
    EXPECT_TRUE(w.frmGraph->rbXStrecke->isChecked());
    EXPECT_EQ(w.frmMap->GaugeBarPenWidth->value(), 6);
    EXPECT_EQ(w.frmMap->GaugeBarDunkeln->value(), 100);
    EXPECT_EQ(w.frmMap->GaugeBarZoom->value(), -40);
    // The slider runs against the scale: -40 gives 10 to the power of 40 / 100, about 2.51, so
    // lower values enlarge the picture.
    EXPECT_NEAR(w.frmMap->ImgViewMap->Scale(), std::pow(10.0, 0.4), 1e-5);
    // A log loaded now is drawn as it was chosen.
    w.OpenLogFile(Log(QStringLiteral("tour.log")));
    // The choice has to survive the loading of a log too, not just show on the buttons.
    EXPECT_EQ(w.frmGraph->YKind(), vk::HDOP);
    EXPECT_EQ(w.frmGraph->XKind(), vk::Distance);
    EXPECT_EQ(w.frmMap->PenWidth(), 6);
}

TEST_F(Desktop, AGraphPanelTallerThanTheWindowLeavesTheMapSomeRoom) {
    QFile ini(dir.filePath(QStringLiteral("Velomar.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Desktop]\nGraphHeight=5000\n");
    // Closing writes the buffered text to disk, which has to happen before Start reads the
    // settings.
    ini.close();
    TfrmGPSmain& w = Start();
    EXPECT_GE(w.panMap->height(), 1);
    EXPECT_LT(w.panGraph->height(), w.height());
}

TEST_F(Desktop, ToolWindowsShownAtTheEndComeBackInFrontOfTheMainWindow) {
    {
        TfrmGPSmain& w = Start();
        // The colour window alone is switched on by hand. The sky view is expected on the screen
        // without any action here.
        w.acFarbauswahl->trigger();
        Stop();
    }
    // Built directly and not through Start, which would also show the window: the checks below
    // need the state before that.
    window = std::make_unique<TfrmGPSmain>(dir.path());
    TfrmGPSmain& w = *window;
    // Before the main window is up, both wait off the screen ...
    EXPECT_TRUE(w.acFarbauswahl->isChecked());
    EXPECT_TRUE(w.acViewSatelliten->isChecked());
    // With this attribute a widget counts as shown for Qt but does not appear on the screen. The
    // menu entries can thus be checked already while the windows still wait.
    EXPECT_TRUE(w.frmFarbenType->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_TRUE(w.frmSatView->testAttribute(Qt::WA_DontShowOnScreen));
    w.show();
    // The tool windows come up through the event loop after the main window, so the events have to
    // run before the checks.
    QCoreApplication::processEvents();
    // ... and then come onto it, after the main window.
    for (QWidget* tool : {static_cast<QWidget*>(w.frmFarbenType), static_cast<QWidget*>(w.frmSatView)}) {
        EXPECT_TRUE(tool->isVisible()) << tool->objectName().toStdString();
        EXPECT_FALSE(tool->testAttribute(Qt::WA_DontShowOnScreen)) << tool->objectName().toStdString();
        ASSERT_NE(tool->windowHandle(), nullptr);
        EXPECT_TRUE(tool->windowHandle()->isVisible());
        // The transient parent is what tells the window system to keep a tool window in front of
        // the main window.
        EXPECT_EQ(tool->windowHandle()->transientParent(), w.windowHandle());
    }
    EXPECT_TRUE(w.acFarbauswahl->isChecked());
    EXPECT_TRUE(w.acViewSatelliten->isChecked());
}

// ---- Tooltips ---------------------------------------------------------------------

// Sliders, numeric fields and pictures without a caption say what they are.
TEST_F(Desktop, EveryControlWithoutTextHasATooltip) {
    TfrmGPSmain& w = Start();
    QList<QWidget*> windows = {&w, w.frmFarbenType, w.frmSatView, w.frmOptionen};
    // Counts the controls that were examined, so that a search that finds nothing cannot pass as a
    // success.
    int checked = 0;
    for (QWidget* top : windows) {
        // The search goes through all levels and also into windows that are children of another
        // one. Such a control can be counted twice, so the total is checked as a lower limit.
        for (QWidget* child : top->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(child);
            // A label with text explains itself, so labels matter here only when they show a
            // picture and nothing else.
            const bool picture = label != nullptr && label->text().isEmpty() && !label->pixmap().isNull();
            const bool textless = picture || qobject_cast<QSlider*>(child) != nullptr ||
                                  qobject_cast<TNumericField*>(child) != nullptr ||
                                  child->inherits("velomar::TColourPicture") || child->objectName() == "imgSatView";
            if (!textless) continue;
            ++checked;
            EXPECT_FALSE(child->toolTip().isEmpty()) << child->objectName().toStdString();
        }
    }
    // The map's three sliders and six pictures, the logo, the colour window's
    // five pictures, the sky, the two numeric fields.
    EXPECT_GE(checked, 3 + 6 + 1 + 5 + 1 + 2);
}

}  // namespace
}  // namespace velomar
