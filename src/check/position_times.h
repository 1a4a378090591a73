#pragma once
// The times of the positions as the checks of time, fix and jumps read them:
// seconds of the day with the fraction of a second that the GGA sentence
// wrote (the track keeps whole seconds), and the step from one position to
// the next across midnight and changing dates.

#include <cstdint>
#include <string>
#include <vector>

#include "check/line_lookup.h"
#include "import/log_lines.h"
#include "track/gps.h"

namespace velomar {

// Seconds of the day of every position of Track: its time, and the fraction
// of its GGA's time field when the line that made it (Where) is one.
void PositionSeconds(const TGPSPosList& track, const TLogLines& lines, const TLineLookup& where,
                     std::vector<double>& seconds);

// The fraction of a second of an NMEA time field "hhmmss.ss"; 0 without one.
double FractionOfTimeField(std::string_view text);

enum class TStepKind : std::uint8_t {
    Plain,     // the same day, or no date to say otherwise: Seconds may be 0 or negative
    Midnight,  // across midnight: the date moved on by one day, or (without dates)
               // the time of day began anew and that is the shorter way
    DateJump,  // the date changed by anything but one day forward: Seconds says nothing
};

struct TTimeStep {
    TStepKind Kind = TStepKind::Plain;
    double Seconds = 0;  // from A to B
    double Days = 0;     // DateJump: by how many days
};

// The step from A to B; dates in whole days (0: none), times in seconds of the day.
TTimeStep StepBetween(double dateA, double secondsA, double dateB, double secondsB);

// "hh:nn:ss", with ",5" for a fraction (the user's decimal separator), to the millisecond.
std::string TimeOfDayText(double seconds);
// A span: "1,5 s" below a minute, else "hh:nn:ss" (whole seconds).
std::string SpanText(double seconds);
// "dd.mm.yyyy" in the user's short date form; "ohne Datum" for 0.
std::string DayText(double date);

}  // namespace velomar
