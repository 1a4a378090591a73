// Eight logs shown together in the main window: the reference and seven
// receivers of one drive (tools/gen_nmea.py --pair, 200,000 one-second epochs
// each by default, VELOMAR_BENCH_COMPARE_SECONDS otherwise; the files of
// bench_compare, written once into the temporary folder). Timed: a move of
// the graph's cursor (the read-out of every log, the markers, the map and the
// sky view following), and the accuracy window's scatter plot of the seven
// receivers' 1.4 million errors. Reported besides: the memory the eight logs
// take against the first alone.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/loaded_log.h"
#include "app/main_window.h"
#include "graph/graph_window.h"
#include "logsview/accuracy_window.h"
#include "offscreen_main.h"
#include "platform/dialog_service.h"

namespace {

using namespace velomar;
constexpr int kReceivers = 7;

class TQuietDialogs : public IDialogService {
public:
    TModalResult MessageBox(QWidget*, TMsgKind, const QString&, const QString&, unsigned) override {
        return TModalResult::OK;
    }
    bool OpenFile(QWidget*, const TFileDialogOptions&, QString&) override { return false; }
    bool OpenPicture(QWidget*, const TFileDialogOptions&, QString&) override { return false; }
    bool SaveFile(QWidget*, const TFileDialogOptions&, QString&) override { return false; }
    bool PickColour(QWidget*, const QColor&, QColor&) override { return false; }
    TModalResult ExecModal(QDialog&) override { return TModalResult::OK; }
};

QStringList BenchFiles() {
    const char* given = std::getenv("VELOMAR_BENCH_COMPARE_SECONDS");
    const std::string seconds = given ? given : "200000";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velomar-bench-compare-" + seconds);
    QStringList files;
    for (int r = 1; r <= kReceivers; ++r) {
        const std::filesystem::path pair = dir / std::to_string(r);
        if (!std::filesystem::exists(pair / "receiver.nmea")) {
            const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --pair '" + pair.string() + "' --seconds " +
                                        seconds + " --noise-seed " + std::to_string(r) + " --sigma " +
                                        std::to_string(0.5 * r) + " --offset " + std::to_string(0.1 * r) +
                                        ",0,0 --jump 1000,60,5,5 --dropout 5000,100 2> /dev/null";
            if (std::system(command.c_str()) != 0) return {};
        }
        if (r == 1) files << QString::fromStdString((pair / "reference.nmea").string());
        files << QString::fromStdString((pair / "receiver.nmea").string());
    }
    return files;
}

// Resident memory, kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmRSS:" && status >> value) return value;
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

struct TBench {
    TQuietDialogs dialogs;
    TScopedDialogs scoped{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<TfrmGPSmain> window;
    long oneLogKb = 0, allLogsKb = 0, beforeKb = 0;
};

TBench* Bench() {
    static TBench* bench = [] {
        auto* b = new TBench;
        const QStringList files = BenchFiles();
        if (files.size() != kReceivers + 1) return b;
        b->window = std::make_unique<TfrmGPSmain>(b->dir.path());
        b->window->show();
        QApplication::processEvents();
        b->beforeKb = ResidentKb();
        b->window->OpenLogFile(files[0]);
        b->window->WaitForLogCheck();
        b->oneLogKb = ResidentKb() - b->beforeKb;
        for (int i = 1; i < files.size(); ++i) b->window->AddLogFile(files[i]);
        b->window->WaitForLogCheck();
        b->allLogsKb = ResidentKb() - b->beforeKb;
        TReferenceChoice reference;
        reference.Kind = TReferenceChoice::TKind::Log;
        reference.Log = 0;
        b->window->SetReference(reference);
        b->window->frmGraph->CheckKinds(vk::Height, vk::DateTime);
        b->window->frmGraph->Rebuild();
        b->window->frmGraph->Redraw();
        return b;
    }();
    return bench;
}

void BM_CursorMoveEightLogs(benchmark::State& state) {
    TBench& b = *Bench();
    if (!b.window || b.window->LogCount() != kReceivers + 1) {
        state.SkipWithError("no benchmark logs (python3 and the generator are needed)");
        return;
    }
    TfrmGraph& graph = *b.window->frmGraph;
    const int width = graph.PictureSize().width();
    int step = 0;
    for (auto _ : state) {
        // Across the graph, a different column each time.
        const double x = graph.Scale().PlotLeft + (step * 7919) % std::max(1, width - graph.Scale().PlotLeft);
        graph.SetCursor(x, graph.CursorY());
        ++step;
    }
    state.counters["logs"] = b.window->LogCount();
    state.counters["one_log_MB"] = b.oneLogKb / 1024.0;
    state.counters["eight_logs_MB"] = b.allLogsKb / 1024.0;
}
BENCHMARK(BM_CursorMoveEightLogs)->Unit(benchmark::kMillisecond);

// For comparison: the graph drawn anew with every log's curve (a change of the logs or the value).
void BM_GraphRedrawEightLogs(benchmark::State& state) {
    TBench& b = *Bench();
    if (!b.window || b.window->LogCount() != kReceivers + 1) {
        state.SkipWithError("no benchmark logs (python3 and the generator are needed)");
        return;
    }
    for (auto _ : state) b.window->frmGraph->Redraw();
}
BENCHMARK(BM_GraphRedrawEightLogs)->Unit(benchmark::kMillisecond);

void BM_AccuracyScatterSevenReceivers(benchmark::State& state) {
    TBench& b = *Bench();
    if (!b.window || b.window->LogCount() != kReceivers + 1) {
        state.SkipWithError("no benchmark logs (python3 and the generator are needed)");
        return;
    }
    b.window->acViewGenauigkeit->trigger();
    TfrmAccuracy& accuracy = *b.window->frmAccuracy;
    std::size_t points = 0;
    for (int i = 0; i < b.window->LogCount(); ++i) {
        if (const TErrorSeries* errors = b.window->LogAt(i).Errors.get()) points += errors->Entries().size();
    }
    for (auto _ : state) {
        // The figures of every log and the scatter plot anew, as a change of the filter makes them.
        accuracy.Refresh();
        benchmark::DoNotOptimize(accuracy.pbStreuung->Picture().constBits());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_AccuracyScatterSevenReceivers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] {
        if (TBench* b = Bench()) b->window.reset();
    });
}
