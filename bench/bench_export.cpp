// Exporting a large track (see bench_log.h for the log): GPX, KML and CSV into
// memory, and GPX to a file as "Track exportieren..." writes it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_log.h"
#include "export/text_out.h"
#include "export/track_export.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace {

// The log, loaded once for all runs.
const velomar::TGPSPosList* BenchTrack() {
    // The three statics are set up in this order on the first call, so the lists exist before the
    // lambda fills them. The outcome is kept: after a failed load every later call returns nullptr
    // without trying again.
    static velomar::TLogLines lines;
    static velomar::TVelomarList tracks;
    static const bool loaded = [] {
        if (BenchLog().empty()) return false;
        velomar::TSilentProgress progress;
        return velomar::LoadLogFile(BenchLog(), lines, tracks, progress).Ok;
    }();
    return loaded ? tracks.Get(0) : nullptr;
}

void BM_Export(benchmark::State& state, velomar::TExportFormat format) {
    const velomar::TGPSPosList* track = BenchTrack();
    if (track == nullptr) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    velomar::TKmlExport what;
    // The export data only points at the track, which lives in the static list and so outlasts
    // every run.
    what.Track.Track = track;
    what.Track.Name = "bench";
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::size_t written = 0;
        // The sink adds up the sizes and keeps no text, so the figure holds the cost of formatting
        // without that of storing.
        velomar::TTextOut out([&written](const char*, std::size_t size) {
            written += size;
            return true;
        });
        velomar::WriteTrackExport(format, what, out);
        // What is still buffered reaches the sink here; the count read before this could miss the
        // end of the text.
        out.Flush();
        bytes = static_cast<std::int64_t>(written);
        benchmark::DoNotOptimize(written);
    }
    // The size of the last run stands for all of them, as each run writes the same track in the
    // same format.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["positions"] = track->Count();
    // Divided by 1,048,576, so 5,242,880 bytes show as 5.
    state.counters["out_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_Export, gpx, velomar::TExportFormat::Gpx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, kml, velomar::TExportFormat::Kml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, csv, velomar::TExportFormat::Csv)->Unit(benchmark::kMillisecond);

void BM_SaveGpxFile(benchmark::State& state) {
    const velomar::TGPSPosList* track = BenchTrack();
    if (track == nullptr) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TKmlExport what;
    what.Track.Track = track;
    // The process id in the name keeps two benchmark processes running at once from writing the
    // same file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("velomar-bench-" + std::to_string(::getpid()) + ".gpx")).string();
    for (auto _ : state) velomar::SaveTrackExport(velomar::TExportFormat::Gpx, what, file, file);
    // Each run writes the same path, so the size of the file left by the last one is taken for
    // all; it must be read before the file is removed.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
    std::remove(file.c_str());
}
BENCHMARK(BM_SaveGpxFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
