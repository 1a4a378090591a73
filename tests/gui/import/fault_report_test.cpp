// The report of faulty lines: a window of its own that blocks nothing, each
// entry with its editor line number, the whole entry in sight at any size the
// window can take, "Schließen" always in sight, a double click handing on the
// entry's position.
#include "import/fault_report.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/editor_lines.h"
#include "import/fault_report_list.h"

namespace velomar {
namespace {

// Four entries on the lines of "a\n\nb\r\nc\rd" as read (a, b, c, d): an
// editor numbers them 1, 3 (after the blank line), 4 and 5 (a lone CR ends a
// line too).
const std::string kBytes = "a\n\nb\r\nc\rd";

TFaultLog FourEntries() {
    TFaultLog log;
    log.push_back("'1x' ist kein g\xFCltiger Integerwert(1x)", {0, -1});
    log.push_back("Fehler(b)", {1, 0});
    log.push_back("Fehler(c)", {2, 1});
    log.push_back("GSV-Gruppe unvollst\xE4ndig(d)", {3, 1});
    return log;
}

TEditorLines FourLines() {
    TEditorLines lines;
    lines.Take(kBytes, 0, 1, 0);
    lines.Take(kBytes, 3, 1, 1);
    lines.Take(kBytes, 6, 1, 2);
    lines.Take(kBytes, 8, 1, 3);
    return lines;
}

TEST(FaultReport, AWindowOfItsOwnThatBlocksNothing) {
    TfrmFaultReport report;
    EXPECT_EQ(report.objectName(), QStringLiteral("frmFaultReport"));
    EXPECT_FALSE(report.HasReport());
    report.SetReport(FourEntries(), QStringLiteral("/tmp/fahrt [*].nmea"), true);
    EXPECT_EQ(report.labFaultCount->text(), QStringLiteral("Fehlerhafte Zeilen: 4"));
    EXPECT_EQ(report.pbClose->text(), QStringLiteral("Schlie\u00dfen"));
    EXPECT_EQ(report.pbClose->objectName(), QStringLiteral("pbClose"));
    EXPECT_EQ(report.lvFaults->objectName(), QStringLiteral("lvFaults"));
    EXPECT_TRUE(report.pbClose->isDefault());

    report.Open();
    EXPECT_TRUE(report.isVisible());
    // The title names the log, as the desktop shows it.
    ASSERT_NE(report.windowHandle(), nullptr);
    EXPECT_EQ(report.windowHandle()->title(), QStringLiteral("Fehlerhafte Zeilen \u2013 fahrt [*].nmea"));
    EXPECT_FALSE(report.isModal());
    EXPECT_EQ(report.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Enter (the list has the focus) and Escape close it, and so does "Schließen".
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        report.Open();
        QTest::keyClick(report.lvFaults, key);
        EXPECT_FALSE(report.isVisible()) << key;
    }
    report.Open();
    QTest::mouseClick(report.pbClose, Qt::LeftButton);
    EXPECT_FALSE(report.isVisible());

    report.Open();
    report.Clear();
    EXPECT_FALSE(report.isVisible());
    EXPECT_FALSE(report.HasReport());
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Fehlerhafte Zeilen"));
}

TEST(FaultReport, EachEntryWithItsEditorLineNumber) {
    TfrmFaultReport report;
    report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), true);
    EXPECT_FALSE(report.HasLineNumbers());
    for (int row = 0; row < 4; ++row) EXPECT_EQ(report.LineNumber(row), 0) << "not yet numbered";
    report.SetLineNumbers(FourLines(), 5);
    ASSERT_EQ(report.Rows(), 4);
    const std::vector<int> numbers = {1, 3, 4, 5};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(report.LineNumber(row), numbers[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(report.lvFaults->model()->index(row, 0).data(TFaultReportModel::LineRole).toInt(),
                  numbers[static_cast<std::size_t>(row)]);
    }
    EXPECT_EQ(report.EntryText(0), QStringLiteral("'1x' ist kein g\u00fcltiger Integerwert(1x)"));
    // Ctrl+C copies the chosen entries with their numbers.
    report.Open();
    report.lvFaults->selectionModel()->select(report.lvFaults->model()->index(1, 0), QItemSelectionModel::Select);
    report.lvFaults->selectionModel()->select(report.lvFaults->model()->index(3, 0), QItemSelectionModel::Select);
    QTest::keyClick(report.lvFaults, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("3\tFehler(b)\n5\tGSV-Gruppe unvollst\u00e4ndig(d)"));
    // A line the check did not come to (it stopped early) has no number.
    TEditorLines two;
    two.Take(kBytes, 0, 1, 0);
    two.Take(kBytes, 3, 1, 1);
    report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), true);
    report.SetLineNumbers(two, 3);
    EXPECT_EQ(report.LineNumber(1), 3);
    EXPECT_EQ(report.LineNumber(2), 0);
}

TEST(FaultReport, ADoubleClickHandsOnThePositionOfTheEntry) {
    struct TCase {
        const char* Name;
        bool Positions;  // the load that made the entries is the one shown
        int Row;
        std::vector<int> Chosen;
    };
    const std::vector<TCase> cases = {
        {"a position", true, 2, {1}},
        {"the first", true, 1, {0}},
        {"before the first position", true, 0, {}},
        {"a load that failed", false, 2, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmFaultReport report;
        report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), c.Positions);
        report.SetLineNumbers(FourLines(), 5);
        std::vector<int> chosen;
        report.OnPositionChosen = [&chosen](int position) { chosen.push_back(position); };
        report.Open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&report));
        QListView& list = *report.lvFaults;
        const QRect row = list.visualRect(list.model()->index(c.Row, 0));
        ASSERT_TRUE(list.viewport()->rect().contains(row.center()));
        // A double click as the desktop delivers it: a click, then the second press.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(chosen, c.Chosen);
        EXPECT_EQ(list.currentIndex().row(), c.Row);
    }
}

// The first time it opens over its owner: below the part to keep in sight
// (the graph and its read-out) when the whole report fits there on the
// screen, else over the owner's middle.
TEST(FaultReport, OpensBelowWhatItKeepsInSightWhereItFits) {
    QWidget owner;
    const QRect screen = owner.screen()->availableGeometry();
    owner.setGeometry(screen.left() + 20, screen.top() + 20, screen.width() - 40, screen.height() - 40);
    {
        // Opened while the owner is shown but not yet on the screen, it waits
        // for it: the desktop would lay the owner over it.
        TfrmFaultReport report(&owner);
        report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), true);
        owner.show();
        report.Open();
        EXPECT_TRUE(report.WaitsForOwner());
        EXPECT_FALSE(report.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QCoreApplication::processEvents();
        EXPECT_FALSE(report.WaitsForOwner());
        EXPECT_TRUE(report.isVisible());
    }
    {
        // A report cleared meanwhile does not open.
        QWidget other;
        TfrmFaultReport report(&other);
        report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), true);
        other.show();
        report.Open();
        ASSERT_TRUE(report.WaitsForOwner());
        report.Clear();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        QCoreApplication::processEvents();
        EXPECT_FALSE(report.isVisible());
    }
    struct TCase {
        const char* Name;
        int KeepHeight;  // from the owner's top; 0: nothing to keep in sight
        bool Below;
    };
    const std::vector<TCase> cases = {
        {"the graph at the top", 120, true},
        {"nothing to keep", 0, false},
        {"no room below", screen.height() - 60, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmFaultReport report(&owner);
        const QRect keep(owner.geometry().topLeft(), QSize(owner.width(), c.KeepHeight));
        if (c.KeepHeight > 0) report.KeepInSight = [keep] { return keep; };
        report.SetReport(FourEntries(), QStringLiteral("fahrt.nmea"), true);
        report.Open();
        const QRect placed = report.frameGeometry();
        EXPECT_NEAR(placed.center().x(), owner.frameGeometry().center().x(), 2) << "centred across the owner";
        if (c.Below) {
            EXPECT_GT(placed.top(), keep.bottom());
            EXPECT_LT(placed.top(), keep.bottom() + 40);
        } else {
            EXPECT_NEAR(placed.center().y(), owner.frameGeometry().center().y(), 2)
                << placed.y() << "+" << placed.height() << " in " << owner.frameGeometry().y() << "+"
                << owner.frameGeometry().height();
        }
        // Opened again, it stays where it was (the user may have moved it).
        report.move(placed.topLeft() + QPoint(5, 7));
        const QPoint moved = report.pos();
        report.hide();
        report.Open();
        EXPECT_EQ(report.pos(), moved);
    }
}

// The dark pixels of Text in the list's font, drawn on one line.
int InkOfLine(const QString& text, const QFont& font) {
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 20, QFontMetrics(font).height() + 8,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, QFontMetrics(font).ascent() + 4), text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

// The dark pixels of the list's row Row as the list lays it out, right of the gutter.
int InkOfRow(const TFaultReportList& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    const QRect place = list.visualRect(index);
    QImage image(place.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.widget = &list;
    option.font = list.font();
    option.rect = QRect(QPoint(0, 0), place.size());
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Base, Qt::white);
    option.state &= ~QStyle::State_Selected;
    list.itemDelegate()->paint(&painter, option, index);
    painter.end();
    const int gutter = static_cast<const TFaultReportDelegate*>(list.itemDelegate())->GutterWidth;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = gutter + 2; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return ink;
}

// The longest entry the importers write (a message quoting 200 characters
// and "…"), among short ones: at every size the window can take, each row
// holds all of its entry, and the buttons stay in the window beside the list.
TEST(FaultReport, NothingIsCutAtAnySizeTheWindowCanTake) {
    const std::string quoted = "$GPGSV,3,1,12," + std::string(186, 'M');
    const std::string longest = "'" + quoted + "\x85' ist kein g\xFCltiger Integerwert(" + quoted + "\x85)";
    TFaultLog log;
    log.push_back("Fehler(a)", {0, 0});
    log.push_back(longest, {1, 0});
    log.push_back("GSV-Gruppe unvollst\xE4ndig($GPGSV,3,1,12)", {2, 0});
    TfrmFaultReport report;
    report.SetReport(std::move(log), QStringLiteral("fahrt.nmea"), true);
    report.Open();
    const QSize opened = report.size();
    const QSize least = report.minimumSize();
    ASSERT_FALSE(least.isEmpty());
    struct TSize {
        const char* Name;
        QSize Size;
    };
    const std::vector<TSize> sizes = {
        {"as opened", opened},      {"smallest", QSize(1, 1)},      {"narrow and tall", QSize(1, 900)},
        {"wide and low", QSize(1500, 1)}, {"middling", QSize(700, 400)},
    };
    for (const TSize& s : sizes) {
        SCOPED_TRACE(s.Name);
        report.resize(s.Size);
        QCoreApplication::processEvents();
        EXPECT_GE(report.width(), least.width());
        EXPECT_GE(report.height(), least.height());
        // "Schließen" whole inside the window, below the list.
        const QRect button = report.pbClose->geometry();
        EXPECT_TRUE(report.pbClose->isVisible());
        EXPECT_TRUE(report.rect().contains(button)) << button.x() << "," << button.y() << " in " << report.width()
                                                   << "x" << report.height();
        EXPECT_FALSE(report.lvFaults->geometry().intersects(button));
        EXPECT_GE(button.width(), report.pbClose->minimumSizeHint().width());
        // Every entry's ink lies in its row: nothing beyond the right edge or the bottom.
        for (int row = 0; row < 3; ++row) {
            const int drawn = InkOfRow(*report.lvFaults, row);
            const int whole = InkOfLine(report.EntryText(row), report.lvFaults->font());
            EXPECT_NEAR(drawn, whole, whole * 0.03) << "row " << row;
        }
    }
    // Opened, the report is as wide as its longest entry needs, within the screen.
    report.resize(opened);
    QCoreApplication::processEvents();
    const int screen = report.screen()->availableGeometry().width();
    if (report.lvFaults->OneLineWidth() < screen * 8 / 10) {
        EXPECT_EQ(report.lvFaults->LinesPerRow(), 1);
    } else {
        EXPECT_GE(report.width(), screen * 8 / 10);
    }
}

// The rows are as high as the longest entry needs, wherever it stands.
TEST(FaultReport, TheLongestEntryDecidesTheRowsHeight) {
    TFaultLog log;
    for (int i = 0; i < 100000; ++i) {
        log.push_back(i == 60000 ? "Fehler(" + std::string(3000, 'M') + ")" : "Fehler(" + std::to_string(i) + ")",
                      {i, i});
    }
    TfrmFaultReport report;
    report.SetReport(std::move(log), QStringLiteral("flut.nmea"), true);
    report.Open();
    report.resize(600, 400);
    QCoreApplication::processEvents();
    const TFaultReportList& list = *report.lvFaults;
    EXPECT_GT(list.LinesPerRow(), 3000 * QFontMetrics(list.font()).horizontalAdvance(QLatin1Char('M')) / 600);
    EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).height(),
              list.visualRect(list.model()->index(60000, 0)).height());
    const int drawn = InkOfRow(list, 60000);
    const int whole = InkOfLine(report.EntryText(60000), list.font());
    EXPECT_NEAR(drawn, whole, whole * 0.03);
}

}  // namespace
}  // namespace velomar
