// What the map costs: full and fast redraws of the 200,000-position log over a
// 4000 x 3000 picture, and moving the marker (offscreen unless a display is
// asked for); loading a 16000 x 16000 picture, redrawing the log over it at
// 100 % and zoomed out, and saving it as the track picture.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSlider>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_log.h"
#include "offscreen_main.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "map/map_view.h"
#include "map/map_window.h"
#include "platform/bmp_writer.h"
#include "platform/dialog_service.h"

namespace {

// Fixed colours in place of a colour window. The selected kind is always the height, so every run
// colours the track by the same scale and the timings can be compared.
class TBenchColours : public velomar::IColourChoice {
public:
    velomar::TValueKind SelectedKind() const override { return velomar::vk::Height; }
    velomar::TColor32 ColMin() const override { return 0xFF0000FFu; }
    velomar::TColor32 ColMid() const override { return 0xFF00FF00u; }
    velomar::TColor32 ColMax() const override { return 0xFFFF0000u; }
    velomar::TColor32 ColSingle() const override { return 0xFF000000u; }
};

// Answers the save dialog with one file name.
class TBenchSaveDialogs : public velomar::IDialogService {
public:
    explicit TBenchSaveDialogs(QString file) : file_(std::move(file)) {}
    // Each dialog is answered at once, so that no run waits for a user. The open and colour
    // dialogs return false and leave their output arguments untouched.
    velomar::TModalResult MessageBox(QWidget*, velomar::TMsgKind, const QString&, const QString&, unsigned) override {
        return velomar::TModalResult::OK;
    }
    bool OpenFile(QWidget*, const velomar::TFileDialogOptions&, QString&) override { return false; }
    bool OpenPicture(QWidget*, const velomar::TFileDialogOptions&, QString&) override { return false; }
    bool SaveFile(QWidget*, const velomar::TFileDialogOptions&, QString& fileName) override {
        fileName = file_;
        return true;
    }
    bool PickColour(QWidget*, const QColor&, QColor&) override { return false; }
    velomar::TModalResult ExecModal(QDialog&) override { return velomar::TModalResult::OK; }

private:
    QString file_;
};

// Map is given plain pointers to Tracks and Colours. It is declared after them, so it would also
// be destroyed before them; keep that order.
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
    // A file from an earlier run is used again. After a change to the drawing below, the old file
    // has to be deleted or the name changed, or the old picture stays in use.
    if (QFileInfo::exists(file)) return file;
    QImage picture(4000, 3000, QImage::Format_ARGB32);
    picture.fill(QColor(235, 228, 205));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(170, 160, 150), 3));
    // The lines start at 0, 97, 194 and so on up to 3977, 42 in all, and each leans 300 pixels to
    // the right on its way down. Ends beyond the edge are clipped by the painter.
    for (int x = 0; x < 4000; x += 97) painter.drawLine(x, 0, x + 300, 3000);
    for (int y = 0; y < 3000; y += 83) painter.drawLine(0, y, 4000, y - 200);
    // The painter has to let go of the picture before it is saved.
    painter.end();
    velomar::SaveBitmap32(picture, file);
    return file;
}

TScene& Scene() {
    // The scene is made once on the heap and never deleted, so no destructor of it runs at program
    // exit. A log that is missing or fails to load leaves Ok false for good, and the benchmarks
    // skip themselves.
    static TScene& scene = *[] {
        auto* s = new TScene;
        const std::string& log = BenchLog();
        if (log.empty()) return s;
        velomar::TSilentProgress progress;
        if (!velomar::LoadLogFile(log, s->Lines, s->Tracks, progress).Ok) return s;
        s->Ok = true;
        return s;
    }();
    // The window is made apart from the log, at the first call that finds none. Tracks and colours
    // are set before Rebuild and Redraw, so that these work on the loaded log.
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
    // All cases share one window, so each sets its own pen width; otherwise the width of the case
    // before would remain. It is set outside the timed loop.
    map.GaugeBarPenWidth->setValue(penWidth);
    for (auto _ : state) {
        map.Redraw(fast);
        QApplication::processEvents();  // the one repaint of the view
    }
    state.counters["positions"] = scene.Tracks.Get(0)->Count();
    state.counters["surface_w"] = map.CurrentSurfaceSize().width();
    state.counters["surface_h"] = map.CurrentSurfaceSize().height();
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
    // Set before the timed loop and put back to 255 afterwards, because the later benchmarks use
    // the same window.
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
        // The stride makes the marker jump far at each step instead of creeping along the track.
        // With 200,000 positions it goes 0, 7919, 15838 up to 197975, then wraps to 5894. As 7919
        // shares no factor with 200,000, every position comes up once before any repeats.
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
    // Handles the events the zoom change has queued, so that they do not count in the first timed
    // step.
    QApplication::processEvents();
    BM_ShowPosition(state);
    scene.Map->GaugeBarZoom->setValue(0);
}

// A scanned map of 16000 x 16000 pixels: a pale ground with a grid of roads,
// written once as a JPEG into the temporary folder.
QString MakeHugePicture() {
    const QString file = QDir::temp().filePath(QStringLiteral("velomar-bench-map-16000x16000.jpg"));
    if (QFileInfo::exists(file)) return file;
    QImage picture(16000, 16000, QImage::Format_RGB32);
    // A QImage that cannot get its memory is null. At 4 bytes a pixel this one needs 16000 x 16000
    // x 4 = 1,024,000,000 bytes. The empty name returned then leaves HugeScene without a map, and
    // its benchmarks are skipped.
    if (picture.isNull()) return {};
    picture.fill(QColor(235, 228, 205));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(170, 160, 150), 5));
    for (int x = 0; x < 16000; x += 97) painter.drawLine(x, 0, x + 1200, 16000);
    for (int y = 0; y < 16000; y += 83) painter.drawLine(0, y, 16000, y - 800);
    painter.end();
    QImageWriter writer(file, "jpeg");
    writer.setQuality(85);
    if (!writer.write(picture)) return {};
    return file;
}

// Holds only the window and the name of its picture; the track and the colours are borrowed from
// TScene, which must therefore outlive Map.
struct THugeScene {
    std::unique_ptr<velomar::TfrmMap> Map;
    QString Picture;
};

// The map window of the benchmarks with the huge picture under the log.
THugeScene& HugeScene() {
    static THugeScene huge;
    TScene& scene = Scene();
    // Without a log there is nothing to draw, and a window already made is handed out again. If
    // making the picture failed, the next call tries once more.
    if (!scene.Ok || huge.Map) return huge;
    huge.Picture = MakeHugePicture();
    if (huge.Picture.isEmpty()) return huge;
    huge.Map = std::make_unique<velomar::TfrmMap>();
    huge.Map->resize(1400, 900);
    huge.Map->show();
    huge.Map->Tracks = &scene.Tracks;
    huge.Map->ColourWindow = &scene.Colours;
    huge.Map->LoadPicture(huge.Picture);
    // The first showing and painting happen here, ahead of any timing.
    QApplication::processEvents();
    return huge;
}

void BM_HugePictureLoad(benchmark::State& state) {
    THugeScene& huge = HugeScene();
    if (!huge.Map) {
        state.SkipWithError("no huge picture");
        return;
    }
    for (auto _ : state) {
        // The same file is loaded afresh in each run, over the picture already shown.
        huge.Map->LoadPicture(huge.Picture);
        QApplication::processEvents();  // the map shown
    }
}

// A full redraw of 200,000 positions over the picture, and the view painted.
void HugeRedraw(benchmark::State& state, int zoom) {
    THugeScene& huge = HugeScene();
    if (!huge.Map) {
        state.SkipWithError("no huge picture");
        return;
    }
    huge.Map->GaugeBarZoom->setValue(zoom);
    QApplication::processEvents();
    for (auto _ : state) {
        huge.Map->Redraw();
        // repaint() paints before it returns, whereas update() would only queue the painting, so
        // each run includes one whole painting of the view.
        huge.Map->ImgViewMap->viewport()->repaint();
    }
    // Back to the value the window started the run with, as the next benchmark shares it.
    huge.Map->GaugeBarZoom->setValue(0);
    state.counters["surface_w"] = huge.Map->CurrentSurfaceSize().width();
    state.counters["surface_h"] = huge.Map->CurrentSurfaceSize().height();
}
void BM_HugeRedraw(benchmark::State& state) { HugeRedraw(state, 0); }
void BM_HugeRedrawZoomedOut(benchmark::State& state) { HugeRedraw(state, 100); }

// The track picture of the whole 16000 x 16000 surface, painted in strips.
void BM_HugeSaveTrackPicture(benchmark::State& state) {
    THugeScene& huge = HugeScene();
    if (!huge.Map) {
        state.SkipWithError("no huge picture");
        return;
    }
    const QString out = QDir::temp().filePath(QStringLiteral("velomar-bench-track-16000.bmp"));
    TBenchSaveDialogs dialogs(out);
    // Declared after the dialogs it refers to, so it is destroyed first and never points at an
    // object that is gone.
    velomar::TScopedDialogs scoped(dialogs);
    // Each run writes to the same file name, which the dialog object hands over; the file is
    // removed once the timing is done.
    for (auto _ : state) huge.Map->SaveTrackPicture();
    QFile::remove(out);
}

BENCHMARK(BM_RedrawPen1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawPen8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawFast)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawFastDarkened)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ShowPosition)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ShowPositionZoomedOut)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
// The count is fixed because a single run is long; without it the library would choose the number
// of runs itself.
BENCHMARK(BM_HugePictureLoad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HugeRedraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HugeRedrawZoomedOut)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HugeSaveTrackPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt widgets must be destroyed while the QApplication still exists. The static huge scene
    // would be destroyed only after main and the other scene never, so both windows are dropped
    // here. The track and colours they point to stay alive meanwhile.
    return RunOffscreenBenchmarks(argc, argv, [] {
        HugeScene().Map.reset();
        Scene().Map.reset();
    });
}
