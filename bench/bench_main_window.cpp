// The whole program over the 200,000-position benchmark log: the main window's
// start and shut-down, and "Logfile laden..." from the chosen file to the
// graph, the map and the sky view drawn (offscreen unless a display is asked for).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_window.h"
#include "bench_log.h"
#include "offscreen_main.h"
#include "platform/dialog_service.h"

namespace {

using namespace velomar;

// Answers every dialog at once: the log for the open dialog, OK for message
// boxes; the report of faulty lines is closed as soon as it opens.
class TAnsweringDialogs : public IDialogService {
public:
    QString LogFile;
    TModalResult MessageBox(QWidget*, TMsgKind, const QString&, const QString&, unsigned) override {
        return TModalResult::OK;
    }
    bool OpenFile(QWidget*, const TFileDialogOptions&, QString& fileName) override {
        fileName = LogFile;
        return true;
    }
    bool OpenPicture(QWidget*, const TFileDialogOptions&, QString&) override { return false; }
    bool SaveFile(QWidget*, const TFileDialogOptions&, QString&) override { return false; }
    bool PickColour(QWidget*, const QColor&, QColor&) override { return false; }
    TModalResult ExecModal(QDialog&) override { return TModalResult::OK; }
};

TAnsweringDialogs& Answers() {
    static TAnsweringDialogs answers;
    return answers;
}

void BM_StartAndShutDown(benchmark::State& state) {
    TScopedDialogs scoped(Answers());
    QTemporaryDir dir;
    for (auto _ : state) {
        auto window = std::make_unique<TfrmGPSmain>(dir.path());
        window->show();
        window.reset();
    }
}
BENCHMARK(BM_StartAndShutDown)->Unit(benchmark::kMillisecond);

// "Logfile laden..." up to every view drawn; with Checked, up to the log
// check's report shown as well. Without, the check of one load finishes
// outside the timing before the next load begins (as when a user opens one
// log after another), but runs beside the drawing of its own load's views.
void OpenLogfile(benchmark::State& state, bool checked) {
    Answers().LogFile = QString::fromStdString(BenchLog());
    if (Answers().LogFile.isEmpty()) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    TScopedDialogs scoped(Answers());
    QTemporaryDir dir;
    TfrmGPSmain window(dir.path());
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.acOpenLogfile->trigger();
        if (checked) window.WaitForLogCheck();
        if (window.Tracks.Get(0) == nullptr || window.Tracks.Get(0)->Count() == 0)
            state.SkipWithError("the benchmark log did not load");
        if (!checked) {
            state.PauseTiming();
            window.WaitForLogCheck();
            state.ResumeTiming();
        }
    }
    window.WaitForLogCheck();
}
void BM_OpenLogfile(benchmark::State& state) { OpenLogfile(state, false); }
BENCHMARK(BM_OpenLogfile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
void BM_OpenLogfileAndCheck(benchmark::State& state) { OpenLogfile(state, true); }
BENCHMARK(BM_OpenLogfileAndCheck)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
