#pragma once
// What the graph and the map show of the logs loaded beside the main log:
// each shown log's track, colour and moments on the main log's UTC axis, and
// the track settings it is measured with (its own errors against the
// reference). Filled by the main window after every change of the logs;
// empty with one log, and the views then draw exactly as for one log.

#include <string>
#include <vector>

#include "logs/moment_lookup.h"
#include "platform/colour32.h"
#include "track/gps.h"

namespace velomar {

struct TShownLog {
    const TGPSPosList* Track = nullptr;
    TColor32 Colour = 0xFF000000u;
    std::string Name;  // the file's name (UTF-8)
    const TMomentLookup* Moments = nullptr;
    TTrackSettings Settings;
    bool IsReference = false;
};

struct TShownLogs {
    // The shown logs besides the main log, in the order of the list.
    std::vector<TShownLog> Others;
    // The main log's moments and colour (its colour in the legend and its
    // marker), and whether it is the reference.
    const TMomentLookup* MainMoments = nullptr;
    TColor32 MainColour = 0xFF000000u;
    std::string MainName;
    bool MainIsReference = false;
    // The other logs coloured by value as the main log is, not in their own colour.
    bool EachByValue = false;
    bool Active() const { return !Others.empty(); }
    // The reference among the others, or null (the main log, a fixed point, none).
    const TShownLog* ReferenceLog() const {
        for (const TShownLog& log : Others) {
            if (log.IsReference) return &log;
        }
        return nullptr;
    }
};

}  // namespace velomar
