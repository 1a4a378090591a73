#pragma once
// One log of those the main window holds together. The main log's positions
// and lines live in the main window's Tracks and Lines, where every view
// reads them; each other log keeps its own here until it becomes the main log.

#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "check/check_report.h"
#include "check/log_check.h"
#include "compare/error_series.h"
#include "compare/log_moments.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "logs/moment_lookup.h"
#include "platform/colour32.h"
#include "track/gps.h"

namespace velomar {

struct TLoadedLog {
    QString FileName;  // absolute
    TColor32 Colour = 0xFF000000u;
    bool Shown = true;
    // Its positions and lines while it is not the main log.
    TVelomarList OwnTracks;
    TLogLines OwnLines;
    TLoadResult Result;
    // Its log check: not yet run (it waits for the log to become the main
    // log), or its report once it ran.
    std::unique_ptr<TLogCheck> PendingCheck;
    std::optional<TCheckReport> Report;
    TLogMoments Moments;
    // On the main log's days; made anew with every change of the logs.
    TMomentLookup Lookup;
    // Against the reference; none for the reference log itself and without a reference.
    std::unique_ptr<TErrorSeries> Errors;
};

}  // namespace velomar
