#pragma once
// The track layout that a GPS Utility export declares in its header: the "F"
// line naming the columns of the lines after it, "S DateFormat=", "S Units="
// and "S Timezone=". Track points are then read by their blank-separated
// fields instead of fixed columns.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/date_time.h"

namespace velomar {

// A date format such as dd/mmm/yyyy: which part comes first, second and third.
enum class TGpsuDatePart : std::uint8_t { Day, Month, MonthName, Year2, Year4 };
struct TGpsuDateFormat {
    std::array<TGpsuDatePart, 3> Parts{TGpsuDatePart::Day, TGpsuDatePart::Month, TGpsuDatePart::Year4};
};

// "dd/mmm/yyyy", "dd/mm/yyyy", "dd/mm/yy", "mm/dd/yyyy", "yyyy/mm/dd" (any
// separators, any case); false for a text that is not three such parts.
bool ParseGpsuDateFormat(std::string_view text, TGpsuDateFormat& format);
// A date written in Format; month names in English (JAN to DEC, any case).
// Two-digit years from 80 on are 19yy, below 80 20yy. Empty text: 0 (no date).
// Throws EConvertError: "'%s' ist kein gültiger Integerwert" for a number part,
// "'%s' ist kein gültiger Monatsname", or "Ungültiges Argument zum Codieren des Datums".
TDateTime ReadGpsuDate(std::string_view text, const TGpsuDateFormat& format);
// "hh:mm:ss"; empty text: 0. Throws EConvertError.
TDateTime ReadGpsuTime(std::string_view text);
// "+hh:mm", "-hh:mm", "-6", "+5:30" in minutes east of UTC; false when unreadable.
bool ParseGpsuTimezone(std::string_view text, std::int32_t& minutes);
// A local date and time of a zone Minutes east of UTC, as UTC. A point
// without date keeps no date: only its time of day moves.
void LocalToUtc(std::int32_t minutes, TDateTime& date, TDateTime& time);

// The columns of the track points and what their numbers mean.
struct TGpsuLayout {
    static constexpr int kNone = -1;
    // Indices among the fields after the record letter; kNone when absent.
    int Latitude = kNone;
    int Longitude = kNone;
    int Altitude = kNone;
    int Date = kNone;
    int Time = kNone;
    int Segment = kNone;  // "S": 1 at a new track, followed by the track's name
    int Speed = kNone;
    int Columns = 0;
    double MetresPerAltitudeUnit = 1.0;
    double KmhPerSpeedUnit = 3.6;  // metres per second unless the header says otherwise
    TGpsuDateFormat DateFormat;
    std::int32_t ZoneMinutes = 0;

    // An F line naming both coordinates was read.
    bool Declared() const { return Latitude != kNone && Longitude != kNone; }
};

// Follows the header lines of a GPSU file.
class TGpsuHeader {
public:
    // Takes an "S" or "F" line; other lines change nothing. The layout is that
    // of the last F line, with the S settings read so far.
    void TakeLine(std::string_view line);
    const TGpsuLayout& Layout() const { return layout_; }

private:
    void TakeColumns(std::string_view line);
    void ApplyUnits();

    TGpsuLayout layout_;
    std::vector<std::string_view> names_;
    char distanceUnit_ = 'M';  // of S Units: M, K, F, N or S
    char altitudeUnit_ = 'M';  // M or F
    bool speedNamed_ = false;     // the F line named the speed's unit
    bool altitudeNamed_ = false;  // the F line named the altitude's unit
};

// The blank-separated fields of a line after its record letter.
void SplitGpsuFields(std::string_view line, std::vector<std::string_view>& fields);

}  // namespace velomar
