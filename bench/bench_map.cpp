// What the map costs: full and fast redraws of the 200,000-position log over a
// 4000 x 3000 picture, and moving the marker (offscreen unless a display is
// asked for).
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSlider>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_log.h"
#include "offscreen_main.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "map/map_window.h"
#include "platform/bmp_writer.h"

namespace {

class TBenchColours : public velomar::IColourChoice {
public:
    velomar::TValueKind SelectedKind() const override { return velomar::vk::Height; }
    velomar::TColor32 ColMin() const override { return 0xFF0000FFu; }
    velomar::TColor32 ColMid() const override { return 0xFF00FF00u; }
    velomar::TColor32 ColMax() const override { return 0xFFFF0000u; }
    velomar::TColor32 ColSingle() const override { return 0xFF000000u; }
};

struct TScene {
    velomar::TLogLines Lines;
    velomar::TVelomarList Tracks;
    TBenchColours Colours;
    std::unique_ptr<velomar::TfrmMap> Map;
    bool Ok = false;
};

// A map-like picture: a pale ground with a grid of roads.
QString MakePicture() {
    const QString file = QDir::temp().filePath(QStringLiteral("velomar-bench-map-4000x3000.bmp"));
    if (QFileInfo::exists(file)) return file;
    QImage picture(4000, 3000, QImage::Format_ARGB32);
    picture.fill(QColor(235, 228, 205));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(170, 160, 150), 3));
    for (int x = 0; x < 4000; x += 97) painter.drawLine(x, 0, x + 300, 3000);
    for (int y = 0; y < 3000; y += 83) painter.drawLine(0, y, 4000, y - 200);
    painter.end();
    velomar::SaveBitmap32(picture, file);
    return file;
}

TScene& Scene() {
    static TScene& scene = *[] {
        auto* s = new TScene;
        const std::string& log = BenchLog();
        if (log.empty()) return s;
        velomar::TSilentProgress progress;
        if (!velomar::LoadLogFile(log, s->Lines, s->Tracks, progress).Ok) return s;
        s->Ok = true;
        return s;
    }();
    if (scene.Ok && !scene.Map) {
        scene.Map = std::make_unique<velomar::TfrmMap>();
        scene.Map->resize(900, 700);
        scene.Map->show();
        scene.Map->Tracks = &scene.Tracks;
        scene.Map->ColourWindow = &scene.Colours;
        scene.Map->LoadPicture(MakePicture());
        scene.Map->Rebuild();
        scene.Map->Redraw();
    }
    return scene;
}

void Redraw(benchmark::State& state, int penWidth, bool fast) {
    TScene& scene = Scene();
    if (!scene.Ok) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    velomar::TfrmMap& map = *scene.Map;
    map.GaugeBarPenWidth->setValue(penWidth);
    for (auto _ : state) {
        map.Redraw(fast);
        QApplication::processEvents();  // the one repaint of the view
    }
    state.counters["positions"] = scene.Tracks.Get(0)->Count();
    state.counters["surface_w"] = map.Surface().width();
    state.counters["surface_h"] = map.Surface().height();
}

void BM_RedrawPen1(benchmark::State& state) { Redraw(state, 1, false); }
void BM_RedrawPen8(benchmark::State& state) { Redraw(state, 8, false); }
void BM_RedrawFast(benchmark::State& state) { Redraw(state, 8, true); }

// A darkened picture: the overlay is laid over once, not at every redraw.
void BM_RedrawFastDarkened(benchmark::State& state) {
    TScene& scene = Scene();
    if (!scene.Ok) {
        state.SkipWithError("no benchmark log");
        return;
    }
    scene.Map->GaugeBarDunkeln->setValue(120);
    Redraw(state, 1, true);
    scene.Map->GaugeBarDunkeln->setValue(255);
}

void BM_ShowPosition(benchmark::State& state) {
    TScene& scene = Scene();
    if (!scene.Ok) {
        state.SkipWithError("no benchmark log");
        return;
    }
    const int count = scene.Tracks.Get(0)->Count();
    int index = 0;
    for (auto _ : state) {
        index = (index + 7919) % count;
        scene.Map->ShowPosition(index);
    }
}

// The whole surface in view (zoom 0.1), so that every marker place is painted.
void BM_ShowPositionZoomedOut(benchmark::State& state) {
    TScene& scene = Scene();
    if (!scene.Ok) {
        state.SkipWithError("no benchmark log");
        return;
    }
    scene.Map->GaugeBarZoom->setValue(100);
    QApplication::processEvents();
    BM_ShowPosition(state);
    scene.Map->GaugeBarZoom->setValue(0);
}

BENCHMARK(BM_RedrawPen1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawPen8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawFast)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawFastDarkened)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ShowPosition)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ShowPositionZoomedOut)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] { Scene().Map.reset(); });
}
