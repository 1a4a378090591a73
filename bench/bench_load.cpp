// Loading speed of large NMEA logs (see bench_log.h for the log).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "check/fix_check.h"
#include "check/jump_check.h"
#include "check/line_lookup.h"
#include "check/log_check.h"
#include "check/position_times.h"
#include "check/time_check.h"
#include "import/import_nmea.h"
#include "import/load_log.h"
#include "import/progress.h"
#include "geoid/egm96_geoid.h"
#include "bench_log.h"

namespace {

namespace fs = std::filesystem;

double PeakRssMB() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Loads Log as the viewer does, read as of old (Modern false) or as today's
// receivers write; with Check the log check looks at the load too.
void LoadLog(benchmark::State& state, const std::string& log, bool modern, bool check = false) {
    if (log.empty()) {
        state.SkipWithError("no benchmark log (python3 and the generator are needed)");
        return;
    }
    velomar::TImportOptions options;
    options.ModernLogs = modern;
    const auto bytes = static_cast<std::int64_t>(fs::file_size(log));
    int positions = 0, satellites = 0;
    for (auto _ : state) {
        velomar::TLogLines lines;
        velomar::TVelomarList tracks;
        velomar::TSilentProgress progress;
        velomar::TLogCheck logCheck;
        velomar::TLoadResult result = check ? velomar::LoadAndCheckLog(log, lines, tracks, progress, options, logCheck)
                                            : velomar::LoadLogFile(log, lines, tracks, progress, options);
        if (!result.Ok) state.SkipWithError("the benchmark log did not load");
        positions = tracks.Get(0)->Count();
        satellites = positions > 0 ? tracks.Get(0)->Get(positions / 2)->Satellites.Count() : 0;
        benchmark::DoNotOptimize(positions);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["positions"] = positions;
    state.counters["satellites"] = satellites;  // of the middle position
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakRssMB();
}

// The geoid of EGM96 after a load of today's reading, as the viewer asks for
// it: the whole benchmark log as if its GGAs gave no separation. Built once a
// load (BM_GeoidTable, beside BM_LoadLogFileModern), then read by every
// height the views draw (BM_HeightExtremes: the extremes of the heights with
// the fixed value, 0, and the automatic geoid, 1).
velomar::TVelomarList& TracksWithoutSeparation() {
    static velomar::TVelomarList tracks;
    static velomar::TLogLines lines;
    if (tracks.Count() == 0 && !BenchLog().empty()) {
        velomar::TSilentProgress progress;
        velomar::LoadLogFile(BenchLog(), lines, tracks, progress, velomar::TImportOptions{});
        velomar::TGPSPosList& track = *tracks.Get(0);
        for (int i = 0; i < track.Count(); ++i) track.Get(i)->GeoidSep = 0;
    }
    return tracks;
}

void BM_GeoidTable(benchmark::State& state) {
    velomar::TVelomarList& tracks = TracksWithoutSeparation();
    if (tracks.Count() == 0) {
        state.SkipWithError("no benchmark log");
        return;
    }
    std::size_t blocks = 0;
    for (auto _ : state) {
        velomar::TEgm96Geoid geoid;
        const std::unique_ptr<velomar::TGeoidTable> table = geoid.TableFor(tracks);
        if (!table) state.SkipWithError("no geoid grid (egm96_15.gtx)");
        blocks = table ? table->FilledBlocks() : 0;
    }
    state.counters["positions"] = tracks.Get(0)->Count();
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_GeoidTable)->Unit(benchmark::kMillisecond);

void BM_HeightExtremes(benchmark::State& state) {
    velomar::TVelomarList& tracks = TracksWithoutSeparation();
    velomar::TEgm96Geoid geoid;
    const std::unique_ptr<velomar::TGeoidTable> table = geoid.TableFor(tracks);
    if (!table) {
        state.SkipWithError("no benchmark log or no geoid grid");
        return;
    }
    velomar::TTrackSettings settings;
    settings.UserGeoid = true;
    settings.UserGeoidSep = -48;
    settings.GeoidMode = state.range(0) == 1 ? velomar::TGeoidMode::Auto : velomar::TGeoidMode::Fixed;
    settings.Geoid = table.get();
    for (auto _ : state) {
        double min = -1, max = -1;
        tracks.MinMax(velomar::vk::Height, min, max, settings);
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    state.counters["positions"] = tracks.Get(0)->Count();
}
BENCHMARK(BM_HeightExtremes)->Arg(0)->Arg(1)->ArgName("auto")->Unit(benchmark::kMillisecond);

// The GPS-only log, read as of old and as today's receivers write; the log of
// four systems as today's receivers write (its bytes per second should match).
void BM_LoadLogFile(benchmark::State& state) { LoadLog(state, BenchLog(), false); }
BENCHMARK(BM_LoadLogFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadLogFileModern(benchmark::State& state) { LoadLog(state, BenchLog(), true); }
BENCHMARK(BM_LoadLogFileModern)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadGnssLogFile(benchmark::State& state) { LoadLog(state, BenchGnssLog(), true); }
BENCHMARK(BM_LoadGnssLogFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same loads with the log check, as the viewer loads: the check may cost
// at most a tenth of the load.
void BM_LoadLogFileChecked(benchmark::State& state) { LoadLog(state, BenchLog(), false, true); }
BENCHMARK(BM_LoadLogFileChecked)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadLogFileModernChecked(benchmark::State& state) { LoadLog(state, BenchLog(), true, true); }
BENCHMARK(BM_LoadLogFileModernChecked)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadGnssLogFileChecked(benchmark::State& state) { LoadLog(state, BenchGnssLog(), true, true); }
BENCHMARK(BM_LoadGnssLogFileChecked)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The check's line pass alone, on lines read once.
void CheckLines(benchmark::State& state, const std::string& log) {
    if (log.empty()) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TLogLines lines;
    lines.LoadFromFile(log, false);
    velomar::TCheckOptions here;
    here.Parallel = false;
    for (auto _ : state) {
        velomar::TLogCheck check(here);
        check.LinesRead(lines, velomar::TLogFormat::NMEA);
        benchmark::DoNotOptimize(check.Report().Sentences);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(log)));
}

// The check's pass over the positions alone (after the import, on the
// loading thread): time, fix and jumps of the 200,000 positions.
void BM_CheckPositions(benchmark::State& state) {
    const std::string& log = BenchLog();
    if (log.empty()) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TLogLines lines;
    velomar::TVelomarList tracks;
    velomar::TSilentProgress progress;
    velomar::TCheckOptions here;
    here.Parallel = false;
    velomar::TLogCheck check(here);
    velomar::LoadAndCheckLog(log, lines, tracks, progress, {}, check);
    // The lines of the positions, as the importer notes them.
    std::vector<std::int32_t> positionLines;
    {
        velomar::TLogLines again;
        again.LoadFromFile(log, false);
        velomar::TGPSPosList track;
        velomar::TImportNMEA importer;
        importer.PositionLines = &positionLines;
        importer.Import(again, track);
    }
    const velomar::TEditorLines editor;
    const velomar::TLineLookup where(lines, editor, positionLines);
    const velomar::TGPSPosList& track = *tracks.Get(0);
    for (auto _ : state) {
        velomar::TCheckReport report;
        velomar::TPositionColumns positions;
        // The generator's times have no fraction of a second: the lines need not be read.
        velomar::GatherPositions(track, lines, where, positions, state.range(0) != 0);
        velomar::CheckTimes(positions, where, report, report.Findings);
        velomar::CheckFix(positions, where, report, report.Findings);
        velomar::CheckJumps(positions, velomar::kDefaultMaxSpeedKmh, where, report.Findings);
        benchmark::DoNotOptimize(report.Findings.Total());
    }
    state.counters["positions"] = track.Count();
}
// Argument 1: the lines are read for fractions of seconds, as for a log whose GGA times have them.
BENCHMARK(BM_CheckPositions)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_CheckLines(benchmark::State& state) { CheckLines(state, BenchLog()); }
BENCHMARK(BM_CheckLines)->Unit(benchmark::kMillisecond);

void BM_CheckGnssLines(benchmark::State& state) { CheckLines(state, BenchGnssLog()); }
BENCHMARK(BM_CheckGnssLines)->Unit(benchmark::kMillisecond);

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

void ImportNmea(benchmark::State& state, const std::string& log, bool modern) {
    if (log.empty()) {
        state.SkipWithError("no benchmark log");
        return;
    }
    velomar::TImportOptions options;
    options.ModernLogs = modern;
    velomar::TLogLines lines;
    lines.LoadFromFile(log, !modern);
    for (auto _ : state) {
        velomar::TGPSPosList track;
        velomar::TImportNMEA importer(options);
        importer.Import(lines, track);
        benchmark::DoNotOptimize(track.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(log)));
}

void BM_ImportNMEA(benchmark::State& state) { ImportNmea(state, BenchLog(), false); }
BENCHMARK(BM_ImportNMEA)->Unit(benchmark::kMillisecond);

void BM_ImportNMEAModern(benchmark::State& state) { ImportNmea(state, BenchLog(), true); }
BENCHMARK(BM_ImportNMEAModern)->Unit(benchmark::kMillisecond);

void BM_ImportGnssNMEA(benchmark::State& state) { ImportNmea(state, BenchGnssLog(), true); }
BENCHMARK(BM_ImportGnssNMEA)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
