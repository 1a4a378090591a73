// The signal chart's window with a profile graph beside it: the columns
// follow the graph's axis, the line follows its cursor over a picture that is
// not drawn again for it, a click asks for the cursor, a hidden window waits.
#include "signals/signal_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

#include "graph/graph_window.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "satview/sat_chart.h"
#include "signals/signal_chart.h"
#include "track/signal_fixture.h"

namespace velomar {
namespace {

using S = TGnssSystem;

class SignalWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = tracks.AddTrack();
        // Forty positions, one a second: G1 used at every one (SNR 30 + i),
        // E2 not used at the even ones, none at all at position 20.
        for (int i = 0; i < 40; ++i) {
            TGPSPos p;
            p.Quality = 1;
            p.Date = EncodeDate(2020, 5, 1);
            p.Time = (36000 + i) / SecsPerDay;
            if (i != 20) p.Satellites.Add(test::Sat(S::GPS, 1, 30, 90, 30 + i, true));
            if (i % 2 == 0 && i != 20) p.Satellites.Add(test::Sat(S::Galileo, 2, 50, 180, 20, false));
            track->Add(std::move(p));
        }
        graph = std::make_unique<TfrmGraph>();
        graph->resize(837, 400);
        graph->show();
        graph->Tracks = &tracks;
        graph->Rebuild();
        graph->Redraw();
        chart = std::make_unique<TfrmSignals>();
        chart->Tracks = &tracks;
        chart->Graph = graph.get();
        chart->resize(900, 300);
        graph->OnPositionChanged = [this](int index) { chart->ShowPosition(index); };
    }

    // The chart column where position Index is drawn in the graph.
    int ColumnOf(int index) const {
        return static_cast<int>(std::floor(graph->Links.Get(index)->X + 0.5)) - graph->Scale().PlotLeft;
    }
    // What the view would put on the screen.
    QImage Screen() { return chart->imgSignals->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    void Press(QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QWidget* viewport = chart->imgSignals->viewport();
        QMouseEvent event(type, QPointF(x, 30), viewport->mapToGlobal(QPointF(x, 30)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    TVelomarList tracks;
    TGPSPosList* track = nullptr;
    std::unique_ptr<TfrmGraph> graph;
    std::unique_ptr<TfrmSignals> chart;
};

TEST_F(SignalWindowTest, AToolWindowLikeTheSkyView) {
    EXPECT_EQ(chart->objectName(), "frmSignals");
    EXPECT_EQ(chart->windowTitle(), "Signalverlauf");
    EXPECT_TRUE(chart->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(chart->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(chart->imgSignals->objectName(), "imgSignals");
    EXPECT_EQ(chart->panLegend->objectName(), "panLegend");
    std::vector<bool> visible;
    chart->OnVisibleChanged = [&](QWidget* sender, bool shown) {
        EXPECT_EQ(sender, chart.get());
        visible.push_back(shown);
    };
    chart->show();
    chart->close();
    EXPECT_EQ(visible, (std::vector<bool>{true, false}));
}

// The columns are the graph's plot columns, each showing the position the
// graph's cursor would select there.
TEST_F(SignalWindowTest, ColumnsFollowTheGraphsAxis) {
    chart->show();
    const TGraphScale& s = graph->Scale();
    EXPECT_EQ(chart->FirstGraphColumn(), s.PlotLeft);
    ASSERT_EQ(static_cast<int>(chart->Columns().size()), s.PlotRight - s.PlotLeft + 1);
    for (int c = 0; c < static_cast<int>(chart->Columns().size()); c += 7) {
        EXPECT_EQ(chart->Columns()[static_cast<std::size_t>(c)], graph->IndexAt(s.PlotLeft + c)) << c;
    }
    EXPECT_EQ(chart->Columns()[static_cast<std::size_t>(ColumnOf(20))], 20);
    EXPECT_EQ(chart->Summary().Satellites.size(), 2u);
    EXPECT_EQ(chart->RowBuilds(), 1);
    const int builds = chart->ColumnBuilds();

    // Another x axis, a stretch: the columns anew at the next cursor report.
    graph->rbXZeit->click();
    EXPECT_EQ(chart->ColumnBuilds(), builds + 1);
    graph->ImgViewGraphCtrlWheel(120 * 4, s.PlotLeft, 0);
    EXPECT_EQ(chart->ColumnBuilds(), builds + 2);
    EXPECT_EQ(static_cast<int>(chart->Columns().size()), graph->Scale().PlotRight - graph->Scale().PlotLeft + 1);
    EXPECT_EQ(chart->RowBuilds(), 1) << "the rows stay";
}

TEST_F(SignalWindowTest, TheLineFollowsTheCursorOverTheKeptPicture) {
    chart->show();
    Screen();
    const int draws = chart->PictureDraws();
    for (int index : {5, 33, 0, 39}) {
        graph->MoveCursorTo(graph->Links.Get(index)->X);
        EXPECT_EQ(chart->CurrentIndex(), index);
        EXPECT_EQ(chart->CursorColumn(), std::min(ColumnOf(index), static_cast<int>(chart->Columns().size()) - 1));
        const QImage screen = Screen();
        const int x = PictureColumnOf(chart->CursorColumn(), chart->ScrollPosition().x());
        EXPECT_EQ(screen.pixel(x, 5), 0xFF0000FFu) << index;       // the line, over the header
        EXPECT_NE(screen.pixel(x + 3, 5), 0xFF0000FFu) << index;   // and only there
    }
    EXPECT_EQ(chart->PictureDraws(), draws) << "the cursor alone draws no picture";
    // The picture: G1's row (at 16) at the column of position 10, SNR 40, framed.
    const QImage& picture = chart->Picture();
    const int x10 = PictureColumnOf(ColumnOf(10), chart->ScrollPosition().x());
    EXPECT_EQ(picture.pixel(x10, 16 + kCellBandTop), SignalColour(40));
    EXPECT_EQ(picture.pixel(x10, 16 + kCellFrameTop), kInUseFrame);
    // Position 20 reports nothing.
    EXPECT_EQ(picture.pixel(PictureColumnOf(ColumnOf(20), 0), 16 + kCellBandTop), 0xFFFFFFFFu);
}

TEST_F(SignalWindowTest, AClickOrADragAsksForTheCursor) {
    chart->show();
    std::vector<double> wanted;
    chart->OnCursorWanted = [&](double x) { wanted.push_back(x); };
    const int first = chart->FirstGraphColumn();
    const int last = static_cast<int>(chart->Columns().size()) - 1;
    Press(QEvent::MouseButtonPress, kSignalLabelWidth + 100, Qt::LeftButton);
    Press(QEvent::MouseMove, kSignalLabelWidth + 110, Qt::LeftButton);
    Press(QEvent::MouseMove, 5000, Qt::LeftButton);  // beyond the cells: their last column
    Press(QEvent::MouseMove, 5, Qt::LeftButton);     // over the labels: the first
    Press(QEvent::MouseButtonRelease, 5, Qt::NoButton);
    Press(QEvent::MouseMove, kSignalLabelWidth + 50, Qt::NoButton);  // no button: nothing
    Press(QEvent::MouseButtonPress, 5, Qt::LeftButton);              // a press on the labels: nothing
    EXPECT_EQ(wanted, (std::vector<double>{double(first + 100), double(first + 110), double(first + last), double(first)}));

    // Wired to the graph as the main window does: the cursor goes there.
    chart->OnCursorWanted = [&](double x) { graph->MoveCursorTo(x); };
    Press(QEvent::MouseButtonPress, PictureColumnOf(ColumnOf(30), chart->ScrollPosition().x()), Qt::LeftButton);
    EXPECT_EQ(graph->IndexAt(graph->CursorX()), 30);
    EXPECT_EQ(chart->CurrentIndex(), 30);
}

TEST_F(SignalWindowTest, HiddenItWaitsAndANewLogGivesNewRows) {
    graph->MoveCursorTo(graph->Links.Get(12)->X);
    EXPECT_EQ(chart->CurrentIndex(), 12);
    EXPECT_EQ(chart->RowBuilds(), 0) << "nothing done while hidden";
    chart->show();
    EXPECT_EQ(chart->RowBuilds(), 1);
    EXPECT_EQ(chart->CursorColumn(), ColumnOf(12));

    track->Get(3)->Satellites.Add(test::Sat(S::BeiDou, 7, 10, 10, 10, false));
    chart->DataChanged();
    chart->Refresh();
    EXPECT_EQ(chart->RowBuilds(), 2);
    EXPECT_EQ(chart->Summary().Satellites.size(), 3u);
    EXPECT_EQ(chart->Layout().Headers.size(), 3u);

    // Without a graph or a track: no columns, no line.
    chart->Graph = nullptr;
    chart->DataChanged();
    chart->Refresh();
    EXPECT_TRUE(chart->Columns().empty());
    EXPECT_EQ(chart->CursorColumn(), -1);
}

TEST_F(SignalWindowTest, ToolTipsTellTheFigures) {
    TScopedFormatSettings german(TFormatSettings::German());
    chart->show();
    // G1: at 39 of 40 positions, used at all of them; SNR 30 to 69 without 50.
    const QString label = chart->ToolTipAt(QPoint(10, 20));
    EXPECT_TRUE(label.startsWith(QStringLiteral("G1: gemeldet an 98 % der Positionen, benutzt an 98 %"))) << label.toStdString();
    EXPECT_NE(label.indexOf(QStringLiteral("SNR im Mittel 49,5, h\u00f6chstens 69")), -1) << label.toStdString();
    // Over the cells: the report at that position.
    const int x10 = PictureColumnOf(ColumnOf(10), chart->ScrollPosition().x());
    EXPECT_EQ(chart->ToolTipAt(QPoint(x10, 20)),
              QStringLiteral("G1 an Position 10: SNR 40, Elevation 30\u00b0, Azimut 90\u00b0, benutzt"));
    // E2 (row at 44) is not reported at odd positions.
    const int x11 = PictureColumnOf(ColumnOf(11), chart->ScrollPosition().x());
    EXPECT_EQ(chart->ToolTipAt(QPoint(x11, 48)), QStringLiteral("E2 an Position 11: nicht gemeldet"));
    EXPECT_EQ(chart->ToolTipAt(QPoint(x11, 2)), QString()) << "a header";
}

}  // namespace
}  // namespace velomar
