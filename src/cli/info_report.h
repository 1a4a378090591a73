#pragma once
// velomar-info: loads a log as the viewer does and prints what the viewer would
// show in its status bar and faulty-line report, optionally every position or
// every satellite.

#include <ostream>
#include <string>
#include <vector>

#include "import/log_lines.h"
#include "track/gps.h"

namespace velomar {

// What a run of the tool loads, held by its caller.
struct TInfoRun {
    TLogLines Lines;
    TVelomarList Tracks;
};

// Runs the tool with its arguments (without the program name). Answers the exit status:
// 0 loaded, 1 the load failed, 2 the file could not be read or the arguments are wrong,
// 3 an export (--gpx, --csv, --kml FILE) could not be written, or --check found something.
// The log loaded stays in Run.
int RunVelomarInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TInfoRun& run);
// The same with a run of its own, given back at the end.
int RunVelomarInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velomar
