#pragma once
// The texts of a KML file's elements as the overlay reader takes them: UTF-8,
// trimmed of Unicode white space, numbers in the C locale. No Qt here.

#include <cstddef>
#include <string>
#include <string_view>

namespace velomar {

// Unicode's White_Space characters: tab to carriage return, space, U+0085,
// no-break space and the other spaces and separators of the Zs, Zl and Zp
// categories.
bool IsUnicodeSpace(char32_t c);

// Text without Unicode white space at either end.
std::string_view TrimmedText(std::string_view text);

// A number text: the C locale's form (an optional sign, also U+2212, digits
// with at most one ".", an optional exponent with "e" or "E"), or "inf",
// "+inf", "-inf" or "nan" in any case. Value is always set: to the number, to
// infinity on overflow, NaN for "nan", 0 for anything else. True when the text
// is a number and the value is not rounded to zero from a number that is not
// (an overflow is false too).
bool ReadNumberText(std::string_view text, double& value);

// A KML number: the trimmed text read by ReadNumberText, and finite.
bool ReadKmlNumber(std::string_view text, double& value);

// Splits Text at Unicode white space into its words, storing at most Capacity
// of them in Words. Answers the number of words, counting no further than
// Capacity + 1.
std::size_t SplitWords(std::string_view text, std::string_view* words, std::size_t capacity);

// One character of UTF-8 Text at Pos, and the position after it. A byte that
// begins no valid character reads as U+FFFD of one byte.
char32_t NextCharacter(std::string_view text, std::size_t& pos);

}  // namespace velomar
