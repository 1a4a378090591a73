// The satellites' signals over a long log of four systems (tools/gen_nmea.py
// --gnss, 200,000 seconds, about 40 satellites in view at a time; or the log
// named by VELOMAR_BENCH_SIGNALS_LOG): the signal chart drawn anew (rows,
// columns and the picture of a view 1,000 columns wide), the chart following
// the cursor, the sky map of the whole log gathered and drawn, and the graph
// of the signals' two values.
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_log.h"
#include "fixed_colours.h"
#include "offscreen_main.h"
#include "colour/colour_scale.h"
#include "graph/graph_window.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "satview/sat_view.h"
#include "satview/sky_map.h"
#include "signals/signal_window.h"
#include "track/satellite_stats.h"
#include "track/sky_cells.h"

namespace {

using namespace velomar;

const std::string& SignalsLog() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VELOMAR_BENCH_SIGNALS_LOG")) return std::string(given);
        return GeneratedBenchLog("200000", "--gnss", "gnss-");
    }();
    return path;
}

struct TBenchSignals {
    TLogLines lines;
    TVelomarList tracks;
    TFixedChoice choice;
    std::unique_ptr<TfrmGraph> graph;
    std::unique_ptr<TfrmSignals> chart;
    std::unique_ptr<TfrmSatView> sky;
    bool ok = false;
};

TBenchSignals& Bench() {
    static const std::unique_ptr<TBenchSignals> b = [] {
        auto b = std::make_unique<TBenchSignals>();
        if (SignalsLog().empty()) return b;
        TSilentProgress progress;
        TImportOptions reading;
        reading.ModernLogs = true;
        if (!LoadLogFile(SignalsLog(), b->lines, b->tracks, progress, reading).Ok) return b;
        b->graph = std::make_unique<TfrmGraph>();
        b->graph->Tracks = &b->tracks;
        b->graph->ColourWindow = &b->choice;
        b->graph->show();
        b->graph->resize(b->graph->panLeft->width() + 1000, 400);  // the view 1,000 pixels wide
        b->graph->Rebuild();
        b->graph->Redraw();
        b->chart = std::make_unique<TfrmSignals>();
        b->chart->Tracks = &b->tracks;
        b->chart->Graph = b->graph.get();
        b->chart->resize(1060, 420);
        b->chart->show();
        b->sky = std::make_unique<TfrmSatView>();
        b->sky->Tracks = &b->tracks;
        b->sky->show();
        b->ok = true;
        return b;
    }();
    return *b;
}

// What the screen would get: the view's paint into a picture of its size (the
// offscreen platform exposes no window, so a repaint would paint nothing).
void Paint(QWidget* viewport) {
    static QImage target;
    if (target.size() != viewport->size()) target = QImage(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&target);
}

bool Ready(benchmark::State& state) {
    if (Bench().ok) return true;
    state.SkipWithError("no benchmark log (python3 and the generator are needed)");
    return false;
}

void Counters(benchmark::State& state) {
    const TBenchSignals& b = Bench();
    state.counters["positions"] = b.tracks.Get(0)->Count();
    state.counters["satellites"] = static_cast<double>(b.chart->Summary().Satellites.size());
    state.counters["in_view"] = b.tracks.Get(0)->Get(b.tracks.Get(0)->Count() / 2)->Satellites.Count();
    state.counters["columns"] = static_cast<double>(b.chart->Columns().size());
}

// Everything anew, as after loading a log: the satellites' rows (one pass over
// every report), the columns along the graph's axis and the picture.
void BM_SignalChartDraw(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    for (auto _ : state) {
        b.chart->DataChanged();
        b.chart->Refresh();
        Paint(b.chart->imgSignals->viewport());
    }
    Counters(state);
}

// The graph's axis changed (another x axis, a stretch): columns and picture anew.
void BM_SignalChartAxisChanged(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.graph->Redraw();  // the graph's own drawing is not the chart's
        state.ResumeTiming();
        b.chart->Refresh();
        Paint(b.chart->imgSignals->viewport());
    }
    Counters(state);
}

// The cursor moves across the whole track, as a drag does: the cached picture
// with the line laid over it.
void BM_SignalChartFollowsCursor(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    b.chart->Refresh();
    const int count = b.tracks.Get(0)->Count();
    int index = 0;
    const int before = b.chart->PictureDraws();
    for (auto _ : state) {
        b.chart->ShowPosition(index);
        Paint(b.chart->imgSignals->viewport());
        index = (index + 37) % count;
    }
    // Picture draws only when the cursor left the view and it scrolled.
    state.counters["picture_draws"] = b.chart->PictureDraws() - before;
    Counters(state);
}

// The chart scrolled by a page: the picture alone anew.
void BM_SignalChartScroll(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    b.chart->Refresh();
    QScrollBar* v = b.chart->imgSignals->verticalScrollBar();
    for (auto _ : state) {
        v->setValue(v->value() >= v->maximum() ? 0 : v->value() + v->pageStep());
        Paint(b.chart->imgSignals->viewport());
    }
}

// The sky map of the whole log: every report gathered into its cell, then the
// chart of 200 x 200 pixels drawn, as the sky view does after a load.
void BM_SkyMapBuild(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    b.sky->SetWholeLog(true);
    for (auto _ : state) {
        b.sky->DataChanged();
        b.sky->ShowPosition(b.tracks.Get(0)->Count() / 2);
    }
    state.counters["reports"] = static_cast<double>(b.sky->Cells()->Binned());
    state.counters["cells_reached"] = b.sky->Cells()->ReachedCells();
}

// The parts of it: gathering alone, drawing the cells alone.
void BM_SkyCellsGather(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        TSkyCells cells;
        cells.AddTrack(*Bench().tracks.Get(0));
        benchmark::DoNotOptimize(cells.Binned());
    }
}

void BM_SignalSummary(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const TSignalSummary summary = SummariseSignals(*Bench().tracks.Get(0));
        benchmark::DoNotOptimize(summary.Satellites.size());
    }
}

// The graph of the two values of the signals: every position's satellites
// read for the curve and the colours, and for the systems' bands.
void BM_GraphSignalValues(benchmark::State& state) {
    if (!Ready(state)) return;
    TBenchSignals& b = Bench();
    QRadioButton* radio = state.range(0) == 13 ? b.graph->rbSNRInUse : b.graph->rbSatSystems;
    radio->setChecked(true);
    for (auto _ : state) {
        b.graph->Rebuild();
        b.graph->Redraw();
    }
    b.graph->rbHoehen->setChecked(true);
}

}  // namespace

BENCHMARK(BM_GraphSignalValues)->Arg(13)->Arg(14)->ArgName("kind")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalChartDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalChartAxisChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalChartFollowsCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalChartScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyMapBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyCellsGather)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignalSummary)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] {
        Bench().chart.reset();
        Bench().sky.reset();
        Bench().graph.reset();
    });
}
