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
#include "platform/big_buffer.h"
#include "track/gps.h"

namespace velomar {

// What the checks of time, fix and jumps read of each position, gathered in
// one pass over the track into plain arrays (the positions themselves are
// large and lie far apart).
struct TPositionColumns {
    // Each column holds Count values, all in one block of memory.
    // Seconds of the day: the position's time and the fraction of its GGA's
    // time field when the line that made it is one.
    const double* Seconds = nullptr;
    const double* Date = nullptr;      // whole days, 0 none
    const double* DistPrev = nullptr;  // km to the position before
    const float* Speed = nullptr;      // km/h as logged
    // Bit 7: a valid fix (GGA quality 1 or more); bits 0-3: QualityBucket.
    const std::uint8_t* Fix = nullptr;
    double SatsInUse = 0;  // summed over all positions
    double Hdop = 0;       // summed over the positions with an HDOP
    std::int32_t HdopCount = 0;

    int Count() const { return count_; }
    bool Valid(int i) const { return (Fix[i] & 0x80) != 0; }
    int Quality(int i) const { return Fix[i] & 0x0F; }

private:
    friend void GatherPositions(const TGPSPosList&, const TLogLines&, const TLineLookup&, TPositionColumns&, bool);
    TBigBuffer block_;
    int count_ = 0;
};

// The bucket of a fix quality: 0 to 8, 9 for any other value.
int QualityBucket(double quality);

// Gathers the columns of every position of Track; Lines as the importer left
// them, Where knows the line that made each position. Without Fractions (no
// GGA time of the log has one) the lines are not read.
void GatherPositions(const TGPSPosList& track, const TLogLines& lines, const TLineLookup& where,
                     TPositionColumns& columns, bool fractions = true);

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
