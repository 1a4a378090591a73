#pragma once
// Field conversions shared by the GPSU and PocketGPS importers. All throw
// EConvertError with the system's German messages.

#include <cstdint>
#include <string_view>

#include "platform/date_time.h"

namespace velomar {

// Empty text: 0. Otherwise a decimal number; "." always counts as the decimal separator.
double FieldToFloat(std::string_view text, char decimalSeparator);
// Empty text: 0. Otherwise a whole number.
std::int32_t FieldToInt(std::string_view text);
// Empty text: 0 (no date). Otherwise day in characters 1-2, month in 4-5, year in 7-10.
TDateTime FieldToDate(std::string_view text);
// Empty text: 0. Otherwise hours in characters 1-2, minutes in 4-5, seconds in 7-8.
TDateTime FieldToTime(std::string_view text);

}  // namespace velomar
