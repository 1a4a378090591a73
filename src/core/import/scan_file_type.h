#pragma once
// Which of the known log formats a list of lines is in.

#include "import/import_options.h"
#include "import/log_lines.h"

namespace velomar {

enum class TLogFormat : int { Unknown = 0, NMEA = 1, GPSU = 2, PocketGPS = 3, UBX = 4 };

// Runs IsNMEA, IsGPSU and IsPocketGPS in this order. Lines should hold at least 3 lines.
// Reading today's receivers, a log whose first 64 KiB hold UBX navigation
// solutions is a UBX log before all of them, and one with other UBX frames
// after them (see IsUBX).
TLogFormat ScanFileType(const TLogLines& lines, const TImportOptions& options = {});

// What the first 64 KiB of the bytes show: 2 when they hold at least two UBX
// frames, one of them a navigation solution (NAV-PVT, NAV-SOL, NAV-POSLLH);
// 1 with two frames of other messages; 0 else.
int IsUBX(const TLogLines& lines);

// A line beginning with "$GPGGA" among the first 101 lines; for today's
// receivers a GGA, RMC, GNS or GLL of any talker, after whatever the line
// carries before it (see NmeaSentenceOf).
bool IsNMEA(const TLogLines& lines, const TImportOptions& options = {});
// Line 1 begins with "I  GPSU".
bool IsGPSU(const TLogLines& lines);
// Line 0 is exactly the PocketGPS column header.
bool IsPocketGPS(const TLogLines& lines);

}  // namespace velomar
