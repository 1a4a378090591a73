#pragma once
// A track as a GPX 1.1 file: one trk with one trkseg, a trkpt for every
// position the views show (the valid ones; also the invalid ones when the
// settings say to use them), with the height corrected as the settings say,
// the UTC time when the date is known, fix, satellites in use and HDOP, and
// the speed in Garmin's TrackPointExtension (metres a second).

#include <string>

#include "export/text_out.h"
#include "track/gps.h"

namespace velomar {

struct TTrackExport {
    const TGPSPosList* Track = nullptr;
    std::string Name;  // UTF-8: the track's name in the file (the log's name)
    // Whether positions without a valid fix go along too, and the user's geoid
    // correction of the heights.
    TTrackSettings Settings;
};

// Whether Pos goes into an exported track: it is valid (or invalid ones are
// wanted) and its coordinates are a place on the earth.
bool ExportsPosition(const TGPSPos& pos, bool useInvalid);

// The GPX fix type of a position: "none", "2d", "3d", "dgps", "pps", or empty
// when the log's fix quality tells none of them (estimated, manual, simulated).
const char* GpxFixType(const TGPSPos& pos);

// "1994-03-23T12:00:00Z", with milliseconds when there are any; empty
// without a date.
std::string IsoUtcTime(const TGPSPos& pos);

void WriteGpx(const TTrackExport& track, TTextOut& out);

}  // namespace velomar
