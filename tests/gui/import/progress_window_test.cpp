// The progress window: what the count controls, the details area and the window
// height do as the loader drives it, the empty bar, the modal report and the log.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <string>
#include <vector>

#include "import/fault_list_view.h"
#include "import/progress_window.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

// Shown to its window: visible once the window is, whether or not it is shown now.
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

class ProgressWindowTest : public ::testing::Test {
protected:
    TfrmProgress window;

    bool CountShown() const {
        const bool label = Shown(window.labErrorCount);
        EXPECT_EQ(Shown(window.labErrorText), label);
        EXPECT_EQ(Shown(window.pbDetails), label);
        return label;
    }
};

TEST_F(ProgressWindowTest, WindowAndControlsAsDesigned) {
    EXPECT_EQ(window.objectName(), "frmProgress");
    EXPECT_EQ(window.windowTitle(), "Fortschritt");
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));

    struct TPlace {
        QWidget* Control;
        const char* Name;
        QRect Geometry;  // an empty size: only the position is fixed
        QWidget* Parent;
    };
    const std::vector<TPlace> places = {
        {window.panAnzeige, "panAnzeige", {0, 0, 280, 85}, &window},
        {window.labStatus, "labStatus", {8, 12, 0, 0}, window.panAnzeige},
        {window.pbar1, "pbar1", {8, 32, 269, 17}, window.panAnzeige},
        {window.labErrorText, "labErrorText", {8, 56, 0, 0}, window.panAnzeige},
        {window.pbDetails, "pbDetails", {200, 52, 75, 25}, window.panAnzeige},
        {window.panDetail, "panDetail", {0, 85, 280, 138}, &window},
        {window.Button1, "Button1", {96, 6, 75, 25}, window.Panel1},
    };
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Name);
        ASSERT_NE(place.Control, nullptr);
        EXPECT_EQ(place.Control->objectName(), place.Name);
        EXPECT_EQ(place.Control->parentWidget(), place.Parent);
        EXPECT_EQ(place.Control->pos(), place.Geometry.topLeft());
        if (!place.Geometry.size().isEmpty()) {
            EXPECT_EQ(place.Control->size(), place.Geometry.size());
        }
    }
    EXPECT_EQ(window.labErrorText->text(), "Fehlerhafte Zeilen:");
    EXPECT_EQ(window.pbDetails->text(), "Details");
    EXPECT_EQ(window.Button1->text(), "Schließen");
    EXPECT_EQ(window.memLog->parentWidget(), window.panDetail);
    EXPECT_EQ(window.Panel1->parentWidget(), window.panDetail);
    EXPECT_EQ(window.Panel1->height(), 36);
    EXPECT_EQ(window.memLog->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(window.memLog->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.memLog->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The log lies above the button panel, inside the bevel.
    EXPECT_EQ(window.memLog->geometry().bottom() + 1, window.Panel1->geometry().top());
    EXPECT_EQ(window.Panel1->geometry().bottom(), window.panDetail->contentsRect().bottom());
}

TEST_F(ProgressWindowTest, CountControlsVisibleExactlyAboveZero) {
    struct TCase {
        int Count;
        bool Visible;
    };
    // In this order, so that every switch between hidden and shown happens.
    const std::vector<TCase> cases = {{0, false}, {1, true}, {7, true}, {0, false}, {-3, false}, {123456, true}};
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 10, 0);
    window.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Count);
        window.SetErrorCount(c.Count);
        EXPECT_EQ(window.ErrorCount(), c.Count);
        EXPECT_EQ(window.labErrorCount->text(), QString::number(c.Count));
        EXPECT_EQ(CountShown(), c.Visible);
        EXPECT_EQ(window.labErrorCount->isVisible(), c.Visible);
    }
}

TEST_F(ProgressWindowTest, CountIsNotHiddenBehindItsCaption) {
    window.SetStatus("x", 0, 1, 0);
    window.SetErrorCount(1234567);
    EXPECT_GT(window.labErrorCount->x(), window.labErrorText->geometry().right());
    EXPECT_LT(window.labErrorCount->geometry().right(), window.pbDetails->x());
}

TEST_F(ProgressWindowTest, SecondStatusClearsCountAndClosesDetailsButKeepsLog) {
    window.SetStatus("Lese Logfile...", 0, 0, 0);
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 50, 0);
    window.SetErrorCount(1);
    window.AddLogLine("erste(a)", {});
    window.SetErrorCount(2);
    window.AddLogLine("zweite(b)", {});
    window.ClickDetails();
    ASSERT_TRUE(Shown(window.panDetail));

    window.SetStatus("Werte Logfile aus (GPSU)...", 0, 20, 5);

    EXPECT_EQ(window.ErrorCount(), 0);
    EXPECT_FALSE(CountShown());
    EXPECT_EQ(window.labErrorCount->text(), "0");
    EXPECT_FALSE(Shown(window.panDetail));
    EXPECT_EQ(window.OuterHeight(), 85 + 30);
    EXPECT_EQ(window.height(), window.panAnzeige->height());
    EXPECT_EQ(window.labStatus->text(), "Werte Logfile aus (GPSU)...");
    EXPECT_EQ(window.pbar1->minimum(), 0);
    EXPECT_EQ(window.pbar1->maximum(), 20);
    EXPECT_EQ(window.pbar1->value(), 5);
    EXPECT_EQ(window.LogText(), "erste(a)\nzweite(b)");
}

TEST_F(ProgressWindowTest, EmptyRangeShowsAnEmptyBar) {
    window.SetStatus("Lese Logfile...", 0, 0, 0);
    window.show();
    const QImage zero = window.pbar1->grab().toImage();

    // The same bar, once empty and once full, over a real range.
    TProgressBar empty;
    empty.setTextVisible(false);
    empty.resize(window.pbar1->size());
    empty.setRange(0, 100);
    empty.setValue(0);
    TProgressBar full;
    full.setTextVisible(false);
    full.resize(window.pbar1->size());
    full.setRange(0, 100);
    full.setValue(100);
    const QImage emptyImage = empty.grab().toImage();
    const QImage fullImage = full.grab().toImage();
    ASSERT_EQ(zero.size(), emptyImage.size());

    // Along the middle row, inside the groove: no chunk anywhere (not even a busy one).
    const int y = zero.height() / 2;
    int notEmpty = 0;
    int chunkPixels = 0;
    for (int x = 3; x < zero.width() - 3; ++x) {
        if (zero.pixel(x, y) != emptyImage.pixel(x, y)) ++notEmpty;
        if (fullImage.pixel(x, y) != emptyImage.pixel(x, y)) ++chunkPixels;
    }
    EXPECT_EQ(notEmpty, 0);
    EXPECT_GT(chunkPixels, zero.width() / 2) << "a full bar looks different";
}

TEST_F(ProgressWindowTest, PositionIsClampedToTheRange) {
    window.SetStatus("x", 10, 20, 30);
    EXPECT_EQ(window.pbar1->value(), 20);
    window.SetStatus("x", 10, 20, 0);
    EXPECT_EQ(window.pbar1->value(), 10);
}

TEST_F(ProgressWindowTest, DetailsTwiceReturnsToTheSameHeight) {
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 10, 0);
    window.SetErrorCount(1);
    window.show();
    const int closed = window.OuterHeight();
    ASSERT_EQ(closed, 115);

    // First opening: the design height of the details area.
    QTest::mouseClick(window.pbDetails, Qt::LeftButton);
    EXPECT_TRUE(Shown(window.panDetail));
    EXPECT_EQ(window.OuterHeight(), closed + 138);
    EXPECT_EQ(window.panDetail->geometry(), QRect(0, 85, window.width(), 138));
    QTest::mouseClick(window.pbDetails, Qt::LeftButton);
    EXPECT_FALSE(Shown(window.panDetail));
    EXPECT_EQ(window.OuterHeight(), closed);

    // Opened, the user makes the window taller; the details keep that height.
    window.ClickDetails();
    window.resize(window.width(), window.height() + 40);
    ASSERT_EQ(window.panDetail->height(), 178);
    const int open = window.OuterHeight();
    window.ClickDetails();
    EXPECT_EQ(window.OuterHeight(), closed);
    window.ClickDetails();
    EXPECT_EQ(window.OuterHeight(), open);
    EXPECT_EQ(window.panDetail->height(), 178);
}

TEST_F(ProgressWindowTest, ModalReportOpensWithDetailsAndCloses) {
    test::TFakeDialogs dialogs;
    TScopedDialogs scoped(dialogs);
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 3, 0);
    window.show();
    window.SetErrorCount(1);
    window.AddLogLine("Fehler(1)", {});
    // The loading pipeline at the end of a load with faulty lines.
    window.hide();
    window.ClickDetails();

    bool checked = false;
    dialogs.OnModal = [&](QDialog& shown) {
        checked = true;
        EXPECT_EQ(&shown, &window);
        EXPECT_TRUE(window.panDetail->isVisible());
        EXPECT_TRUE(window.labErrorCount->isVisible());
        EXPECT_TRUE(window.pbDetails->isVisible());
        EXPECT_EQ(window.labErrorCount->text(), "1");
        EXPECT_EQ(window.LogText(), "Fehler(1)");
        EXPECT_EQ(window.OuterHeight(), 115 + 138);
        // Escape does not end the report; "Schließen" does.
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    };
    EXPECT_EQ(window.ShowModal(), TModalResult::OK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialogs.ModalWindows, std::vector<QString>{"frmProgress"});
}

TEST_F(ProgressWindowTest, EnterLeavesTheReportAlsoFromTheDetailsButton) {
    test::TFakeDialogs dialogs;
    TScopedDialogs scoped(dialogs);
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 3, 0);
    window.SetErrorCount(1);
    window.AddLogLine("Fehler(1)", {});
    window.ClickDetails();
    int heightAtEnter = 0;
    dialogs.OnModal = [&](QDialog&) {
        window.pbDetails->setFocus();
        heightAtEnter = window.OuterHeight();
        QTest::keyClick(window.pbDetails, Qt::Key_Return);
        // Closed with the details as they were, not toggled first.
        EXPECT_EQ(window.OuterHeight(), heightAtEnter);
        EXPECT_FALSE(window.isVisible());
    };
    EXPECT_EQ(window.ShowModal(), TModalResult::OK);
    EXPECT_EQ(heightAtEnter, 115 + 138);
}

TEST_F(ProgressWindowTest, CentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 640, 480);
    owner.show();
    TfrmProgress owned(&owner);
    owned.SetStatus("Lese Logfile...", 0, 0, 0);
    owned.show();
    const QPoint offset = owned.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST_F(ProgressWindowTest, LogShowsWindows1252EntriesLineByLine) {
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 10, 0);
    window.AddLogLine("'1,5x' ist kein g\xfcltiger Gleitkommawert(\x80 \xe4\xf6\xfc\xdf)", {});
    window.AddLogLine("Ung\xfcltiges Argument zum Codieren der Uhrzeit($GPGGA,256000)", {});
    // Entries collected during a load reach the memo once the event loop runs.
    QCoreApplication::processEvents();
    const QAbstractItemModel& log = *window.memLog->model();
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.index(0, 0).data().toString(), QStringLiteral("'1,5x' ist kein gültiger Gleitkommawert(€ äöüß)"));
    EXPECT_EQ(log.index(1, 0).data().toString(),
              QStringLiteral("Ungültiges Argument zum Codieren der Uhrzeit($GPGGA,256000)"));

    // ... or when the details open, without the event loop.
    window.AddLogLine("dritte(3)", {});
    window.ClickDetails();
    EXPECT_EQ(log.rowCount(), 3);
    // With the log in sight, an entry shows at once.
    window.show();
    window.AddLogLine("vierte(4)", {});
    ASSERT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.index(3, 0).data().toString(), "vierte(4)");
    // A NUL byte shows as a sign, and the rest of the entry with it.
    window.AddLogLine(std::string_view("'2\0" "5' ist kein g\xFCltiger Integerwert(,2\0" "5,)", 42), {});
    EXPECT_EQ(log.index(4, 0).data().toString(), QStringLiteral("'2\u24005' ist kein gültiger Integerwert(,2\u24005,)"));
}

// A flood of faulty lines: the report opens at once at its newest entry, from
// the left, every row as wide as the widest entry.
TEST_F(ProgressWindowTest, AHundredThousandEntriesOpenAtTheNewest) {
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 100000, 0);
    window.show();
    std::string entry;
    for (int i = 0; i < 100000; ++i) {
        entry = "Fehler " + std::to_string(i) + "(" + std::string(i == 500 ? 300 : 10, 'x') + ")";
        window.SetErrorCount(i + 1);
        window.AddLogLine(entry, {});
    }
    window.hide();
    window.ClickDetails();
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.memLog->model()->rowCount(), 100000);
    QScrollBar& down = *window.memLog->verticalScrollBar();
    EXPECT_GT(down.maximum(), 0);
    EXPECT_EQ(down.value(), down.maximum());
    const QModelIndex last = window.memLog->model()->index(99999, 0);
    EXPECT_TRUE(window.memLog->viewport()->rect().intersects(window.memLog->visualRect(last)));
    EXPECT_EQ(window.memLog->horizontalScrollBar()->value(), 0);
    // The widest entry fits into the rows: the list scrolls sideways to its end.
    const int widest = window.memLog->fontMetrics().horizontalAdvance(QString(300, 'x'));
    EXPECT_GT(window.memLog->horizontalScrollBar()->maximum() + window.memLog->viewport()->width(), widest);
}

TEST_F(ProgressWindowTest, BarFollowsPositionsAFewTimesASecond) {
    window.SetStatus("Werte Logfile aus (NMEA)...", 0, 1000000, 0);
    window.show();
    int barChanges = 0;
    QObject::connect(window.pbar1, &QProgressBar::valueChanged, [&] { ++barChanges; });

    // A burst of lines well within one refresh: the bar hardly moves.
    for (int i = 1; i <= 100000; ++i) window.SetPosition(i);
    EXPECT_EQ(window.Position(), 100000);
    EXPECT_LT(barChanges, 10);

    // Once the refresh time has passed, the bar catches up within a few hundred lines.
    QThread::msleep(60);
    int calls = 0;
    for (int i = 100001; i <= 100400; ++i) {
        window.SetPosition(i);
        ++calls;
        if (window.pbar1->value() == i) break;
    }
    EXPECT_EQ(window.pbar1->value(), window.Position());
    EXPECT_LE(calls, 256);
}

}  // namespace
}  // namespace velomar
