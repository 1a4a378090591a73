/*
 * Each conversion answers empty text with 0 itself and hands other text to the conversion
 * routines, whose exceptions pass through to the caller.
 */
#include "import/number_fields.h"

#include "import/string_op.h"
#include "platform/convert.h"

namespace velomar {

double FieldToFloat(std::string_view text, char decimalSeparator) {
    return text.empty() ? 0.0 : LogTextToFloat(text, decimalSeparator);
}

std::int32_t FieldToInt(std::string_view text) { return text.empty() ? 0 : StrToInt(text); }

TDateTime FieldToDate(std::string_view text) {
    if (text.empty()) return 0;
    // Positions count from 1, and characters 3 and 6 are skipped unread, so "05.11.2023" and
    // "05/11/2023" both give 5, 11, 2023.
    std::int32_t day = StrToInt(Copy(text, 1, 2));
    std::int32_t month = StrToInt(Copy(text, 4, 2));
    std::int32_t year = StrToInt(Copy(text, 7, 4));
    return EncodeDate(year, month, day);
}

TDateTime FieldToTime(std::string_view text) {
    if (text.empty()) return 0;
    std::int32_t hour = StrToInt(Copy(text, 1, 2));
    std::int32_t min = StrToInt(Copy(text, 4, 2));
    // Text after character 8 is not read: "12:34:56.7" gives 12:34:56 with 0 milliseconds.
    std::int32_t sec = StrToInt(Copy(text, 7, 2));
    return EncodeTime(hour, min, sec, 0);
}

}  // namespace velomar
