#pragma once
// The large logs the benchmarks load. Each is written once by the generator
// into the temporary folder: BenchLog of VELOMAR_BENCH_SECONDS one-second
// epochs (200000 by default, about 1.4 million lines), or taken from
// VELOMAR_BENCH_LOG; BenchGnssLog likewise (VELOMAR_BENCH_GNSS_SECONDS,
// VELOMAR_BENCH_GNSS_LOG).

#include <cstdlib>
#include <filesystem>
#include <string>

// Writes the generator's log of Seconds epochs (with Options) once into the
// temporary folder; empty when it cannot be written.
inline std::string GeneratedBenchLog(const std::string& seconds, const std::string& options, const std::string& tag) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velomar-bench-" + tag + seconds + ".nmea");
    if (!std::filesystem::exists(file)) {
        const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --seconds " + seconds + " " + options +
                                    " --out '" + file.string() + "' > /dev/null";
        if (std::system(command.c_str()) != 0) return std::string();
    }
    return file.string();
}

inline const std::string& BenchLog() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VELOMAR_BENCH_LOG")) return std::string(given);
        const char* secondsText = std::getenv("VELOMAR_BENCH_SECONDS");
        return GeneratedBenchLog(secondsText ? secondsText : "200000", "", "");
    }();
    return path;
}

// A receiver of four systems writing NMEA 4.11 (generator option --gnss), of
// about the same size in bytes as BenchLog: 19 lines a second instead of 7.
inline const std::string& BenchGnssLog() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VELOMAR_BENCH_GNSS_LOG")) return std::string(given);
        const char* secondsText = std::getenv("VELOMAR_BENCH_GNSS_SECONDS");
        return GeneratedBenchLog(secondsText ? secondsText : "80000", "--gnss", "gnss-");
    }();
    return path;
}
