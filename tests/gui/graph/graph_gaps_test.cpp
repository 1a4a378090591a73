// The graph over time: a pause in the log breaks the curve, a position alone
// between two pauses is a dot; the graph's menu (right click without a drag);
// pictures at a device pixel ratio of 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

#include <memory>
#include <vector>

#include "graph/graph_render.h"
#include "graph/graph_window.h"
#include "platform/date_time.h"

namespace velomar {
namespace {

constexpr TColor32 kWhite = 0xFFFFFFFFu;

class GraphGaps : public ::testing::Test {
protected:
    void SetUp() override {
        track = tracks.AddTrack();
        graph = std::make_unique<TfrmGraph>();
        graph->resize(837, 400);  // a view of 700 x 316
        graph->show();
        graph->Tracks = &tracks;
    }
    // A position Seconds after 10:00 UTC with Height.
    void Add(int seconds, double height) {
        TGPSPos p;
        p.Quality = 1;
        p.Height = height;
        p.SatsInUse = 5;
        p.SatsInView = 9;
        p.HDOP = 1;
        p.Date = kDay;
        p.Time = (10 * 3600 + seconds) / 86400.0;
        p.Lat = 48.5;
        p.Lon = 11.25;
        track->Add(std::move(p));
    }
    // Seconds 0..10 and 110..120 a second apart, heights going up and down
    // so that a bridge over the pause would cross every row between.
    void AddTrackWithPause() {
        for (int t = 0; t <= 10; ++t) Add(t, t % 2 == 0 ? 100 : 300);
        for (int t = 110; t <= 120; ++t) Add(t, t % 2 == 0 ? 300 : 100);
    }
    void Draw(QRadioButton* xAxis) {
        xAxis->setChecked(true);
        graph->Rebuild();
        graph->Redraw();
    }
    int ColumnAt(int seconds) const {
        return static_cast<int>(std::lround(CurveX(graph->Scale(), kDay + (10 * 3600 + seconds) / 86400.0)));
    }
    // Rows of the plot in column X of the main picture (in graph pixels) that are not white.
    int CurvePixels(int x) const {
        const QImage& main = graph->MainPicture();
        const double ratio = main.devicePixelRatio();
        int n = 0;
        for (int y = 0; y <= graph->Scale().PlotBottom; ++y) {
            if (main.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) != kWhite) ++n;
        }
        return n;
    }

    const double kDay = EncodeDate(2026, 7, 1);
    TVelomarList tracks;
    TGPSPosList* track = nullptr;
    std::unique_ptr<TfrmGraph> graph;
};

TEST_F(GraphGaps, APauseBreaksTheCurveOverTimeOnly) {
    AddTrackWithPause();
    Draw(graph->rbXZeit);
    // The pause is 100 seconds, the usual step 1: the columns inside it stay white.
    for (int seconds : {20, 60, 100}) EXPECT_EQ(CurvePixels(ColumnAt(seconds)), 0) << seconds;
    // Where positions come a second apart the curve runs on.
    for (int seconds : {5, 115}) EXPECT_GT(CurvePixels(ColumnAt(seconds) + 1), 0) << seconds;
    // Over the positions' numbers there is no pause: the curve joins positions 10 and 11.
    Draw(graph->rbXMesspunkte);
    const TGraphScale& s = graph->Scale();
    const int between = static_cast<int>(std::lround((CurveX(s, 10) + CurveX(s, 11)) / 2));
    EXPECT_GT(CurvePixels(between), 0);
}

TEST_F(GraphGaps, APositionAloneBetweenTwoPausesIsADot) {
    AddTrackWithPause();
    // Sorted into the pause: 60 seconds after the start, 50 from either side.
    track->Clear();
    for (int t = 0; t <= 10; ++t) Add(t, 200);
    Add(60, 200);
    for (int t = 110; t <= 120; ++t) Add(t, 200);
    Draw(graph->rbXZeit);
    const int alone = ColumnAt(60);
    EXPECT_GT(CurvePixels(alone), 0);
    EXPECT_EQ(CurvePixels(alone - 10), 0);
    EXPECT_EQ(CurvePixels(alone + 10), 0);
}

TEST_F(GraphGaps, ARightClickWithoutADragOpensTheMenu) {
    AddTrackWithPause();
    Draw(graph->rbXZeit);
    QWidget* viewport = graph->ImgViewGraph->viewport();
    const auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons, QPoint at) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    const double xScale = graph->Scale().XScale;
    // A drag stretches, and no menu comes.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {300, 100});
    mouse(QEvent::MouseMove, Qt::RightButton, {340, 100});
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, {340, 100});
    EXPECT_NE(graph->Scale().XScale, xScale);
    EXPECT_FALSE(graph->pmGraph->isVisible());
    // A click opens it.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {300, 100});
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, {300, 100});
    EXPECT_TRUE(graph->pmGraph->isVisible());
    graph->pmGraph->close();
    // Its entries.
    QStringList names;
    for (QAction* a : graph->pmGraph->actions()) {
        names << a->text();
        if (a->menu() != nullptr)
            for (QAction* b : a->menu()->actions()) names << b->objectName() + QLatin1Char('=') + b->text();
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("Zeitachse"), QStringLiteral("acTimeAxisElapsed=Zeit seit Beginn"),
                                  QStringLiteral("acTimeAxisUtc=Uhrzeit (UTC)"),
                                  QStringLiteral("acTimeAxisLocal=Uhrzeit (lokal)"),
                                  QStringLiteral("Gespeicherte Grafik"),
                                  QString::fromUtf8("acPictureScale1=So groß wie auf dem Bildschirm"),
                                  QString::fromUtf8("acPictureScale2=Doppelt so groß"),
                                  QString::fromUtf8("acPictureScale3=Dreimal so groß")}));
}

TEST_F(GraphGaps, AtRatioTwoTheCurveHasTwiceThePixelsInTheSamePlaces) {
    AddTrackWithPause();
    Draw(graph->rbXZeit);
    const QImage& one = graph->MainPicture();
    const TGraphScale s = graph->Scale();
    TTrackColour colour(TColourAlpha::Blended);
    colour.Tracks = &tracks;
    TMesspunktLinkList links;
    QImage two;
    SetPictureSize(two, graph->PictureSize(), 2);
    ASSERT_EQ(two.size(), graph->PictureSize() * 2);
    DrawCurves(two, s, tracks, graph->Settings, colour, links);
    EXPECT_EQ(GraphSize(two), graph->PictureSize());
    // The pause is white at both ratios; a line of the curve covers the same graph
    // pixels, now with four device pixels each, and is not one pixel doubled:
    // somewhere a device pixel differs from its neighbour of the same graph pixel.
    int differing = 0;
    for (int seconds : {20, 60, 100}) {
        const int x = ColumnAt(seconds);
        for (int y = 0; y <= s.PlotBottom; ++y) {
            EXPECT_EQ(two.pixel(2 * x, 2 * y), kWhite) << seconds << "," << y;
        }
    }
    for (int x = ColumnAt(0); x < ColumnAt(10); ++x) {
        for (int y = 0; y <= s.PlotBottom; ++y) {
            const bool inOne = one.pixel(x, y) != kWhite;
            const bool inTwo = two.pixel(2 * x, 2 * y) != kWhite || two.pixel(2 * x + 1, 2 * y + 1) != kWhite;
            if (inOne && !inTwo) ++differing;
        }
    }
    EXPECT_LT(differing, 20);
    int sharper = 0;
    for (int x = ColumnAt(0); x < ColumnAt(10); ++x) {
        for (int y = 0; y <= s.PlotBottom; ++y) {
            if (two.pixel(2 * x, 2 * y) != two.pixel(2 * x + 1, 2 * y)) ++sharper;
        }
    }
    EXPECT_GT(sharper, 10);
}

}  // namespace
}  // namespace velomar
