// The report of faulty lines in the program: after a load it opens once the
// views are drawn, blocks nothing, names its log, numbers each entry's line
// as a text editor does, moves the graph's cursor on a double click (the map
// and the sky view following), and the next load replaces it.
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

#include "app/main_window.h"
#include "graph/graph_window.h"
#include "import/fault_report.h"
#include "import/fault_report_list.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "satview/sat_view.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");

// Four positions; three faulty lines among blank lines and the three kinds of
// line end. The editor's numbers, counted by hand, stand on the right.
const QByteArray kFaultyLog =
    "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n"  //  1  position 0
    "\r\n"                                                                   //  2
    "$GPRMC,120000,A,4807.038,N,01131.000,E,1x.5,054.7,070426,,\r\n"       //  3  faulty: speed
    "$GPGGA,120001,4807.138,N,01131.100,E,1,08,0.9,545.4,M,46.9,M,,\r"     //  4  position 1, a lone CR
    "$GPGSA,A,3,0x,05,,,,,,,,,,,2.5,1.3,2.1\n"                              //  5  faulty: a satellite
    "\n"                                                                     //  6
    "\r\n"                                                                   //  7
    "$GPGGA,120002,4807.238,N,01131.200,E,1,08,0.9,545.4,M,46.9,M,,\r\n"   //  8  position 2
    "$GPGGA,25xx02,4807.338,N,01131.300,E,1,08,0.9,545.4,M,46.9,M,,\r\n"   //  9  faulty: time
    "$GPGGA,120003,4807.438,N,01131.400,E,1,08,0.9,545.4,M,46.9,M,,\r\n";  // 10  position 3

// What the program shows at the moment the report appears.
class TReportShowWatch : public QObject {
public:
    explicit TReportShowWatch(TfrmGPSmain& w) : w_(w) { qApp->installEventFilter(this); }
    ~TReportShowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TfrmFaultReport*>(watched) != nullptr) {
            Titles.push_back(w_.windowTitle());
            // The graph drawn for the log: a point link for each of its positions.
            GraphDrawn.push_back(w_.Tracks.Get(0) != nullptr && w_.frmGraph->Links.Get(0) != nullptr &&
                                 w_.frmGraph->Links.Get(w_.Tracks.Get(0)->Count() - 1) != nullptr);
            Hourglass.push_back(QApplication::overrideCursor() != nullptr);
        }
        return false;
    }
    std::vector<QString> Titles;
    std::vector<bool> GraphDrawn;
    std::vector<bool> Hourglass;

private:
    TfrmGPSmain& w_;
};

class FaultReportInTheProgram : public test::TProgramTest {
protected:
    // Loads FileName as "Logfile laden..." does and lets the log check end.
    void Load(const QString& fileName) {
        OpenLog(fileName);
        window->WaitForLogCheck();
    }
    TfrmFaultReport* Report() const { return window->frmFaultReport; }
    bool ReportShown() const { return Report() != nullptr && Report()->isVisible(); }
};

TEST_F(FaultReportInTheProgram, OpensAfterTheViewsBesideThemWithTheEditorsLineNumbers) {
    TfrmGPSmain& w = StartShown();
    const QString log = WriteFile(QStringLiteral("fahrt.nmea"), kFaultyLog);
    TReportShowWatch watch(w);
    Load(log);
    EXPECT_TRUE(dialogs.ModalWindows.empty());
    ASSERT_TRUE(ReportShown());
    // Shown once, after the title, the status bar and the graph took the new log.
    EXPECT_EQ(watch.Titles, std::vector<QString>{QStringLiteral("fahrt.nmea \u2013 Quendal Velomar")});
    EXPECT_EQ(watch.GraphDrawn, std::vector<bool>{true});
    EXPECT_EQ(watch.Hourglass, std::vector<bool>{false});
    EXPECT_EQ(w.PanelText(2), QFileInfo(log).absoluteFilePath());
    // Not modal: the main window takes input while it is open.
    EXPECT_FALSE(Report()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_NE(Report()->windowHandle(), nullptr);
    EXPECT_EQ(Report()->windowHandle()->title(), QStringLiteral("Fehlerhafte Zeilen \u2013 fahrt.nmea"));

    struct TRow {
        int Line;
        int Position;
        QString Quoted;
    };
    const std::vector<TRow> rows = {
        {3, 0, QStringLiteral("(1x.5)")},
        {5, 1, QStringLiteral("($GPGSA,A,3,0x,05,,,,,,,,,,,2.5,1.3,2.1)")},
        {9, 2, QStringLiteral("($GPGGA,25xx02,")},
    };
    ASSERT_EQ(Report()->Rows(), static_cast<int>(rows.size()));
    for (int row = 0; row < Report()->Rows(); ++row) {
        const TRow& r = rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(Report()->LineNumber(row), r.Line) << row;
        EXPECT_EQ(Report()->PositionOf(row), r.Position) << row;
        EXPECT_TRUE(Report()->EntryText(row).contains(r.Quoted)) << Report()->EntryText(row).toStdString();
    }
}

TEST_F(FaultReportInTheProgram, ADoubleClickMovesTheGraphsCursorAndTheViewsFollow) {
    TfrmGPSmain& w = StartShown();
    Load(WriteFile(QStringLiteral("fahrt.nmea"), kFaultyLog));
    ASSERT_TRUE(ReportShown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Report()));
    // The cursor stands at the first position after the load.
    ASSERT_EQ(w.frmMap->SelectedIndex, 0);
    QListView& list = *Report()->lvFaults;
    for (const int row : {2, 1}) {
        const QPoint markerBefore = w.frmMap->ImgViewMap->MarkerPlace();
        const QRect place = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, place.center());
        const int position = row;  // the rows' positions, counted in the log above
        EXPECT_EQ(w.frmGraph->CurrentPos(), w.Tracks.Get(0)->Get(position)) << row;
        EXPECT_EQ(w.frmMap->SelectedIndex, position);
        EXPECT_NE(w.frmMap->ImgViewMap->MarkerPlace(), markerBefore);
        EXPECT_EQ(w.frmSatView->CurrentIndex(), position);  // the log has no satellites to draw
        EXPECT_TRUE(ReportShown()) << "the report stays open";
    }
}

TEST_F(FaultReportInTheProgram, TheNextLoadReplacesIt) {
    TfrmGPSmain& w = StartShown();
    const QString faulty = WriteFile(QStringLiteral("fahrt.nmea"), kFaultyLog);
    Load(faulty);
    ASSERT_TRUE(ReportShown());
    // A log without faulty lines: the report of the last one goes.
    Load(kDataNmea + "bu353s4.log");
    EXPECT_FALSE(ReportShown());
    EXPECT_FALSE(Report()->HasReport());
    // A log with faulty lines: its own report, under its name.
    Load(faulty);
    Report()->close();
    Load(kDataNmea + "gp-320fw-2019-04-07-coldboot.log");
    ASSERT_TRUE(ReportShown());
    EXPECT_EQ(Report()->windowHandle()->title(),
              QStringLiteral("Fehlerhafte Zeilen \u2013 gp-320fw-2019-04-07-coldboot.log"));
    EXPECT_EQ(Report()->Rows(), 5);  // velomar-info counts them so
    EXPECT_TRUE(Report()->EntryText(0).startsWith(QStringLiteral("GSV-Gruppe unvollst\u00e4ndig($GPGSV,3,1,12,")));
    EXPECT_GT(Report()->LineNumber(0), 0);
    // The load does not wait for the check: a load begun before the last
    // report came in leaves only its own.
    dialogs.FileAnswers.push_back(faulty);
    w.acOpenLogfile->trigger();
    Load(kDataNmea + "bu353s4.log");
    QCoreApplication::processEvents();
    EXPECT_FALSE(ReportShown());
    // A file that cannot be read: no report of the log before stays.
    Load(faulty);
    ASSERT_TRUE(ReportShown());
    Load(dir.filePath(QStringLiteral("fehlt.nmea")));
    EXPECT_FALSE(ReportShown());
}

// A log whose every position sentence is faulty does not load: its report
// follows the message, names the log and moves nothing.
TEST_F(FaultReportInTheProgram, ALoadThatFailsReportsItsFaultyLinesToo) {
    TfrmGPSmain& w = StartShown();
    Load(kDataNmea + "bu353s4.log");
    const QByteArray log = "$GPGGA,25xx00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n"
                           "$GPGGA,26xx00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n"
                           "\n"
                           "$GPGGA,27xx00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n";
    Load(WriteFile(QStringLiteral("kaputt.nmea"), log));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Es wurden keine verwertbaren Daten gefunden."));
    ASSERT_TRUE(ReportShown());
    EXPECT_EQ(Report()->windowHandle()->title(), QStringLiteral("Fehlerhafte Zeilen \u2013 kaputt.nmea"));
    ASSERT_EQ(Report()->Rows(), 3);
    EXPECT_EQ(Report()->LineNumber(2), 4);
    std::vector<int> moved;
    for (int row = 0; row < 3; ++row) moved.push_back(Report()->PositionOf(row));
    EXPECT_EQ(moved, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(w.PanelText(2), QFileInfo(kDataNmea + "bu353s4.log").absoluteFilePath());
}

}  // namespace
}  // namespace velomar
