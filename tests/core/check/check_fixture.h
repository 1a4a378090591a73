#pragma once
// Small logs for the tests of the log check: sentences with their checksums,
// and the check run over bytes as the viewer runs it (the lines read, the
// importer, the positions).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/log_check.h"
#include "import/load_log.h"
#include "import/progress.h"

namespace velomar::test {

// "$" Body "*hh": the checksum is the XOR of Body's bytes, counted here.
inline std::string Sentence(std::string_view body) {
    unsigned x = 0;
    for (const char c : body) x ^= static_cast<unsigned char>(c);
    char hex[8];
    std::snprintf(hex, sizeof hex, "*%02X", x);
    std::string sentence = "$";
    sentence += body;
    sentence += hex;
    return sentence;
}

// A GGA of the GPS talker: time "hhmmss.ss", latitude "ddmm.mmmm" N, longitude
// "dddmm.mmmm" E, fix quality, satellites in use, HDOP.
inline std::string Gga(std::string_view time, std::string_view lat = "4807.0000", std::string_view lon = "01131.0000",
                       int quality = 1, int sats = 8, std::string_view hdop = "1.0") {
    char buf[160];
    std::snprintf(buf, sizeof buf, "GPGGA,%.*s,%.*s,N,%.*s,E,%d,%02d,%.*s,545.4,M,46.9,M,,", int(time.size()),
                  time.data(), int(lat.size()), lat.data(), int(lon.size()), lon.data(), quality, sats,
                  int(hdop.size()), hdop.data());
    return Sentence(buf);
}

// An RMC with date "ddmmyy" and speed in knots.
inline std::string Rmc(std::string_view time, std::string_view date, std::string_view knots = "0.0",
                       std::string_view lat = "4807.0000", std::string_view lon = "01131.0000") {
    char buf[160];
    std::snprintf(buf, sizeof buf, "GPRMC,%.*s,A,%.*s,N,%.*s,E,%.*s,0.0,%.*s,,", int(time.size()), time.data(),
                  int(lat.size()), lat.data(), int(lon.size()), lon.data(), int(knots.size()), knots.data(),
                  int(date.size()), date.data());
    return Sentence(buf);
}

// Lines joined with CR LF, as receivers write them.
inline std::string Log(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

struct TCheckRun {
    TCheckReport Report;
    TLoadResult Result;
    int Positions = 0;
};

// Reads Bytes as a log file is read, loads them as the viewer does and checks them.
inline TCheckRun RunCheck(std::string_view bytes, TCheckOptions options = {}, TImportOptions reading = {}) {
    TLogLines lines;
    lines.LoadFromBytes(bytes, !reading.ModernLogs);
    TGPSPosList track;
    TSilentProgress progress;
    TLogCheck check(options);
    TCheckRun run;
    run.Result = ImportLogLines(lines, track, progress, reading, &check);
    check.Finish(lines, &track, run.Result);
    run.Report = check.Report();
    run.Positions = track.Count();
    return run;
}

// The findings of one kind that were kept.
inline std::vector<TCheckFinding> FindingsOf(const TCheckReport& report, TCheckKind kind) {
    std::vector<TCheckFinding> found;
    for (const TCheckFinding& f : report.Findings.List()) {
        if (f.Kind == kind) found.push_back(f);
    }
    return found;
}

}  // namespace velomar::test
