#pragma once
// Loading a log file into track 0: reading, format detection, import and the
// status texts. The main window adds the progress window, the cursor and the
// message box around it; the command-line tool prints what it answers.

#include <string>

#include "import/import_options.h"
#include "import/load_watch.h"
#include "import/log_lines.h"
#include "import/progress.h"
#include "import/scan_file_type.h"
#include "platform/format_settings.h"
#include "track/gps.h"
#include "track/track_settings.h"

namespace velomar {

struct TLoadResult {
    bool Ok = false;
    // On failure: the message for the message box (lines separated by CR).
    std::string Message;
    // The number (from 1) of the log line at which loading stopped; 0 when the
    // failure did not come from a line.
    int FailedLine = 0;
    // On success: the texts of status panels 0 and 1.
    std::string StatusLines;
    std::string StatusDistance;
};

// Clears track 0 (creating it when there is none) and Lines, reports
// "Lese Logfile..." and reads the file. Errors of opening or reading the file
// leave as EInOutError, also a mapped file cut short during the import (track 0
// and Lines are emptied then). Every later failure is answered with Ok false and its message.
// A Watch, when given, sees the lines before the importer and learns the line
// of each position (see ILoadWatch). The status text's duration spans the
// positions Settings take into account.
TLoadResult LoadLogFile(const std::string& fileName, TLogLines& lines, TVelomarList& tracks, IProgress& progress,
                        const TImportOptions& options = {}, ILoadWatch* watch = nullptr,
                        const TTrackSettings& settings = {});

// The two halves of LoadLogFile, for a caller that shows its progress window
// between them: track 0 (created when there is none) and Lines emptied, then
// the file read and imported into that track.
TGPSPosList& ClearForLoad(TLogLines& lines, TVelomarList& tracks);
TLoadResult ReadAndImportLogFile(const std::string& fileName, TLogLines& lines, TGPSPosList& track,
                                 IProgress& progress, const TImportOptions& options = {},
                                 ILoadWatch* watch = nullptr, const TTrackSettings& settings = {});

// The steps after reading: line count, detection, import, summary.
TLoadResult ImportLogLines(TLogLines& lines, TGPSPosList& track, IProgress& progress,
                           const TImportOptions& options = {}, ILoadWatch* watch = nullptr,
                           const TTrackSettings& settings = {});

// How the heights of a log of Format are read: as of old, or as today's
// receivers write them (NMEA heights may lack the geoid, GPSU and PocketGPS
// heights are above sea level).
THeightReading HeightReadingOf(TLogFormat format, const TImportOptions& options);

// "Logfile: N Zeilen  Positionen: M"
std::string StatusLinesText(int lineCount, int positionCount);
// "Strecke: 1.234,57 km / Zeit: hh:nn:ss"
std::string StatusDistanceText(double distanceKm, double durationDays, const TFormatSettings& fs);
// The message box text of a failed load: the message, then CR and the line
// number when the failure came from a line.
std::string FailureBoxText(const TLoadResult& result);

}  // namespace velomar
