#pragma once
// The large log the benchmarks load. It is written once by the generator
// (VELOMAR_BENCH_SECONDS one-second epochs, 200000 by default, about 1.4 million
// lines) into the temporary folder, or taken from VELOMAR_BENCH_LOG.

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& BenchLog() {
    static const std::string path = [] {
        if (const char* given = std::getenv("VELOMAR_BENCH_LOG")) return std::string(given);
        const char* secondsText = std::getenv("VELOMAR_BENCH_SECONDS");
        const std::string seconds = secondsText ? secondsText : "200000";
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("velomar-bench-" + seconds + ".nmea");
        if (!std::filesystem::exists(file)) {
            const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --seconds " + seconds + " --out '" +
                                        file.string() + "' > /dev/null";
            if (std::system(command.c_str()) != 0) return std::string();
        }
        return file.string();
    }();
    return path;
}
