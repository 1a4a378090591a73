// The satellites' signals in the whole program: the signal chart and the sky
// view's "Ganzes Log" follow the graph's cursor, a click on the chart moves
// it (the map and the sky view follow), and both keep their settings.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graph/graph_window.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/window_bounds.h"
#include "satview/sat_view.h"
#include "signals/signal_chart.h"
#include "signals/signal_window.h"
#include "test_data.h"
#include "track/sky_cells.h"
#include "program_test.h"
#include "ui/fake_dialogs.h"

namespace velomar {
namespace {

class SignalsInTheProgram : public test::TProgramTest {
protected:
    void SetUp() override {
        TProgramTest::SetUp();
        ASSERT_DATA_FILE(test::DataFile("nmea/TrimbleR2SampleData.txt"));
    }
    // The tool windows reach the screen after the main window.
    TfrmGPSmain& Start() { return StartShown(); }
    void Open(const std::string& log) { window->OpenLogFile(QString::fromStdString(test::DataFile(log))); }
    QStringList IniLines() const {
        QFile file(dir.filePath(QStringLiteral("Velomar.ini")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line.trimmed());
        }
        return lines;
    }
    // A click on the chart's cells at chart column C.
    void ClickChart(int c) {
        QWidget* viewport = window->frmSignals->imgSignals->viewport();
        const QPoint at(PictureColumnOf(c, window->frmSignals->ScrollPosition().x()), 30);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    }

};

TEST_F(SignalsInTheProgram, TheMenuEntryFollowsTheWindow) {
    TfrmGPSmain& w = Start();
    ASSERT_NE(w.frmSignals, nullptr);
    EXPECT_FALSE(w.frmSignals->isVisible());
    EXPECT_FALSE(w.acViewSignalverlauf->isChecked());
    w.acViewSignalverlauf->trigger();
    EXPECT_TRUE(w.frmSignals->isVisible());
    EXPECT_TRUE(w.acViewSignalverlauf->isChecked());
    // Closed by its own close button: the mark goes.
    w.frmSignals->close();
    EXPECT_FALSE(w.acViewSignalverlauf->isChecked());
    w.acViewSignalverlauf->trigger();
    EXPECT_TRUE(w.frmSignals->isVisible());
    EXPECT_EQ(w.frmSignals->Graph, w.frmGraph);
}

// The graph's keys move the cursor; the chart's line, the map's marker and
// the sky view (also over the whole log) go with it. A click on the chart
// moves the cursor to the position of that column.
TEST_F(SignalsInTheProgram, TheWindowsFollowTheCursorAndTheChartMovesIt) {
    TfrmGPSmain& w = Start();
    w.acViewSignalverlauf->trigger();
    w.frmSatView->SetWholeLog(true);
    Open("nmea/TrimbleR2SampleData.txt");
    TfrmSignals& chart = *w.frmSignals;
    EXPECT_EQ(chart.Summary().Satellites.size(), 14u);  // 7 GPS, 4 GLONASS, 3 Galileo
    EXPECT_EQ(chart.Layout().Headers.size(), 3u);
    ASSERT_NE(w.frmSatView->Cells(), nullptr);
    EXPECT_EQ(w.frmSatView->Cells()->Binned(), 474);  // 236 + 136 + 102 reports (tools/count_nmea.py)

    const auto columnOf = [&](int index) {
        const int c = static_cast<int>(std::floor(w.frmGraph->Links.Get(index)->X + 0.5)) - chart.FirstGraphColumn();
        return std::min(c, static_cast<int>(chart.Columns().size()) - 1);
    };
    QWidget* graph = w.frmGraph->ImgViewGraph;
    struct Press {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Index;
    };
    for (const Press& p : {Press{Qt::Key_Right, Qt::NoModifier, 1}, Press{Qt::Key_Right, Qt::ShiftModifier, 11},
                           Press{Qt::Key_End, Qt::NoModifier, 33}, Press{Qt::Key_Home, Qt::NoModifier, 0}}) {
        QTest::keyClick(graph, p.Key, p.Modifiers);
        EXPECT_EQ(chart.CurrentIndex(), p.Index) << p.Key;
        EXPECT_EQ(chart.CursorColumn(), columnOf(p.Index)) << p.Key;
        EXPECT_EQ(w.frmSatView->CurrentIndex(), p.Index) << p.Key;
    }
    EXPECT_EQ(w.frmSatView->CellBuilds(), 1) << "the whole log gathered once";

    for (int index : {20, 7, 33}) {
        ClickChart(columnOf(index));
        EXPECT_EQ(w.frmGraph->CurrentPos(), w.Tracks.Get(0)->Get(index)) << index;
        EXPECT_EQ(w.frmMap->SelectedIndex, index);
        EXPECT_EQ(w.frmSatView->CurrentIndex(), index);
        EXPECT_EQ(chart.CurrentIndex(), index);
        EXPECT_TRUE(w.frmMap->ImgViewMap->MarkerVisible());
    }
}

// Another log gives both views new rows and cells; so does a failed load,
// which empties the track.
TEST_F(SignalsInTheProgram, ANewLogStartsTheSignalsAnew) {
    TfrmGPSmain& w = Start();
    w.acViewSignalverlauf->trigger();
    w.frmSatView->SetWholeLog(true);
    Open("nmea/TrimbleR2SampleData.txt");
    ASSERT_EQ(w.frmSignals->Summary().Satellites.size(), 14u);
    Open("nmea/bu353s4.log");
    w.frmSignals->Refresh();
    EXPECT_EQ(w.frmSignals->Summary().PositionCount, 25);
    EXPECT_EQ(w.frmSignals->Layout().Headers.size(), 1u);  // GPS only
    EXPECT_EQ(w.frmSatView->CellBuilds(), 2);

    const QString empty = dir.filePath(QStringLiteral("leer.txt"));
    QFile(empty).open(QIODevice::WriteOnly);
    w.OpenLogFile(empty);
    w.frmSignals->Refresh();
    EXPECT_TRUE(w.frmSignals->Summary().Satellites.empty());
    EXPECT_EQ(w.frmSatView->Cells(), nullptr) << "gathered again when next shown";
}

TEST_F(SignalsInTheProgram, TheNextStartFindsTheChartAndTheSwitchAsTheyWere) {
    {
        TfrmGPSmain& w = Start();
        w.acViewSignalverlauf->trigger();
        SetOuterBounds(*w.frmSignals, QRect(120, 610, 900, 280));
        w.frmSatView->acGanzesLog->trigger();
        Stop();
    }
    const QStringList lines = IniLines();
    const int section = static_cast<int>(lines.indexOf(QStringLiteral("[Signals]")));
    ASSERT_GT(section, static_cast<int>(lines.indexOf(QStringLiteral("[Import]")))) << "after the other sections";
    EXPECT_EQ(lines.mid(section + 1, 6), (QStringList{"ChartPosX=120", "ChartPosY=610", "ChartSizeX=900",
                                                      "ChartSizeY=280", "ChartVisible=1", "SkyWholeLog=1"}));
    // The 22 keys of old stand as they were: the Main and Options sections first.
    EXPECT_EQ(lines[0], "[Main]");
    EXPECT_EQ(lines[19], "[Options]");

    TfrmGPSmain& w = Start();
    EXPECT_TRUE(w.frmSignals->isVisible());
    EXPECT_TRUE(w.acViewSignalverlauf->isChecked());
    EXPECT_EQ(OuterBounds(*w.frmSignals), QRect(120, 610, 900, 280));
    EXPECT_TRUE(w.frmSatView->WholeLog());
}

}  // namespace
}  // namespace velomar
