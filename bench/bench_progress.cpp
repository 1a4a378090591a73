// What the progress window costs a load: the same large log loaded with a
// silent progress sink and with the progress window shown (offscreen unless a
// display is asked for).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

#include "bench_log.h"
#include "offscreen_main.h"
#include "import/load_log.h"
#include "import/progress_window.h"

namespace {

template <typename MakeProgress>
void Load(benchmark::State& state, MakeProgress makeProgress) {
    const std::string& log = BenchLog();
    if (log.empty()) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    for (auto _ : state) {
        velomar::TLogLines lines;
        velomar::TVelomarList tracks;
        auto progress = makeProgress();
        const velomar::TLoadResult result = velomar::LoadLogFile(log, lines, tracks, *progress);
        if (!result.Ok) state.SkipWithError("the benchmark log did not load");
        benchmark::DoNotOptimize(tracks.Get(0)->Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(log)));
}

void BM_LoadSilent(benchmark::State& state) {
    Load(state, [] { return std::make_unique<velomar::TSilentProgress>(); });
}

void BM_LoadWithProgressWindow(benchmark::State& state) {
    Load(state, [] {
        auto window = std::make_unique<velomar::TfrmProgress>();
        window->SetStatus("Lese Logfile...", 0, 0, 0);
        window->show();
        return window;
    });
}

BENCHMARK(BM_LoadSilent)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoadWithProgressWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The window alone, driven as by a load of 1.4 million lines with 185 faulty ones.
void BM_ProgressWindowAlone(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<velomar::TfrmProgress>();
        window->SetStatus("Lese Logfile...", 0, 0, 0);
        window->show();
        window->SetStatus("Werte Logfile aus (NMEA)...", 0, 1400000, 0);
        int errors = 0;
        for (int i = 0; i < 1400000; ++i) {
            window->SetPosition(i + 1);
            if (i % 7600 == 0) {
                window->SetErrorCount(++errors);
                window->AddLogLine("'x' ist kein g\xFCltiger Integerwert(x)", {});
            }
        }
    }
}
BENCHMARK(BM_ProgressWindowAlone)->Unit(benchmark::kMillisecond);

// A flood: a million faulty lines reported, then the report opened and painted
// at its newest entry, as the loading pipeline shows it at the end.
void BM_ReportOfAMillionEntries(benchmark::State& state) {
    constexpr int kEntries = 1000000;
    std::string entry;
    for (auto _ : state) {
        auto window = std::make_unique<velomar::TfrmProgress>();
        window->SetStatus("Lese Logfile...", 0, 0, 0);
        window->show();
        window->SetStatus("Werte Logfile aus (NMEA)...", 0, kEntries, 0);
        for (int i = 0; i < kEntries; ++i) {
            window->SetPosition(i + 1);
            entry = "Ung\xFCltiges Argument zum Codieren der Uhrzeit($GPGGA," + std::to_string(i) +
                    ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,)";
            window->SetErrorCount(i + 1);
            window->AddLogLine(entry, {});
        }
        window->hide();
        window->ClickDetails();
        window->show();
        window->repaint();
        QApplication::processEvents();
        state.counters["report_bytes"] = static_cast<double>(window->Log().MemoryBytes());
    }
}
BENCHMARK(BM_ReportOfAMillionEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
