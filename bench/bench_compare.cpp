// Logs against a reference: seven receivers of one drive against an eighth
// log, the reference (tools/gen_nmea.py --pair, 200,000 one-second epochs each
// by default, VELOMAR_BENCH_COMPARE_SECONDS otherwise), written once into the
// temporary folder. Timed: the reference's preparation and the errors of all
// seven (on one thread and on all), and the accuracy figures of the seven.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/reference.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace {

// One pair folder is used per receiver, numbered from 1. With the reference in front, BenchLogs
// holds 8 logs when all goes well.
constexpr int kReceivers = 7;

struct TLoadedLog {
    velomar::TLogLines Lines;
    velomar::TVelomarList Tracks;
};

// The reference and the seven receivers, loaded once; empty when they cannot be written.
const std::vector<std::unique_ptr<TLoadedLog>>& BenchLogs() {
    // The lambda runs at the first call only, so its result holds for the whole process: after a
    // failure, later calls get the same empty list without another try.
    static const std::vector<std::unique_ptr<TLoadedLog>> logs = [] {
        std::vector<std::unique_ptr<TLoadedLog>> loaded;
        const char* given = std::getenv("VELOMAR_BENCH_COMPARE_SECONDS");
        const std::string seconds = given ? given : "200000";
        // The epoch count is part of the folder name, so runs of different lengths keep separate
        // files.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velomar-bench-compare-" + seconds);
        std::vector<std::string> files;
        for (int r = 1; r <= kReceivers; ++r) {
            const std::filesystem::path pair = dir / std::to_string(r);
            if (!std::filesystem::exists(pair / "receiver.nmea")) {
                // The noise and the offset grow with r, so the receivers differ: r = 3 gives seed
                // 3, sigma 1.500000 and offset 0.300000,0,0.
                const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --pair '" + pair.string() + "' --seconds " +
                                            seconds + " --noise-seed " + std::to_string(r) + " --sigma " +
                                            std::to_string(0.5 * r) + " --offset " + std::to_string(0.1 * r) +
                                            ",0,0 --jump 1000,60,5,5 --dropout 5000,100 2> /dev/null";
                // Loading starts only after this loop, so the list returned here is still empty.
                if (std::system(command.c_str()) != 0) return loaded;
            }
            // Only the first pair's reference is taken. It goes in front, which fixes the order:
            // index 0 the reference, 1 to 7 the receivers.
            if (r == 1) files.push_back((pair / "reference.nmea").string());
            files.push_back((pair / "receiver.nmea").string());
        }
        for (const std::string& file : files) {
            auto log = std::make_unique<TLoadedLog>();
            velomar::TSilentProgress progress;
            // One log that fails drops those already loaded too, so callers see either all eight
            // or none and need test only for empty.
            if (!velomar::LoadLogFile(file, log->Lines, log->Tracks, progress).Ok) return decltype(loaded){};
            log->Lines.Clear();
            loaded.push_back(std::move(log));
        }
        return loaded;
    }();
    return logs;
}

// Skips index 0, the reference. The pointers are borrowed from the static logs, which keep owning
// the tracks.
std::vector<const velomar::TGPSPosList*> Receivers() {
    std::vector<const velomar::TGPSPosList*> tracks;
    for (std::size_t i = 1; i < BenchLogs().size(); ++i) tracks.push_back(BenchLogs()[i]->Tracks.Get(0));
    return tracks;
}

// Threads: 0 all that WorkThreads gives.
void BM_ErrorsOfSevenAgainstAnEighth(benchmark::State& state) {
    if (BenchLogs().empty()) {
        state.SkipWithError("no benchmark logs (python3 and the generator are needed)");
        return;
    }
    const velomar::TGPSPosList& referenceLog = *BenchLogs()[0]->Tracks.Get(0);
    const auto receivers = Receivers();
    std::size_t positions = 0, bytes = 0;
    for (auto _ : state) {
        // Built inside the loop so that its preparation counts in the time.
        const velomar::TReference reference = velomar::TReference::OfLog(referenceLog);
        const auto series = velomar::ComputeErrors(reference, receivers, static_cast<int>(state.range(0)));
        // Reset in each round, so the counters describe one round and not the sum of all.
        positions = 0;
        bytes = 0;
        for (const auto& s : series) {
            positions += s.Entries().size();
            // Capacity, not size: room reserved but unfilled counts as memory too.
            bytes += s.Entries().capacity() * sizeof(velomar::TPositionError);
        }
        benchmark::DoNotOptimize(series.data());
    }
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["series_MB"] = static_cast<double>(bytes) / (1 << 20);
}
// Real time, because the work may be spread over several threads and the main thread's CPU time
// would miss the others.
BENCHMARK(BM_ErrorsOfSevenAgainstAnEighth)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccuracyFiguresOfSeven(benchmark::State& state) {
    if (BenchLogs().empty()) {
        state.SkipWithError("no benchmark logs (python3 and the generator are needed)");
        return;
    }
    // Reference and errors are made before the loop, so only the figures are timed.
    const velomar::TReference reference = velomar::TReference::OfLog(*BenchLogs()[0]->Tracks.Get(0));
    const auto series = velomar::ComputeErrors(reference, Receivers());
    // Argument 0 takes every quality; any other value, here 4, takes RTK fixed alone.
    const velomar::TQualityFilter filter =
        state.range(0) == 0 ? velomar::TQualityFilter::All() : velomar::TQualityFilter::RtkFixed();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& s : series) sum += velomar::ErrorStatsOf(s, reference, filter).Cep95;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AccuracyFiguresOfSeven)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
