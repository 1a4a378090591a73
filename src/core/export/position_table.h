#pragma once
// The table of every position, one line each after a header line, in the C
// locale: what "velomar-info --positions" prints (tab-separated) and what the
// CSV export writes (comma-separated). No field contains a tab or a comma.

#include "export/text_out.h"
#include "track/gps.h"

namespace velomar {

// Columns: Index, Date, Time, Lat, Lon, Height, GeoidSep, Quality, SatsInUse,
// SatsInView, HDOP, Speed, DistPrev, DistTotal, Satellites (each satellite as
// PRN:Elevation:Azimuth:SNR:InUse, separated by blanks; a satellite whose
// system the log told, read as today's receivers write, as
// SYS:PRN:Elevation:Azimuth:SNR:InUse, SYS being the system's letter).
// A track with the receiver's own state (UBX logs) has six columns more at
// the end: HorizontalAccuracy, VerticalAccuracy (m), JammingIndicator (0-255),
// AGC (%), Antenna (ok, short, open, off), Spoofing (none, indicated,
// multiple); a value the log does not give is an empty field.
void WritePositionTable(const TGPSPosList& track, TTextOut& out, char separator);

}  // namespace velomar
