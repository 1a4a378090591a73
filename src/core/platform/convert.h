#pragma once
// Conversions between numbers and texts, in the classic forms the program's files
// and logs use.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format_settings.h"

namespace velomar {

// Integer text: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x"/"0X" (hexadecimal values of up to 32 bits
// wrap into the signed range, so $FFFFFFFF is -1). Nothing may follow.
bool TryStrToInt(std::string_view text, std::int32_t& value);
// Throws EConvertError "'%s' ist kein gültiger Integerwert" (%s: Excerpt of the text).
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

// Decimal text in a locale's number format: blanks before and after, an optional
// sign, digits with at most one DecimalSeparator, an optional exponent
// (E or e, optional sign, digits). No grouping. The value must be finite.
bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator);

// A number text from a log: every "." is taken as the locale's decimal
// separator. False when it is no number.
bool TryLogTextToFloat(std::string_view text, double& value, char decimalSeparator);
// The failure message for a log number text: its %s is the Excerpt of the
// text with every "." replaced by the locale's decimal separator.
std::string NotALogFloatMessage(std::string_view text, char decimalSeparator);

// A number text from a log: every "." is taken as the locale's decimal
// separator, so a "." is read on every system. Throws EConvertError whose %s is
// the text after the replacement.
double LogTextToFloat(std::string_view text, char decimalSeparator);

// Shortest general form with at most 15 significant digits: -48, 5, 2,5, 1E20.
std::string FloatToStr(double value, char decimalSeparator);

// Thousands grouping and exactly Decimals decimals, at most 15 significant
// digits: 1.234,57 in German formats.
std::string FormatNumber(double value, int decimals, const TFormatSettings& fs);

// Number of a loop count etc.: plain decimal.
std::string IntToStr(std::int64_t value);

// C-locale shortest form that reads back to the same double ("0.1", "1e+20").
std::string ShortestRoundTrip(double value);

}  // namespace velomar
