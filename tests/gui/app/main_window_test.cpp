// The whole program through its main window: start-up and shut-down with the
// settings file, the actions, and the views following each other.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QLabel>
#include <QRadioButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "checkview/log_check_window.h"
#include "colour/colour_window.h"
#include "graph/graph_window.h"
#include "import/fault_report.h"
#include "import/progress_window.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "map/reference_dialog.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "signals/signal_window.h"
#include "test_data.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

// The name of a log is appended directly, so the path has to keep its closing slash. The two
// literals are joined at compile time, which means VELOMAR_TEST_DATA_DIR must be a string literal
// itself.
const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");

// Adds to the program fixture a way to listen to the graph: RecordGraphPositions hooks into the
// running main window, and Reported gives back what came through since then. A test that cares
// about the reports of a load has to hook in after Start, when the window exists, and before
// OpenLog.
class MainWindow : public test::TProgramTest {
protected:
    // Records what the graph reports, passing it on to the main window.
    void RecordGraphPositions() {
        // The list is shared between the fixture and the handler, so neither can be left with a
        // dangling pointer, whichever goes first. Each call starts a fresh, empty list.
        auto reported = std::make_shared<std::vector<int>>();
        recorded_ = reported;
        // The old handler is copied before the new one takes its place. It is called without a
        // check, so the main window must have set it already.
        TPositionChangedEvent original = window->frmGraph->OnPositionChanged;
        window->frmGraph->OnPositionChanged = [reported, original](int index) {
            reported->push_back(index);
            // Without this call the main window would hear nothing of the cursor, and the tests
            // could not check the map and the sky view while recording.
            original(index);
        };
    }
    // The reference belongs to the list that is current at the call. After another
    // RecordGraphPositions it has to be fetched again.
    const std::vector<int>& Reported() const { return *recorded_; }


private:
    // An empty list from the beginning, not a null pointer, so Reported can be called before
    // anything was recorded.
    std::shared_ptr<std::vector<int>> recorded_ = std::make_shared<std::vector<int>>();
};

// No settings file is written before Start, so what is checked here are the built-in places and
// sizes. The main window's four numbers come back in the settings file that the first stop writes.
TEST_F(MainWindow, FirstStartPlacesTheWindowsAsDesigned) {
    TfrmGPSmain& w = Start();
    EXPECT_EQ(OuterBounds(w), QRect(289, 158, 927, 750));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quendal Velomar"));
    EXPECT_TRUE(w.frmSatView->isVisible());
    EXPECT_TRUE(w.acViewSatelliten->isChecked());
    EXPECT_FALSE(w.frmFarbenType->isVisible());
    EXPECT_FALSE(w.acFarbauswahl->isChecked());
    EXPECT_TRUE(w.acKarteZoomBesser->isChecked());
    // The check mark of the action and the flag of the map are two separate states, which is why
    // both are looked at.
    EXPECT_TRUE(w.frmMap->ZoomDetails);
    EXPECT_EQ(w.frmGraph->parentWidget(), w.panGraph);
    EXPECT_EQ(w.frmMap->parentWidget(), w.panMap);
    // A third of the splitter's room (181 pixels before the graph grew with the window).
    const int room = w.Splitter1->height() - w.Splitter1->handleWidth();
    // Dividing by 3.0 and rounding matters: a room of 500 pixels gives 166.67 and so 167, where a
    // division of whole numbers would give 166. The map gets the rest, 333, and the next check
    // makes sure that no pixel is lost between them.
    EXPECT_EQ(w.panGraph->height(), std::lround(room / 3.0));
    EXPECT_EQ(w.panGraph->height() + w.panMap->height(), room);
    // At least as wide as designed, and wide enough for long texts.
    EXPECT_GE(w.StatusPanels[0]->width(), 250);
    EXPECT_GE(w.StatusPanels[1]->width(), 200);
    const QString longest[2] = {QStringLiteral("Logfile: 1400000 Zeilen  Positionen: 200000"),
                                QStringLiteral("Strecke: 1.234,57 km / Zeit: 23:59:59")};
    // Each text is measured in the font of its own panel and compared with the contents rectangle,
    // which leaves out the frame and the margins. The panel's full width would let a text pass
    // that is cut off at the edge.
    for (int i = 0; i < 2; ++i)
        EXPECT_LE(w.StatusPanels[i]->fontMetrics().horizontalAdvance(longest[i]),
                  w.StatusPanels[i]->contentsRect().width()) << i;
    EXPECT_EQ(w.Image1->size(), QSize(32, 32));
    // With a width of 900 the left edge must lie beyond 860. The picture is 32 pixels wide, so it
    // ends beyond 892 and fewer than 8 pixels stay free to its right.
    EXPECT_GT(w.Image1->geometry().left(), w.width() - 40);
    EXPECT_TRUE(dialogs.Messages.empty());
    ASSERT_NE(w.Settings(), nullptr);
    EXPECT_EQ(w.Settings()->MainPlace.Width, 927);
}

// Checks the menus in two passes: first which entries stand in which menu and in what order, then
// the properties of the single actions. An entry that is added, moved or renamed in a menu needs
// the same change in the first table.
TEST_F(MainWindow, TheMenuHoldsEveryActionInItsPlace) {
    TfrmGPSmain& w = Start();
    struct Entry {
        const char* Menu;
        QStringList Items;  // objectNames, "-" for a separator
    };
    const Entry menus[] = {
        {"&Datei",
         {"acOpenLogfile", "acAddLogfile", "acOpenKarte", "ZuletztGeoeffnet1", "-", "acSaveKalibrierung", "-", "acSaveProfil",
          "acSaveGraphic", "acExportTrack", "-", "acExit"}},
        {"&Bearbeiten", {"acUndo", "acRedo"}},
        {"&Ansicht", {"acFarbauswahl", "acViewSatelliten", "acViewSignalverlauf", "acViewLogpruefung", "acViewLogs",
                       "acViewGenauigkeit", "-", "acOptions"}},
        {"&Karte",
         {"acKarteZoom100", "-", "acKarteZoomBesser", "-", "acEditCalibration", "acKarteReferenzpunkte",
          "acResetCalibration", "-", "acClosePicture", "-", "mnuKartenquelle"}},
        {"&Hilfe", {"acAbout"}},
    };
    const QList<QAction*> top = w.MainMenu1->actions();
    // The loop below indexes both lists up to 4, so a different number of menus has to end the
    // test here instead of reading past the end.
    ASSERT_EQ(top.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i]->text(), QString::fromUtf8(menus[i].Menu));
        QStringList items;
        for (QAction* a : top[i]->menu()->actions()) {
            // A submenu by its menu's name.
            const QString name = a->menu() != nullptr ? a->menu()->objectName() : a->objectName();
            // Separators are told apart before any name is used. They take part in the comparison
            // like entries, so a missing or doubled one fails the test as well.
            items << (a->isSeparator() ? QStringLiteral("-") : name);
        }
        // The lists are compared as a whole: order, missing entries and additional ones all count.
        EXPECT_EQ(items, menus[i].Items) << menus[i].Menu;
    }

    struct Action {
        QAction* Act;
        const char* Name;
        const char* Category;
        const char* Caption;
        bool Checkable;
        const char* Shortcut;  // the desktop's usual keys, shown in the menu
    };
    const Action actions[] = {
        {w.acOpenLogfile, "acOpenLogfile", "File", "Logfile laden...", false, "Ctrl+O"},
        {w.acOpenKarte, "acOpenKarte", "File", "Karte laden...", false, "Ctrl+Shift+O"},
        {w.acExit, "acExit", "File", "Beenden", false, "Ctrl+Q"},
        {w.acFarbauswahl, "acFarbauswahl", "View", "&Farbauswahl", true, ""},
        {w.acAbout, "acAbout", "Help", "Inf&o...", false, "F1"},
        {w.acSaveGraphic, "acSaveGraphic", "File", "Track-Grafik speichern...", false, ""},
        {w.acSaveProfil, "acSaveProfil", "File", "Profil-Grafik speichern...", false, ""},
        {w.acOptions, "acOptions", "", "Einstellungen...", false, ""},
        {w.acSaveKalibrierung, "acSaveKalibrierung", "File", "Kalibrierung speichern", false, "Ctrl+S"},
        {w.acViewSatelliten, "acViewSatelliten", "View", "Satelliten", true, ""},
        {w.acKarteZoom100, "acKarteZoom100", "Karte", "Zoom 100% (rechtsklick Zoomregler)", false, ""},
        {w.acKarteZoomBesser, "acKarteZoomBesser", "Karte", "Zoom: Details zeigen", true, ""},
        {w.acExportTrack, "acExportTrack", "File", "Track exportieren...", false, ""},
        {w.acKarteReferenzpunkte, "acKarteReferenzpunkte", "Karte", "Referenzpunkte...", false, ""},
        {w.acViewSignalverlauf, "acViewSignalverlauf", "View", "Signalverlauf", true, ""},
        {w.acViewLogpruefung, "acViewLogpruefung", "View", "Logprüfung", true, ""},
        {w.acUndo, "acUndo", "Edit", "Rückgängig", false, "Ctrl+Z"},
        {w.acRedo, "acRedo", "Edit", "Wiederholen", false, "Ctrl+Y"},
        {w.acEditCalibration, "acEditCalibration", "Karte", "Kalibrierung bearbeiten", true, ""},
        {w.acResetCalibration, "acResetCalibration", "Karte", "Kalibrierung zurücksetzen", false, ""},
        {w.acClosePicture, "acClosePicture", "Karte", "Karte schließen", false, ""},
    };
    for (const Action& a : actions) {
        // The lines below dereference the action, so a null pointer must stop the test here.
        ASSERT_NE(a.Act, nullptr) << a.Name;
        // The object name has to lead to the very action the member points to, not just to one
        // with the same caption.
        EXPECT_EQ(w.findChild<QAction*>(QString::fromLatin1(a.Name)), a.Act);
        // The captions hold umlauts in UTF-8, as in "Logprüfung". Read as Latin-1 they would turn
        // into two characters each; the names and categories are plain ASCII, where it makes no
        // difference.
        EXPECT_EQ(a.Act->text(), QString::fromUtf8(a.Caption));
        EXPECT_EQ(a.Act->property("category").toString(), QString::fromLatin1(a.Category));
        EXPECT_EQ(a.Act->isCheckable(), a.Checkable) << a.Name;
        // QAction::shortcut gives the first key sequence when an action has several. The second
        // one of acRedo would go unnoticed here and is checked after the loop.
        EXPECT_EQ(a.Act->shortcut(), QKeySequence(QString::fromLatin1(a.Shortcut))) << a.Name;
    }
    // Redo also by the other key the desktops use.
    EXPECT_EQ(w.acRedo->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
}

// Compares the complete settings file after a session in which nothing was changed. A new key,
// another default or another order in the file shows up here and needs its line in the list.
TEST_F(MainWindow, OneStartAndStopWritesTheFirstStartValues) {
    TfrmGPSmain& w = Start();
    // The tool windows' places are read while the program runs, since they are not fixed numbers
    // like those of the main window. They fill the placeholders in the expected lines, so the test
    // checks that what was on the screen is what Stop wrote.
    const QRect colour = OuterBounds(*w.frmFarbenType);
    const QRect sat = OuterBounds(*w.frmSatView);
    const QRect chart = OuterBounds(*w.frmSignals);
    const QRect check = OuterBounds(*w.frmLogCheck);
    const int graphHeight = w.panGraph->height();
    Stop();
    const QStringList expected = {
        "[Main]",
        "MainPosX=289",
        "MainPosY=158",
        "MainSizeX=927",
        "MainSizeY=750",
        QStringLiteral("ColTypePosX=%1").arg(colour.left()),
        QStringLiteral("ColTypePosY=%1").arg(colour.top()),
        "ColTypeSizeX=165",
        "ColTypeSizeY=292",
        QStringLiteral("SatViewPosX=%1").arg(sat.left()),
        QStringLiteral("SatViewPosY=%1").arg(sat.top()),
        "SatViewSizeX=308",
        "SatViewSizeY=334",
        "ColTypeVisible=0",
        "SatViewVisible=1",
        "ColMin=clRed",
        "ColMid=clYellow",
        "ColMax=$00007F00",
        "ColSingle=clBlue",
        "[Options]",
        "GeoidUserKorrVal=-48",
        "GeoidUserKorrJN=1",
        "HDOPMax=5",
        "UseInvalid=0",
        // The desktop's own sections after the 22 keys.
        "[Desktop]",
        QStringLiteral("GraphHeight=%1").arg(graphHeight),
        "GraphValue=1",
        "GraphXAxis=9",
        "MapPenWidth=1",
        "MapBrightness=255",
        "MapZoom=0",
        "LogFolder=",
        "PictureFolder=",
        "[RecentLogs]",
        "Log1=",
        "Log2=",
        "Log3=",
        "Log4=",
        "Log5=",
        "Log6=",
        "Log7=",
        "Log8=",
        "[Import]",
        "ModernLogs=1",
        // The signal chart (hidden at first) and the sky view's "Ganzes Log".
        "[Signals]",
        QStringLiteral("ChartPosX=%1").arg(chart.left()),
        QStringLiteral("ChartPosY=%1").arg(chart.top()),
        "ChartSizeX=648",
        "ChartSizeY=354",
        "ChartVisible=0",
        "SkyWholeLog=0",
        // The log check's window, hidden, and its speed limit.
        "[LogCheck]",
        QStringLiteral("PosX=%1").arg(check.left()),
        QStringLiteral("PosY=%1").arg(check.top()),
        "SizeX=648",
        "SizeY=554",
        "Visible=0",
        "MaxSpeed=500",
        // The geoid correction of today's logs: EGM96 at the position.
        "[Heights]",
        "GeoidMode=auto",
        // The graph: a third of the splitter, the elapsed time, pictures as on the screen, bitmaps first.
        "[Graph]",
        "Share=0,333333",
        "TimeAxis=0",
        "PictureScale=1",
        "PictureFormat=bmp",
        // The map's background: the picture.
        "[Tiles]",
        "Source=0",
        "MbTiles=",
        "Folder=",
        "Server=",
    };
    // The order of the sections and keys is part of the comparison, and so are the formats: the
    // graph's share of a third is written as 0,333333, with a decimal comma and six places.
    EXPECT_EQ(IniLines(), expected);
}

TEST_F(MainWindow, TheNextStartFindsTheWindowsWhereTheyWere) {
    {
        // This reference ends with the block, because Stop ends the program it belongs to. The
        // second Start below hands out a window of its own, and everything checked there must have
        // come through the settings file.
        TfrmGPSmain& w = Start();
        SetOuterBounds(w, QRect(40, 30, 1000, 700));
        w.acFarbauswahl->trigger();
        SetOuterPos(*w.frmFarbenType, 700, 90);
        // The place is set before the window is closed. The check after the second start shows
        // that a hidden window's bounds are saved too, not only those of visible ones.
        SetOuterBounds(*w.frmSatView, QRect(500, 60, 300, 326));
        w.acViewSatelliten->trigger();  // closes it
        w.frmFarbenType->SetColMin(0xFF123456u);
        Stop();
    }
    TfrmGPSmain& w = Start();
    EXPECT_EQ(OuterBounds(w), QRect(40, 30, 1000, 700));
    EXPECT_EQ(w.frmFarbenType->pos(), QPoint(700, 90));
    EXPECT_TRUE(w.frmFarbenType->isVisible());
    EXPECT_TRUE(w.acFarbauswahl->isChecked());
    EXPECT_EQ(OuterBounds(*w.frmSatView), QRect(500, 60, 300, 326));
    EXPECT_FALSE(w.frmSatView->isVisible());
    EXPECT_FALSE(w.acViewSatelliten->isChecked());
    // The colour was set by code and not through a dialog, yet it has to survive the way through
    // the file's text form unchanged.
    EXPECT_EQ(w.frmFarbenType->ColMin(), 0xFF123456u);
}

// The file has to be written before Start, which reads it. The size is far below the designed 927
// x 750 and must neither be raised at the start nor written back differently at the end.
TEST_F(MainWindow, ANarrowWindowIsKeptAndTheStatusPanelsGiveWay) {
    WriteIni("[Main]\nMainPosX=20\nMainPosY=30\nMainSizeX=400\nMainSizeY=500\n");
    TfrmGPSmain& w = Start();
    EXPECT_EQ(OuterBounds(w), QRect(20, 30, 400, 500));
    // At a first start the two panels take at least 250 + 200 = 450 pixels, more than the 400 this
    // window has. They have to shrink, or the first panel could push past the window's edge.
    EXPECT_LE(w.StatusPanels[0]->geometry().right(), w.width());
    Stop();
    EXPECT_TRUE(IniLines().contains("MainSizeX=400"));
}

TEST_F(MainWindow, AWindowWhoseCaptionIsOffTheScreenComesBack) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sky view's caption is off every screen, the main window's partly on it.
    WriteIni(QStringLiteral("[Main]\nMainPosX=%1\nMainPosY=%2\nMainSizeX=927\nMainSizeY=750\n"
                            "SatViewPosX=%3\nSatViewPosY=40\nSatViewSizeX=208\nSatViewSizeY=234\n")
                 .arg(screen.left() - 900)
                 .arg(screen.bottom() - 10)
                 .arg(screen.right() + 5000)
                 .toLatin1());
    TfrmGPSmain& w = Start();
    // Kept as it is: from 900 pixels left of the screen, 927 - 900 = 27 pixels of the caption
    // reach onto it. Its top lies 10 above the last row, so 11 rows can still be seen and the
    // window can be dragged back.
    EXPECT_EQ(OuterBounds(w), QRect(screen.left() - 900, screen.bottom() - 10, 927, 750));
    // QRect::right is the last column inside, so right + 1 is the first one outside. On a screen
    // from 0 to 1919 the window moves to 1920 - 208 = 1712 and ends flush with the edge; its top
    // and its size stay as they were in the file.
    EXPECT_EQ(OuterBounds(*w.frmSatView), QRect(screen.right() + 1 - 208, 40, 208, 234));
}

TEST_F(MainWindow, ABadColourInTheSettingsCostsOnlyItsOwnKey) {
    // The unreadable value stands between good ones, with more in the same section and in the next
    // one. Reading must go on behind it for the later checks to hold.
    WriteIni("[Main]\nMainPosX=5\nColTypeVisible=1\nColMin=Rosa\nColMax=clNavy\n[Options]\nHDOPMax=9\n");
    TfrmGPSmain& w = Start();
    // Said once the main window is on the screen.
    QCoreApplication::processEvents();
    // Exactly one message for the one bad key. The test stops on any other number, since the next
    // lines read the first entry.
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Velomar"));
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Fehlerhafte Werte in der Einstellungsdatei ") + IniPath() +
                                            QStringLiteral(":\nColMin: 'Rosa' ist kein g\u00fcltiger Integerwert; es "
                                                           "gilt der Standardwert clRed."));
    // Every other key read and applied.
    EXPECT_EQ(OuterBounds(w).left(), 5);
    EXPECT_TRUE(w.frmFarbenType->isVisible());
    // The colours are 0xAARRGGBB and fully opaque: clRed, the default in place of "Rosa", is
    // 0xFFFF0000, and clNavy from the file is 0xFF000080.
    EXPECT_EQ(w.frmFarbenType->ColMin(), 0xFFFF0000u);
    EXPECT_EQ(w.frmFarbenType->ColMax(), 0xFF000080u);
    EXPECT_EQ(w.Settings()->HDOPMax, 9.0);
    // The value is read through the graph as well, because being in the settings does not prove
    // that it reached the view which uses it.
    EXPECT_EQ(w.frmGraph->Settings.HDOPMax, 9.0);
    // Shut-down writes the user's values, the bad key's default in its place.
    Stop();
    const QStringList lines = IniLines();
    EXPECT_TRUE(lines.contains("MainPosX=5"));
    EXPECT_TRUE(lines.contains("ColMin=clRed"));
    EXPECT_TRUE(lines.contains("ColMax=clNavy"));
    EXPECT_TRUE(lines.contains("ColTypeVisible=1"));
    EXPECT_TRUE(lines.contains("HDOPMax=9"));
}

TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramEnds) {
    // A folder in the settings file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Velomar.ini")));
    Start();
    // Whatever was said at the start does not count. From here on the list holds the messages of
    // the shut-down alone.
    dialogs.Messages.clear();
    Stop();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Die Einstellungsdatei ") + IniPath() +
                                            QStringLiteral(" kann nicht geschrieben werden.\nUnter diesem Namen steht "
                                                           "ein Ordner.\nDie Einstellungen dieser Sitzung werden nicht "
                                                           "gespeichert."));
}

TEST_F(MainWindow, LoadingARealLogFillsTheStatusBarAndEveryView) {
    TfrmGPSmain& w = Start();
    // Recording begins before the load, so the positions the graph reports during it are caught.
    // The last of them is checked below.
    RecordGraphPositions();
    const QImage skyBefore = w.frmSatView->Picture();
    const QString log = kDataNmea + "bu353s4.log";
    OpenLog(log);
    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(dialogs.FileRequests[0].Kind, TFakeDialogs::TFileKind::Open);
    EXPECT_EQ(dialogs.FileRequests[0].Options.InitialDir, dir.path());
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(w.PanelText(0), QStringLiteral("Logfile: 96 Zeilen  Positionen: 25"));
    // The time runs from the first position to the last: 25 positions one second apart would have
    // 24 intervals, which fits the 24 seconds shown here.
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Strecke: 0,00 km / Zeit: 00:00:24"));
    EXPECT_EQ(w.PanelText(2), QFileInfo(log).absoluteFilePath());
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
    ASSERT_FALSE(Reported().empty());
    // How often the graph reports during a load is left open; what counts is that it ends on the
    // first position. The map and the sky view must then stand on the same index 0.
    EXPECT_EQ(Reported().back(), 0);
    EXPECT_EQ(w.frmMap->SelectedIndex, 0);
    EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
    EXPECT_EQ(w.frmSatView->CurrentIndex(), 0);
    EXPECT_NE(w.frmSatView->Picture(), skyBefore);
    // The wait cursor has to be taken off again after the load. Qt stacks override cursors, so a
    // single one too many would leave the program with an hourglass for good.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // findChild finds hidden windows too, so the progress window must be gone and not merely
    // closed.
    EXPECT_EQ(w.findChild<TfrmProgress*>(), nullptr);
}

// Notes what the document holds at the moment the progress window shows.
class TProgressShowWatch : public QObject {
public:
    // A filter on the application object sees the events of all its widgets before they do. That
    // is needed because the progress window does not exist yet when the watch is set up.
    explicit TProgressShowWatch(TfrmGPSmain& w) : w_(w) { qApp->installEventFilter(this); }
    ~TProgressShowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TfrmProgress*>(watched) != nullptr) {
            // -1 stands for no track at all, which keeps it apart from a track that is there but
            // empty. The test expects the second case, 0.
            Positions.push_back(w_.Tracks.Count() > 0 ? w_.Tracks.Get(0)->Count() : -1);
            Lines.push_back(w_.Lines.Count());
        }
        // The event is passed on, otherwise the progress window would not receive its own show
        // event.
        return false;
    }
    std::vector<int> Positions, Lines;

private:
    // Read at every show of a progress window, so the main window has to live longer than the
    // watch.
    TfrmGPSmain& w_;
};

TEST_F(MainWindow, ThePreviousLogIsGoneBeforeTheProgressWindowShows) {
    TfrmGPSmain& w = Start();
    OpenLog(kDataNmea + "bu353s4.log");
    // A previous log with positions is the condition of the whole test. Without it the 0 recorded
    // below would say nothing.
    ASSERT_EQ(w.Tracks.Get(0)->Count(), 25);
    // Set up after the first load, so the lists hold only what the second one causes.
    TProgressShowWatch watch(w);
    OpenLog(kDataNmea + "mt3339.log");
    // One entry with the value 0, not an empty list: the progress window showed exactly once, and
    // at that moment the old log was already cleared. A load that clears its data later would
    // leave 25 here.
    EXPECT_EQ(watch.Positions, std::vector<int>{0});
    EXPECT_EQ(watch.Lines, std::vector<int>{0});
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 30);
}

TEST_F(MainWindow, TheMapAndTheSkyFollowTheGraphCursorAlsoWithTheSkyHidden) {
    TfrmGPSmain& w = Start();
    OpenLog(kDataNmea + "NmeaSampleData.txt");
    // The second round runs with the sky view closed and repeats the same positions. The view has
    // to follow and redraw even then, so that it is right when it is opened again.
    for (bool skyShown : {true, false}) {
        if (!skyShown) {
            w.acViewSatelliten->trigger();
            ASSERT_FALSE(w.frmSatView->isVisible());
        }
        // Each index differs from the one before, also across the two rounds, where 30 is followed
        // by 700. A repeated index would leave marker and picture unchanged and make the checks
        // for a difference fail.
        for (int index : {700, 4400, 30}) {
            const QPoint markerBefore = w.frmMap->ImgViewMap->MarkerPlace();
            const QImage skyBefore = w.frmSatView->Picture();
            MoveGraphCursorTo(index);
            EXPECT_EQ(w.frmMap->SelectedIndex, index);
            EXPECT_NE(w.frmMap->ImgViewMap->MarkerPlace(), markerBefore);
            EXPECT_EQ(w.frmSatView->CurrentIndex(), index);
            EXPECT_NE(w.frmSatView->Picture(), skyBefore) << "sky redrawn, shown " << skyShown;
        }
    }
}

TEST_F(MainWindow, AFailedLoadLeavesTheFileNameAndTheViews) {
    TfrmGPSmain& w = Start();
    const QString good = kDataNmea + "bu353s4.log";
    OpenLog(good);
    MoveGraphCursorTo(5);
    // The pictures are taken after the cursor was moved, so that this move is not mistaken for an
    // effect of the failed load. They are compared pixel by pixel further down.
    const QImage graph = w.frmGraph->MainPicture();
    const QImage map = w.frmMap->Surface();
    const QString distance = w.PanelText(1);
    // Recording starts after the cursor was moved to 5. The list must therefore stay empty if the
    // failed load reports no position.
    RecordGraphPositions();

    OpenLog(WriteFile("leer.txt", QByteArray()));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Velomar"));
    EXPECT_EQ(dialogs.Messages[0].Buttons, unsigned(mbOK));
    // The message alone: the failure came from no line.
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Logfile laden: Ung\u00fcltiges Logfile. Bitte eine Datei im Textformat w\u00e4hlen."));
    // The panels part ways here: the line and position counts are emptied, while the distance and
    // the file name keep what the last good load showed.
    EXPECT_EQ(w.PanelText(0), QString());
    EXPECT_EQ(w.PanelText(1), distance);
    EXPECT_EQ(w.PanelText(2), QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(w.frmGraph->MainPicture(), graph);
    EXPECT_EQ(w.frmMap->Surface(), map);
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A failure that quotes a NUL byte of the log shows it as "␀", and what follows it too.
TEST_F(MainWindow, AFailureMessageShowsANulByteAndWhatFollows) {
    // Has to be in the file before Start. A first start writes ModernLogs=1, so this test runs
    // with the other setting, under which the faulty field ends in a message.
    WriteIni("[Import]\nModernLogs=0\n");
    Start();
    // The NUL is added as an array of its own, because a QByteArray made from a plain literal ends
    // at the first NUL. It stands right before the 4, so the field that cannot be read as a number
    // consists of the NUL and the digit.
    const QByteArray log = QByteArray("$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
                                      "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"
                                      "$GPGSA,A,3,") +
                           QByteArray(1, '\0') + QByteArray("4,05,,,,,,,,,,,2.5,1.3,2.1\r\n");
    OpenLog(WriteFile("nul.nmea", log));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    // The escape takes exactly four hex digits, so this is the sign U+2400 followed by the digit
    // 4. A message cut at the NUL would lack both the digit and the rest of the sentence.
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(
        QStringLiteral("Fehler beim lesen NMEA-Datei:\n'\u24004' ist kein g\u00fcltiger Integerwert")))
        << dialogs.Messages[0].Text.toStdString();
}

TEST_F(MainWindow, AFileThatCannotBeReadGoesToTheErrorDisplay) {
    TfrmGPSmain& w = Start();
    // Nothing has created this file in the test's folder, so the load fails on opening it, before
    // a line is read.
    OpenLog(dir.filePath("fehlt.nmea"));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Datei nicht gefunden."));
    EXPECT_TRUE(w.PanelText(2).isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.findChild<TfrmProgress*>(), nullptr);
    EXPECT_TRUE(dialogs.ModalWindows.empty());
}

TEST_F(MainWindow, FaultyLinesAreReportedAfterTheLoadWithoutBlocking) {
    TfrmGPSmain& w = Start();
    const QString log = kDataNmea + "gp-320fw-2019-04-07-coldboot.log";
    OpenLog(log);
    // The load is over before the report comes: no window waits to be closed.
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.ModalWindows.empty());
    EXPECT_EQ(w.PanelText(0), QStringLiteral("Logfile: 154 Zeilen  Positionen: 2"));
    EXPECT_EQ(w.PanelText(2), QFileInfo(log).absoluteFilePath());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // It opens once the log check has numbered the lines.
    w.WaitForLogCheck();
    // Looked at after the wait, because the report comes with the finished log check and not with
    // the load. A null pointer ends the test before the lines that use it.
    ASSERT_NE(w.frmFaultReport, nullptr);
    EXPECT_TRUE(w.frmFaultReport->isVisible());
    EXPECT_FALSE(w.frmFaultReport->isModal());
    EXPECT_EQ(w.frmFaultReport->Rows(), 5);
    EXPECT_EQ(w.findChild<TfrmProgress*>(), nullptr);
}

TEST_F(MainWindow, ClosingWithAnUnsavedCalibrationAsksFirst) {
    TfrmGPSmain& w = Start();
    OpenLog(kDataNmea + "bu353s4.log");
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(0xFF80A080u);
    const QString pictureName = dir.filePath("karte.bmp");
    ASSERT_TRUE(picture.save(pictureName, "BMP"));
    dialogs.FileAnswers.push_back(pictureName);
    w.acOpenKarte->trigger();
    ASSERT_EQ(w.frmMap->PictureFileName, pictureName);
    EXPECT_EQ(dialogs.FileRequests.back().Kind, TFakeDialogs::TFileKind::Picture);
    w.acEditCalibration->trigger();
    // A drag from 10, 10 to 30, 20 moves the calibration, so there is something unsaved. It needs
    // the edit mode switched on above; without it a drag changes nothing.
    w.frmMap->ImgViewMapMouseDown(Qt::LeftButton, Qt::LeftButton, 10, 10, false);
    w.frmMap->ImgViewMapMouseMove(30, 20, false);
    w.frmMap->ImgViewMapMouseUp();

    dialogs.MessageAnswers = {TModalResult::Cancel};
    w.acExit->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Question);
    EXPECT_TRUE(w.isVisible());
    // After Cancel the program goes on as if nothing had happened. A settings file at this point
    // would mean that the shut-down had begun before the question was answered.
    EXPECT_FALSE(QFile::exists(IniPath()));

    dialogs.MessageAnswers = {TModalResult::No};
    w.acExit->trigger();
    // The exit hides the main window but does not delete it, so the reference can still be used
    // until Stop.
    EXPECT_FALSE(w.isVisible());
    // "Nein" drops the changed calibration: no calibration file may appear beside the picture.
    EXPECT_FALSE(QFile::exists(dir.filePath("karte.kal")));
    // The tool windows closing with the program do not count as the user's choice.
    Stop();
    EXPECT_TRUE(IniLines().contains("SatViewVisible=1"));
}

TEST_F(MainWindow, ToolWindowsAndTheirCheckMarksStayInStep) {
    TfrmGPSmain& w = Start();
    // Closed by its own close box.
    w.frmSatView->close();
    EXPECT_FALSE(w.acViewSatelliten->isChecked());
    w.acViewSatelliten->trigger();
    EXPECT_TRUE(w.frmSatView->isVisible());
    EXPECT_TRUE(w.acViewSatelliten->isChecked());

    w.acFarbauswahl->trigger();
    EXPECT_TRUE(w.frmFarbenType->isVisible());
    EXPECT_TRUE(w.acFarbauswahl->isChecked());
    w.frmFarbenType->close();
    EXPECT_FALSE(w.acFarbauswahl->isChecked());
    // Two triggers in a row open the window and close it again. The check mark has to match after
    // the close box as well as after the action.
    w.acFarbauswahl->trigger();
    w.acFarbauswahl->trigger();
    EXPECT_FALSE(w.frmFarbenType->isVisible());
    EXPECT_FALSE(w.acFarbauswahl->isChecked());

    w.acKarteZoomBesser->trigger();
    EXPECT_FALSE(w.acKarteZoomBesser->isChecked());
    EXPECT_FALSE(w.frmMap->ZoomDetails);
    w.acKarteZoomBesser->trigger();
    EXPECT_TRUE(w.frmMap->ZoomDetails);
}

TEST_F(MainWindow, ANewColourRedrawsGraphAndMap) {
    TfrmGPSmain& w = Start();
    OpenLog(kDataNmea + "bu353s4.log");
    w.frmFarbenType->rbSingleColor->click();
    // The pictures are taken after the switch to a single colour, which may redraw by itself. The
    // difference below is then owed to the new colour alone.
    const QImage graph = w.frmGraph->MainPicture();
    const QImage map = w.frmMap->Surface();
    // The answer must be waiting before the click, since the fake dialogs reply from this list at
    // once.
    dialogs.ColourAnswers.push_back(QColor(255, 0, 255));
    w.frmFarbenType->imgSingleClick();
    EXPECT_NE(w.frmGraph->MainPicture(), graph);
    EXPECT_NE(w.frmMap->Surface(), map);
}

TEST_F(MainWindow, AnErrorInAnActionIsShownAndTheProgramGoesOn) {
    TfrmGPSmain& w = Start();
    const std::string damaged = test::DataFile("images/missing-sos.jpg");
    ASSERT_DATA_FILE(damaged);
    dialogs.FileAnswers.push_back(QString::fromStdString(damaged));
    w.acOpenKarte->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(dialogs.Messages[0].Caption, QStringLiteral("Velomar"));
    EXPECT_TRUE(dialogs.Messages[0].Text.endsWith(QStringLiteral("ist besch\u00e4digt oder wird nicht unterst\u00fctzt.")));
    EXPECT_FALSE(w.frmMap->HasPicture());
    // Loading a log after the error shows that the failed picture left nothing behind that blocks
    // the program.
    OpenLog(kDataNmea + "bu353s4.log");
    EXPECT_EQ(w.Tracks.Get(0)->Count(), 25);
}

TEST_F(MainWindow, TheTrackIsExportedToTheChosenFormat) {
    TfrmGPSmain& w = Start();
    // Nothing loaded: a warning, no dialog.
    w.acExportTrack->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(dialogs.Messages[0].Text,
              QStringLiteral("Bitte erst ein Logfile laden.\nExportiert wird der Track des geladenen Logfiles."));
    EXPECT_TRUE(dialogs.FileRequests.empty());

    const QString log = kDataNmea + "bu353s4.log";
    OpenLog(log);
    // OpenLog asked for a file too. With its request cleared, the next one is the export's and
    // stands at index 0.
    dialogs.FileRequests.clear();
    w.acExportTrack->trigger();  // cancelled
    ASSERT_EQ(dialogs.FileRequests.size(), 1u);
    // A reference into the list of requests, so all of its fields are read before another dialog
    // adds to that list.
    const TFileDialogOptions& options = dialogs.FileRequests[0].Options;
    EXPECT_EQ(dialogs.FileRequests[0].Kind, TFakeDialogs::TFileKind::Save);
    EXPECT_EQ(options.Title, QStringLiteral("Track exportieren"));
    EXPECT_EQ(options.Filter, QStringLiteral("GPX-Datei (*.gpx);;CSV-Datei (*.csv);;KML-Datei (*.kml)"));
    EXPECT_EQ(options.DefaultSuffix, QStringLiteral("gpx"));
    // The proposal is the log's name with the suffix of the first format, and the dialog opens in
    // the log's folder.
    EXPECT_EQ(options.FileName, QStringLiteral("bu353s4.gpx"));
    EXPECT_EQ(options.InitialDir, QFileInfo(log).absolutePath());
    EXPECT_TRUE(options.OverwritePrompt);

    struct Case {
        const char* Name;
        const char* Starts;
        const char* Holds;
    };
    // The runs differ in the file name alone, so its ending decides the format. The "\n24," in the
    // CSV is the last row: 25 positions counted from 0 end at 24.
    const Case cases[] = {{"fahrt.gpx", "<?xml", "<trkpt "},
                          {"fahrt.csv", "Index,Date,Time,Lat,Lon,", "\n24,"},
                          {"fahrt.kml", "<?xml", "<LineString>"}};
    for (const Case& c : cases) {
        const QString file = dir.filePath(QLatin1String(c.Name));
        dialogs.FileAnswers.push_back(file);
        w.acExportTrack->trigger();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Name;
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.startsWith(c.Starts)) << c.Name;
        EXPECT_TRUE(text.contains(c.Holds)) << c.Name;
    }
    // Still the one warning from the beginning; the three exports said nothing.
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    // Without a calibrated picture the KML has no overlay; with one it has.
    QFile kml(dir.filePath("fahrt.kml"));
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    EXPECT_FALSE(kml.readAll().contains("GroundOverlay"));
    // Closed so that the same object can be opened again once the next export has written the file
    // anew.
    kml.close();
    QDir(dir.path()).mkdir(QStringLiteral("karten"));
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(0xFF808080u);
    ASSERT_TRUE(picture.save(dir.filePath("karten/karte.png")));
    // The lines of a world file: the pixel's width in degrees, two rotations, its height, negative
    // because rows run south, and then the longitude and latitude of the centre of the top left
    // pixel. The picture lies in a subfolder, which the link in the KML has to name relative to
    // the KML file.
    WriteFile("karten/karte.pgw", "0.0001\n0\n0\n-0.00005\n8.00005\n48.049975\n");
    dialogs.FileAnswers.push_back(dir.filePath("karten/karte.png"));
    w.acOpenKarte->trigger();
    ASSERT_TRUE(w.frmMap->PictureCalibrated);
    dialogs.FileAnswers.push_back(dir.filePath("fahrt.kml"));
    w.acExportTrack->trigger();
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    const QByteArray withOverlay = kml.readAll();
    EXPECT_TRUE(withOverlay.contains("<Icon><href>karten/karte.png</href></Icon>")) << withOverlay.constData();
    // The outer edges: 8.00005 - 0.00005 = 8 and 48.049975 + 0.000025 = 48.05.
    const auto edge = [&withOverlay](const char* name) {
        // Cuts out the text between the first tag of this name and the next "<". Text that is not
        // a number turns into 0, which is none of the edges expected below, so a missing tag fails
        // the check.
        const QByteArray open = QByteArray("<") + name + ">";
        const qsizetype at = withOverlay.indexOf(open) + open.size();
        return withOverlay.mid(at, withOverlay.indexOf('<', at) - at).toDouble();
    };
    EXPECT_NEAR(edge("west"), 8, 1e-9) << withOverlay.constData();
    EXPECT_NEAR(edge("north"), 48.05, 1e-9);
    // 300 pixels of 0.0001 degrees are 0.03 east of 8, and 200 pixels of 0.00005 degrees are 0.01
    // south of 48.05.
    EXPECT_NEAR(edge("east"), 8.03, 1e-9);
    EXPECT_NEAR(edge("south"), 48.04, 1e-9);

    // Never over the log itself: the error display, and the log as it was.
    QFile original(log);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The bytes are kept for the comparison at the end, which would also catch an export that
    // truncates the log first and complains afterwards.
    const QByteArray before = original.readAll();
    original.close();
    dialogs.Messages.clear();
    dialogs.FileAnswers.push_back(log);
    w.acExportTrack->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("Der Export w\u00fcrde das geladene Logfile")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST_F(MainWindow, ReferencePointsNeedAPicture) {
    TfrmGPSmain& w = Start();
    w.acKarteReferenzpunkte->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Kind, TMsgKind::Warning);
    ASSERT_NE(w.frmReferenzpunkte, nullptr);
    // The window object exists, but without a picture it must stay hidden; the warning takes its
    // place.
    EXPECT_FALSE(w.frmReferenzpunkte->isVisible());
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(0xFF808080u);
    ASSERT_TRUE(picture.save(dir.filePath("karte.bmp")));
    dialogs.FileAnswers.push_back(dir.filePath("karte.bmp"));
    w.acOpenKarte->trigger();
    w.acKarteReferenzpunkte->trigger();
    EXPECT_TRUE(w.frmReferenzpunkte->isVisible());
    // While the window is open, the map holds a handler through which it hands picked points over.
    EXPECT_TRUE(w.frmMap->OnPickPoint);
    // The window goes before the map when the program ends.
    Stop();
}

TEST_F(MainWindow, TheAboutBoxIsShownModally) {
    TfrmGPSmain& w = Start();
    w.acAbout->trigger();
    // The modal window is noted by its object name in the fake dialogs, so the trigger returns and
    // the test can go on without anyone closing a box.
    ASSERT_EQ(dialogs.ModalWindows.size(), 1u);
    EXPECT_EQ(dialogs.ModalWindows[0], QStringLiteral("frmAbout"));
}

}  // namespace
}  // namespace velomar
