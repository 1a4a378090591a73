#pragma once
// The date-time scale: days since 1899-12-30, the fraction being the time of day.

#include <string>
#include <string_view>

#include "platform/format_settings.h"

namespace velomar {

using TDateTime = double;

inline constexpr double MinsPerDay = 1440.0;
inline constexpr double SecsPerDay = 86400.0;
inline constexpr double MSecsPerDay = 86400000.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Calendar date of years 1 to 9999; false for an impossible date.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// As TryEncodeDate; throws EConvertError "Ungültiges Argument zum Codieren des Datums".
TDateTime EncodeDate(int year, int month, int day);

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Hours 0-23, minutes and seconds 0-59, milliseconds 0-999; throws EConvertError
// "Ungültiges Argument zum Codieren der Uhrzeit" otherwise.
TDateTime EncodeTime(int hour, int min, int sec, int msec);

struct TDateParts {
    int Year = 0, Month = 0, Day = 0;
};
struct TTimeParts {
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// Both take the value rounded to the nearest millisecond.
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);

// Formats with a classic pattern: d dd m mm yy yyyy h hh n nn s ss and "ampm"
// (12-hour clock when present). Other characters are copied.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

// A span of days as "hh:nn:ss" with all its hours (at least two digits), so
// 55 hours show as "55:00:00"; a negative span gets a leading "-".
std::string FormatDuration(double days);
std::string FormatShortDate(TDateTime value, const TFormatSettings& fs);
std::string FormatLongTime(TDateTime value, const TFormatSettings& fs);

}  // namespace velomar
