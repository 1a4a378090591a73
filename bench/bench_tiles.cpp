// What the tile map costs: opening an MBTiles file (made once by GDAL from
// the sample map) and showing its first view of 1600 x 1000 with the tiles
// read from the file, not from memory; and redrawing a view of 1600 x 1000
// with the 200,000-position log over tiles already in memory, fitted, zoomed
// in and panned (offscreen unless a display is asked for).
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_log.h"
#include "offscreen_main.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "map/tile_map_view.h"
#include "tiles/mbtiles_source.h"
#include "tiles/tile_loader.h"

namespace {

// Times TTileMapView by calling Render into a QImage, so no window has to be exposed. Two
// benchmarks build a view over an MBTiles file inside the timed loop; the redraw ones share a
// single scene, loaded on first use, whose view they set up again before timing. The recurring
// order is one Render with true to get the tiles loading, WaitIdle on the loader, then Render with
// false for the drawing. When a log, tile file or tool is lacking, the benchmark is skipped with a
// message. The shared view has to go before the QApplication does, which main sees to.
constexpr int kWidth = 1600, kHeight = 1000;

// rundfahrt.jpg with its place (the sample's calibration) as an MBTiles file of levels 9 to 12.
QString SampleMbTiles() {
    const QString dir = QDir::temp().filePath(QStringLiteral("velomar-bench-tiles"));
    const QString file = QDir(dir).filePath(QStringLiteral("rundfahrt.mbtiles"));
    // A file left by an earlier run is taken as it is; after a change to the sample picture or its
    // calibration it has to be deleted by hand.
    if (QFileInfo::exists(file)) return file;
    QDir().mkpath(dir);
    const std::string d = dir.toStdString();
    // r.jgw is a world file: pixel width, two rotations, negative pixel height (rows run
    // southwards), then longitude and latitude of the centre of the top left pixel. printf repeats
    // its format for each argument and so puts each number on its own line. gdaladdo's factors 2,
    // 4 and 8 add three coarser levels below the base level 12, down to 9.
    const std::string command = "cd '" + d + "' && cp '" VELOMAR_SAMPLES_DIR "/rundfahrt.jpg' r.jpg && " +
                                "printf '%s\\n' 0.000355492356914326 0 0 -0.000238095238095238 7.7196 " +
                                "48.0015666666667 > r.jgw && gdal_translate -q -of MBTILES -a_srs EPSG:4326 r.jpg " +
                                "rundfahrt.mbtiles && gdaladdo -q rundfahrt.mbtiles 2 4 8 > /dev/null";
    // The steps are joined by &&, so a failure of one, such as a missing gdal_translate, gives a
    // non-zero status and the empty name the caller tests for.
    if (std::system(command.c_str()) != 0) return {};
    return file;
}

void BM_OpenMbTilesAndFirstView(benchmark::State& state) {
    const QString file = SampleMbTiles();
    if (file.isEmpty()) {
        state.SkipWithError("gdal_translate could not make the tile map (gdal-bin)");
        return;
    }
    // View and source are made anew in each iteration; a view kept across iterations could answer
    // from the tiles it already holds.
    for (auto _ : state) {
        velomar::TTileMapView view;
        view.resize(kWidth, kHeight);
        view.SetSource(std::make_shared<velomar::TMbTilesSource>(file));
        view.Fit();
        QImage frame(kWidth, kHeight, QImage::Format_ARGB32);
        view.Render(frame, view.Zoom(), view.TopLeft(), true);
        view.Loader()->WaitIdle(10000);
        view.Render(frame, view.Zoom(), view.TopLeft(), false);
        // Bytes turned into a tile count at 256 x 256 pixels of 4 bytes: 262,144 bytes a tile, so
        // 9,175,040 bytes would give 35.
        state.counters["tiles"] = view.Loader()->MemoryBytes() / (256 * 256 * 4);
        benchmark::DoNotOptimize(frame.bits());
    }
}

// Every tile the same picture: what is timed is the drawing, not the reading.
class TPlainSource : public velomar::TTileSource {
public:
    // The tile is encoded once here, and Read only hands out a QByteArray sharing that data. Leave
    // png_ unchanged after the constructor, since ReadThreads answers 2 and Read may run on more
    // than one thread.
    TPlainSource() {
        info_.MaxZoom = 19;
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(235, 228, 205));
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
    }
    int ReadThreads() const override { return 2; }
    velomar::TTileRead Read(const velomar::TTileId&, QByteArray& bytes) override {
        bytes = png_;
        return velomar::TTileRead::Tile;
    }

private:
    QByteArray png_;
};

// Blue, green and red over the height and black as the single colour, written as alpha, red,
// green, blue with full alpha.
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
    std::unique_ptr<velomar::TTileMapView> View;
    double FitZoom = 0;
    int Positions = 0;
};

// The static keeps the outcome of the first call, a null for a failed load included, so the log is
// not tried again. Callers fetch the scene before their timed loop, which keeps the loading out of
// the figures.
TScene* Scene() {
    static TScene* scene = [] () -> TScene* {
        auto* s = new TScene;
        const std::string& log = BenchLog();
        velomar::TSilentProgress progress;
        if (log.empty() || !velomar::LoadLogFile(log, s->Lines, s->Tracks, progress).Ok) return nullptr;
        // colours and tracks end with this lambda while the view goes on drawing, so what
        // ProjectTracks hands over must not refer back to them.
        velomar::TTrackColour colours(velomar::TColourAlpha::Opaque);
        colours.Tracks = &s->Tracks;
        colours.ColourWindow = &s->Colours;
        velomar::TTrackScene tracks;
        tracks.Tracks = &s->Tracks;
        tracks.Colours = &colours;
        s->View = std::make_unique<velomar::TTileMapView>();
        s->View->resize(kWidth, kHeight);
        s->View->SetSource(std::make_shared<TPlainSource>());
        s->View->SetTrack(velomar::ProjectTracks(tracks, velomar::TMercatorProjection(velomar::TTileMapView::kTrackWorld)));
        s->View->SetPenWidth(1);  // the slider's default
        s->View->Fit();
        // Read right after Fit: the redraw benchmarks add their zoom to this value, whatever zoom
        // an earlier one left in the view.
        s->FitZoom = s->View->Zoom();
        s->Positions = s->Tracks.Get(0)->Count();
        return s;
    }();
    return scene;
}

// Zoom levels above the fit, and a pan of 37 pixels each redraw.
void Redraw(benchmark::State& state, double zoomIn, bool pan, int penWidth = 1) {
    TScene* scene = Scene();
    if (scene == nullptr) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    velomar::TTileMapView& view = *scene->View;
    // The view is shared, so pen width and zoom are set on entry, and the pen goes back to 1 at
    // the end.
    view.SetPenWidth(penWidth);
    view.Fit();
    view.ZoomAbout(scene->FitZoom + zoomIn, QPointF(kWidth / 2.0, kHeight / 2.0));
    const velomar::TWorldPoint start = view.TopLeft();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32);
    // The tiles into memory, and the track thinned for the level, first.
    view.Render(frame, view.Zoom(), start, true);
    view.Loader()->WaitIdle(20000);
    int step = 0;
    // World points are fractions of the world's width, so dividing by its width in pixels turns a
    // pan in pixels into such a fraction.
    const double world = velomar::WorldPixels(view.Zoom());
    for (auto _ : state) {
        // The pan runs from 0 to 19 * 37 = 703 pixels to the right and starts over: step 19 gives
        // 703, step 20 gives 0, step 21 gives 37.
        const velomar::TWorldPoint at{start.X + (pan ? (step++ % 20) * 37 / world : 0), start.Y};
        view.Render(frame, view.Zoom(), at, false);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["positions"] = scene->Positions;
    state.counters["zoom"] = view.Zoom();
    view.SetPenWidth(1);
}

void BM_RedrawFitted(benchmark::State& state) { Redraw(state, 0, false); }
// The same without the track: what the tiles cost alone.
void BM_RedrawTilesOnlyBetweenLevels(benchmark::State& state) {
    TScene* scene = Scene();
    if (scene == nullptr) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TTileMapView empty;
    empty.resize(kWidth, kHeight);
    empty.SetSource(std::make_shared<TPlainSource>());
    // The same zoom as BM_RedrawBetweenLevels, so the difference between the two is roughly what
    // the track costs; that one pans as well.
    empty.SetView(scene->FitZoom + 1.3, scene->View->TopLeft());
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32);
    empty.Render(frame, empty.Zoom(), empty.TopLeft(), true);
    empty.Loader()->WaitIdle(20000);
    for (auto _ : state) {
        empty.Render(frame, empty.Zoom(), empty.TopLeft(), false);
        benchmark::DoNotOptimize(frame.bits());
    }
}
void BM_RedrawZoomedIn2(benchmark::State& state) { Redraw(state, 2, true); }
void BM_RedrawZoomedIn5(benchmark::State& state) { Redraw(state, 5, true); }
void BM_RedrawBetweenLevelsPen8(benchmark::State& state) { Redraw(state, 1.3, true, 8); }
void BM_RedrawBetweenLevels(benchmark::State& state) { Redraw(state, 1.3, true); }

// A large file (VELOMAR_BENCH_MBTILES, e.g. of tools/make_noise_mbtiles.py):
// the view of 1600 x 1000 at its highest level panned across the whole
// world, every tile read and decoded; the memory stays within the cache's
// bound whatever the file's size.
long ResidentKiB() {
    // Linux's procfs gives the resident size in kB. Where the file cannot be opened, or has no
    // VmRSS line, the result is 0.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

void BM_PanAcrossALargeFile(benchmark::State& state) {
    const char* file = std::getenv("VELOMAR_BENCH_MBTILES");
    if (file == nullptr) {
        state.SkipWithError("VELOMAR_BENCH_MBTILES names no file");
        return;
    }
    long most = 0;
    qint64 mostCache = 0;
    int views = 0;
    for (auto _ : state) {
        velomar::TTileMapView view;
        view.resize(kWidth, kHeight);
        view.SetSource(std::make_shared<velomar::TMbTilesSource>(QString::fromLocal8Bit(file)));
        const int level = view.Loader()->Source().Info().MaxZoom;
        const double world = velomar::WorldPixels(level);
        QImage frame(kWidth, kHeight, QImage::Format_ARGB32);
        // Steps of one whole view, so neighbouring views touch without overlapping and the last
        // ones may reach past the world's edge. A world 16,384 pixels wide takes 11 columns and 17
        // rows, 187 views.
        for (double y = 0; y < world; y += kHeight) {
            for (double x = 0; x < world; x += kWidth) {
                const velomar::TWorldPoint at{x / world, y / world};
                view.Render(frame, level, at, true);
                view.Loader()->WaitIdle(60000);
                ++views;
                // Sampled once a view, after the wait, so this is the highest sample and not a
                // continuous peak. It covers the whole process, including a scene loaded by
                // earlier benchmarks; mostCache counts this view's loader alone.
                most = std::max(most, ResidentKiB());
                mostCache = std::max(mostCache, view.Loader()->MemoryBytes());
            }
        }
    }
    state.counters["views"] = views;
    state.counters["peak_rss_MiB"] = most / 1024.0;
    state.counters["cache_MiB"] = mostCache / 1048576.0;
}

BENCHMARK(BM_OpenMbTilesAndFirstView)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawFitted)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawTilesOnlyBetweenLevels)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawBetweenLevels)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawBetweenLevelsPen8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawZoomedIn2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawZoomedIn5)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// One iteration is already a pass over the whole world, so the count is fixed instead of being
// repeated to fill a minimum time.
BENCHMARK(BM_PanAcrossALargeFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] {
        // Runs after the benchmarks while the QApplication still exists, as a widget must not
        // outlive it. Only the view is dropped; the log and tracks stay until the process ends.
        if (TScene* scene = Scene()) scene->View.reset();
    });
}
