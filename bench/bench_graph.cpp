// The profile graph over the 200,000-position benchmark log in a view 1,000
// pixels wide: a full Rebuild and Redraw for each x axis, a Redraw alone, and a cursor move with
// its read-out (offscreen unless a display is asked for).
#include <QApplication>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench_log.h"
#include "fixed_colours.h"
#include "offscreen_main.h"
#include "colour/colour_scale.h"
#include "graph/graph_window.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace {

using namespace velomar;

struct TBenchGraph {
    TLogLines lines;
    TVelomarList tracks;
    TFixedChoice choice;
    std::unique_ptr<TfrmGraph> graph;
    bool ok = false;
};

TBenchGraph& Graph() {
    static const std::unique_ptr<TBenchGraph> g = [] {
        auto b = std::make_unique<TBenchGraph>();
        if (BenchLog().empty()) return b;
        TSilentProgress progress;
        if (!LoadLogFile(BenchLog(), b->lines, b->tracks, progress).Ok) return b;
        b->graph = std::make_unique<TfrmGraph>();
        b->graph->Tracks = &b->tracks;
        b->graph->ColourWindow = &b->choice;
        b->graph->show();
        b->graph->resize(137 + 1000, 400);  // the view 1,000 pixels wide
        b->ok = true;
        return b;
    }();
    return *g;
}

QRadioButton* XButton(TfrmGraph& graph, int which) {
    return which == 0 ? graph.rbXMesspunkte : which == 1 ? graph.rbXZeit : graph.rbXStrecke;
}

void BM_GraphRebuildRedraw(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    XButton(*b.graph, static_cast<int>(state.range(0)))->setChecked(true);
    for (auto _ : state) {
        b.graph->Rebuild();
        b.graph->Redraw();
    }
    state.SetItemsProcessed(state.iterations() * b.tracks.Get(0)->Count());
    state.counters["width"] = b.graph->MainPicture().width();
}
BENCHMARK(BM_GraphRebuildRedraw)->Arg(0)->Arg(1)->Arg(2)->ArgName("xaxis")->Unit(benchmark::kMillisecond);

// A Redraw alone, as a resize or a stretch asks for it.
void BM_GraphRedraw(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    XButton(*b.graph, static_cast<int>(state.range(0)))->setChecked(true);
    b.graph->Rebuild();
    for (auto _ : state) b.graph->Redraw();
    state.SetItemsProcessed(state.iterations() * b.tracks.Get(0)->Count());
}
BENCHMARK(BM_GraphRedraw)->Arg(0)->Arg(1)->Arg(2)->ArgName("xaxis")->Unit(benchmark::kMillisecond);

// Cursor moves across the whole plot area, as a drag does.
void BM_GraphSetCursor(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    b.graph->rbXMesspunkte->setChecked(true);
    const TGraphScale& s = b.graph->Scale();
    double x = s.PlotLeft;
    for (auto _ : state) {
        b.graph->SetCursor(x, 100);
        x += 7;
        if (x > s.PlotRight) x = s.PlotLeft;
    }
}
BENCHMARK(BM_GraphSetCursor)->Unit(benchmark::kMillisecond);

// The slowest cursor place: the nearest point is searched from the left end.
void BM_GraphSetCursorAtRightEnd(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    b.graph->rbXMesspunkte->setChecked(true);
    for (auto _ : state) b.graph->SetCursor(b.graph->Scale().PlotRight, 100);
}
BENCHMARK(BM_GraphSetCursorAtRightEnd)->Unit(benchmark::kMillisecond);

// The Right key over the distance axis, where a standing receiver puts many
// positions on one place; Home when the end is reached.
void BM_GraphRightKey(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    b.graph->rbXStrecke->setChecked(true);
    const int last = b.graph->Links.Count() - 1;
    for (auto _ : state) {
        b.graph->ImgViewGraphKeyDown(Qt::Key_Right, Qt::NoModifier);
        if (b.graph->IndexAt(b.graph->CursorX()) >= last) b.graph->ImgViewGraphKeyDown(Qt::Key_Home, Qt::NoModifier);
    }
}
BENCHMARK(BM_GraphRightKey)->Unit(benchmark::kMillisecond);

// One notch of Ctrl and the wheel, in and out between the whole graph and the
// widest picture (32,767 columns): each notch redraws the stretched picture.
void BM_GraphCtrlWheel(benchmark::State& state) {
    TBenchGraph& b = Graph();
    if (!b.ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    b.graph->rbXMesspunkte->setChecked(true);
    b.graph->Rebuild();
    b.graph->Redraw();
    int delta = 120;
    int widest = 0;
    for (auto _ : state) {
        const double before = b.graph->Scale().XScale;
        b.graph->ImgViewGraphCtrlWheel(delta, 500, 500);
        if (b.graph->Scale().XScale == before) delta = -delta;  // an end reached: turn back
        widest = std::max(widest, b.graph->MainPicture().width());
    }
    state.counters["widest"] = widest;
}
BENCHMARK(BM_GraphCtrlWheel)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] { Graph().graph.reset(); });
}
