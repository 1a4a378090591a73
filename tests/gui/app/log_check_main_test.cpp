// The log check in the program: "Ansicht > Logprüfung" follows its window,
// every load fills it, a chosen finding moves the graph's cursor (the map and
// the sky view following), and the window's place comes back.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "checkview/log_check_window.h"
#include "graph/graph_window.h"
#include "map/map_window.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "test_data.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

using test::TFakeDialogs;

const QString kDataNmea = QStringLiteral(VELOMAR_TEST_DATA_DIR "/nmea/");

class LogCheckInTheProgram : public test::TProgramTest {
protected:
    void OpenLog(const QString& fileName) {
        dialogs.FileAnswers.push_back(fileName);
        window->acOpenLogfile->trigger();
        window->WaitForLogCheck();
    }
    // The first row of the table (as sorted) whose finding is of Kind.
    int RowOf(TCheckKind kind) const {
        for (int row = 0; row < window->frmLogCheck->tvFindings->model()->rowCount(); ++row) {
            if (window->frmLogCheck->FindingAt(row)->Kind == kind) return row;
        }
        return -1;
    }

};

TEST_F(LogCheckInTheProgram, TheMenuEntryFollowsTheWindow) {
    TfrmGPSmain& w = Start();
    EXPECT_FALSE(w.frmLogCheck->isVisible());
    EXPECT_FALSE(w.acViewLogpruefung->isChecked());
    w.acViewLogpruefung->trigger();
    EXPECT_TRUE(w.frmLogCheck->isVisible());
    EXPECT_TRUE(w.acViewLogpruefung->isChecked());
    w.frmLogCheck->close();
    EXPECT_FALSE(w.acViewLogpruefung->isChecked());
    w.acViewLogpruefung->trigger();
    w.acViewLogpruefung->trigger();
    EXPECT_FALSE(w.frmLogCheck->isVisible());
}

TEST_F(LogCheckInTheProgram, EveryLoadFillsTheWindow) {
    TfrmGPSmain& w = Start();
    ASSERT_TRUE(test::DataFileExists((kDataNmea + "gp-320fw-2019-04-07-coldboot.log").toStdString()));
    OpenLog(kDataNmea + "gp-320fw-2019-04-07-coldboot.log");
    // tools/check_counts.py: 75 errors and 12 warnings, every one listed.
    EXPECT_EQ(w.frmLogCheck->tvFindings->model()->rowCount(), 87);
    EXPECT_NE(w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Befunde: 75 Fehler, 12 Warnungen")), -1);

    OpenLog(kDataNmea + "bu353s4.log");
    EXPECT_EQ(w.frmLogCheck->tvFindings->model()->rowCount(), 0);
    EXPECT_NE(w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Positionen: 25")), -1);

    // A load that fails shows its lines and why it failed.
    QFile shortLog(dir.filePath(QStringLiteral("kurz.nmea")));
    ASSERT_TRUE(shortLog.open(QIODevice::WriteOnly));
    shortLog.write("eins\nzwei\n");
    shortLog.close();
    OpenLog(shortLog.fileName());
    EXPECT_EQ(w.frmLogCheck->tvFindings->model()->rowCount(), 2);
    EXPECT_NE(w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Nicht geladen: Logfile laden:")), -1);

    // A file that cannot be read leaves nothing of the last check.
    OpenLog(dir.filePath(QStringLiteral("fehlt.nmea")));
    EXPECT_EQ(w.frmLogCheck->tvFindings->model()->rowCount(), 0);
    EXPECT_EQ(w.frmLogCheck->memSummary->toPlainText(), QStringLiteral("Noch kein Logfile gepr\u00fcft."));
}

// The load does not wait for the check: the window says it is running, and
// the report comes in by itself once it is done.
TEST_F(LogCheckInTheProgram, TheReportComesInAfterTheLoad) {
    TfrmGPSmain& w = Start();
    const QString log = kDataNmea + "bu353s4.log";
    ASSERT_TRUE(test::DataFileExists(log.toStdString()));
    dialogs.FileAnswers.push_back(log);
    w.acOpenLogfile->trigger();
    ASSERT_EQ(w.Tracks.Get(0)->Count(), 25);
    EXPECT_EQ(w.frmLogCheck->memSummary->toPlainText(), QStringLiteral("bu353s4.log\nWird gepr\u00fcft \u2026"));
    QElapsedTimer waited;
    waited.start();
    while (w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Positionen: 25")) < 0 &&
           waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_NE(w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Positionen: 25")), -1);
    // A load while the last check is not shown yet: only its own report comes in.
    dialogs.FileAnswers.push_back(kDataNmea + "gp-320fw-2019-04-07-coldboot.log");
    w.acOpenLogfile->trigger();
    OpenLog(log);
    EXPECT_EQ(w.frmLogCheck->tvFindings->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_NE(w.frmLogCheck->memSummary->toPlainText().indexOf(QStringLiteral("Positionen: 25")), -1);
}

TEST_F(LogCheckInTheProgram, AChosenFindingMovesTheCursorAndTheViewsFollow) {
    TfrmGPSmain& w = Start();
    const QString log = kDataNmea + "NmeaSampleData.txt";
    ASSERT_TRUE(test::DataFileExists(log.toStdString()));
    OpenLog(log);
    ASSERT_EQ(w.Tracks.Get(0)->Count(), 4469);
    // The log passes midnight once (tools/check_counts.py).
    const int row = RowOf(TCheckKind::Midnight);
    ASSERT_GE(row, 0);
    const TCheckFinding finding = *w.frmLogCheck->FindingAt(row);
    ASSERT_GT(finding.Position, 0);
    const QImage skyBefore = w.frmSatView->Picture();
    w.frmLogCheck->ChooseRow(row);
    EXPECT_EQ(w.frmGraph->CurrentPos(), w.Tracks.Get(0)->Get(finding.Position));
    EXPECT_EQ(w.frmMap->SelectedIndex, finding.Position);
    EXPECT_EQ(w.frmSatView->CurrentIndex(), finding.Position);
    EXPECT_NE(w.frmSatView->Picture(), skyBefore);
    // The line as read, with its checksum.
    EXPECT_TRUE(w.frmLogCheck->edRawLine->text().startsWith(QStringLiteral("$GPGGA,000")));
    EXPECT_TRUE(w.frmLogCheck->edRawLine->text().contains(QLatin1Char('*')));
}

TEST_F(LogCheckInTheProgram, TheWindowComesBackWhereItWas) {
    {
        TfrmGPSmain& w = Start();
        w.acViewLogpruefung->trigger();
        SetOuterBounds(*w.frmLogCheck, QRect(120, 140, 700, 480));
        Stop();
    }
    TfrmGPSmain& w = Start();
    EXPECT_TRUE(w.frmLogCheck->isVisible());
    EXPECT_TRUE(w.acViewLogpruefung->isChecked());
    EXPECT_EQ(OuterBounds(*w.frmLogCheck), QRect(120, 140, 700, 480));
}

}  // namespace
}  // namespace velomar
