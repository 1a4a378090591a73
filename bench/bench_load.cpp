// Loading speed of large NMEA logs. The log is written once per run by the
// shared generator (VELOMAR_BENCH_SECONDS one-second epochs, 200000 by default,
// about 1.4 million lines), or taken from VELOMAR_BENCH_LOG.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "import/import_nmea.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace {

namespace fs = std::filesystem;

const std::string& BenchLog() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VELOMAR_BENCH_LOG")) return std::string(given);
        const char* secondsText = std::getenv("VELOMAR_BENCH_SECONDS");
        const std::string seconds = secondsText ? secondsText : "200000";
        fs::path file = fs::temp_directory_path() / ("velomar-bench-" + seconds + ".nmea");
        if (!fs::exists(file)) {
            const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --seconds " + seconds + " --out '" +
                                        file.string() + "' > /dev/null";
            if (std::system(command.c_str()) != 0) return std::string();
        }
        return file.string();
    }();
    return path;
}

double PeakRssMB() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadLogFile(benchmark::State& state) {
    const std::string& log = BenchLog();
    if (log.empty()) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    const auto bytes = static_cast<std::int64_t>(fs::file_size(log));
    int positions = 0;
    for (auto _ : state) {
        velomar::TLogLines lines;
        velomar::TVelomarList tracks;
        velomar::TSilentProgress progress;
        velomar::TLoadResult result = velomar::LoadLogFile(log, lines, tracks, progress);
        if (!result.Ok) state.SkipWithError("the benchmark log did not load");
        positions = tracks.Get(0)->Count();
        benchmark::DoNotOptimize(positions);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["positions"] = positions;
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_LoadLogFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadLines(benchmark::State& state) {
    const std::string& log = BenchLog();
    if (log.empty()) {
        state.SkipWithError("no benchmark log");
        return;
    }
    for (auto _ : state) {
        velomar::TLogLines lines;
        lines.LoadFromFile(log);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(log)));
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

void BM_ImportNMEA(benchmark::State& state) {
    const std::string& log = BenchLog();
    if (log.empty()) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TLogLines lines;
    lines.LoadFromFile(log);
    for (auto _ : state) {
        velomar::TGPSPosList track;
        velomar::TImportNMEA importer;
        importer.Import(lines, track);
        benchmark::DoNotOptimize(track.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(log)));
}
BENCHMARK(BM_ImportNMEA)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
