// The window "Logprüfung": summary, sortable table, the raw line and a chosen position.
#include "checkview/log_check_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "check/check_fixture.h"
#include "checkview/log_check_model.h"

namespace velomar {
namespace {

using test::Gga;
using test::Log;
using K = TCheckKind;

// Five positions a second apart, the fourth a second back in time, a free-text
// line before the first and a damaged sentence at position 1.
TCheckReport SmallReport() {
    return test::RunCheck(Log({"Logger start", Gga("120000.00"), Gga("120001.00"), "$GPVTG,x*00", Gga("120002.00"),
                               Gga("120001.00"), Gga("120003.00")}))
        .Report;
}

std::vector<QString> Column(const QTableView& view, int column) {
    std::vector<QString> cells;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        cells.push_back(view.model()->index(row, column).data().toString());
    }
    return cells;
}

TEST(LogCheckWindow, ShowsSummaryAndFindings) {
    TfrmLogCheck w;
    EXPECT_EQ(w.objectName(), QStringLiteral("frmLogCheck"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Logpr\u00fcfung"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.memSummary->toPlainText(), QStringLiteral("Noch kein Logfile gepr\u00fcft."));
    EXPECT_EQ(w.tvFindings->model()->rowCount(), 0);

    w.ShowReport(SmallReport(), QStringLiteral("/tmp/fahrt.nmea"));
    const QStringList summary = w.memSummary->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(summary.size(), 3);
    EXPECT_EQ(summary[0], QStringLiteral("fahrt.nmea"));
    EXPECT_EQ(summary[1], QStringLiteral("Zeilen: 7"));
    EXPECT_EQ(summary[2], QStringLiteral("Positionen: 5, davon g\u00fcltig 5 (100,0 %)"));
    // Headers, and the findings in the order of the file.
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << w.tvFindings->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Zeile", "Position", "Art", "Befund"}));
    EXPECT_EQ(Column(*w.tvFindings, 0), (std::vector<QString>{"1", "4", "4", "6"}));
    EXPECT_EQ(Column(*w.tvFindings, 1), (std::vector<QString>{"", "1", "1", "3"}));
    EXPECT_EQ(Column(*w.tvFindings, 2), (std::vector<QString>{"Kein NMEA-Satz", "Pr\u00fcfsumme falsch",
                                                              "Satz abgeschnitten", "Zeit r\u00fcckw\u00e4rts"}));
}

TEST(LogCheckWindow, SortsNumbersAsNumbers) {
    TfrmLogCheck w;
    w.ShowReport(SmallReport(), QString());
    // By position, descending: the finding without a position counts as the last.
    w.tvFindings->sortByColumn(TLogCheckModel::ColPosition, Qt::DescendingOrder);
    EXPECT_EQ(Column(*w.tvFindings, 1), (std::vector<QString>{"", "3", "1", "1"}));
    w.tvFindings->sortByColumn(TLogCheckModel::ColPosition, Qt::AscendingOrder);
    EXPECT_EQ(Column(*w.tvFindings, 1), (std::vector<QString>{"1", "1", "3", ""}));
    // By kind: errors first.
    w.tvFindings->sortByColumn(TLogCheckModel::ColKind, Qt::AscendingOrder);
    EXPECT_EQ(Column(*w.tvFindings, 0), (std::vector<QString>{"4", "4", "1", "6"}));
    // The sorted row still names its own finding.
    EXPECT_EQ(w.FindingAt(3)->Kind, K::TimeBackwards);
}

TEST(LogCheckWindow, ADoubleClickShowsTheLineAndChoosesThePosition) {
    TfrmLogCheck w;
    std::vector<int> chosen;
    w.OnPositionChosen = [&chosen](int position) { chosen.push_back(position); };
    w.ShowReport(SmallReport(), QString());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto doubleClick = [&w](int row) {
        const QRect cell = w.tvFindings->visualRect(w.tvFindings->model()->index(row, 3));
        // A double click as the desktop delivers it: a click, then the second press.
        QTest::mouseClick(w.tvFindings->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.tvFindings->viewport(), Qt::LeftButton, {}, cell.center());
    };
    doubleClick(3);
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_EQ(w.edRawLine->text(), QString::fromLatin1(Gga("120001.00").c_str()));
    // Without a position the line shows, and nothing moves.
    doubleClick(0);
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_EQ(w.edRawLine->text(), QStringLiteral("Logger start"));
    // A single click shows the line too.
    const QRect cell = w.tvFindings->visualRect(w.tvFindings->model()->index(1, 0));
    QTest::mouseClick(w.tvFindings->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w.edRawLine->text(), QStringLiteral("$GPVTG,x*00"));
    EXPECT_EQ(chosen, std::vector<int>{3});
}

TEST(LogCheckWindow, ReportsItsVisibility) {
    TfrmLogCheck w;
    std::vector<bool> seen;
    w.OnVisibleChanged = [&seen](QWidget*, bool visible) { seen.push_back(visible); };
    w.show();
    w.close();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(w.isVisible());
}

TEST(LogCheckWindow, ControlBytesOfALineAreShown) {
    EXPECT_EQ(VisibleRawLine(std::string("$GPRMC,4808\0\0 x\x07\x7F\xE4", 18)),
              QStringLiteral("$GPRMC,4808<NUL><NUL> x<07><7F>\u00e4"));
    EXPECT_EQ(VisibleRawLine(""), QString());
}

}  // namespace
}  // namespace velomar
