/*
 * Turns the raw UTF-8 text of an element into trimmed views, words and numbers without regard to
 * the process locale. NextCharacter is the base: trimming, splitting and number reading all step
 * through the text with it, so damaged bytes are treated alike in each. A number is first
 * normalised by AsciiNumber, then checked by IsDecimalNumber and converted by std::from_chars;
 * Magnitude is asked only when that conversion reports a value out of range. Trimmed texts and
 * words are views into the caller's text and must not outlive it.
 */
#include "map/kml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace velomar {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The number text in ASCII and in lower case, U+2212 as "-". False when the
// text holds a character that no number text has.
bool AsciiNumber(std::string_view text, std::string& ascii) {
    ascii.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextCharacter(text, pos);
        // Letters pass here in any order, so that "nan", "inf" and the exponent's "e" get through.
        // A text such as "abc" passes as well and is turned down later by IsDecimalNumber.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (plain) {
            ascii += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            ascii += static_cast<char>(c - 'A' + 'a');
        } else if (c == U'\u2212') {
            ascii += '-';
        } else {
            return false;
        }
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the number's first significant digit lies: 1 for the units, 2 for the
// tens, 0 for the tenths, -1 for the hundredths. Text is a checked decimal
// number with a non-zero digit.
long long Magnitude(std::string_view text) {
    // For "0.0025e3" there are no integer digits, two leading zeros and an exponent of 3, which
    // gives -2 + 3 = 1: the value 2.5 begins at the units. "250" gives 3.
    std::size_t i = 0;
    if (text[i] == '-' || text[i] == '+') ++i;
    long long integerDigits = 0, leadingZeros = 0;
    bool significant = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (text[i] != '0') significant = true;
        if (significant) ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            if (significant) continue;
            if (text[i] != '0') significant = true;
            else ++leadingZeros;
        }
    }
    long long exponent = 0;
    if (i < text.size() && text[i] == 'e') {
        ++i;
        const bool negative = text[i] == '-';
        if (text[i] == '-' || text[i] == '+') ++i;
        // The cap keeps a long run of exponent digits from overflowing.
        for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    return (integerDigits > 0 ? integerDigits : -leadingZeros) + exponent;
}

// A decimal number: an optional sign, digits with at most one ".", at least one
// digit, an optional exponent with its own sign and at least one digit.
bool IsDecimalNumber(std::string_view text) {
    // Digits on both sides of the dot are counted together, so "5." and ".5" pass but "." alone
    // does not.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && text[i] == 'e') {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over, such as the second dot of "1.2.3", makes the text no number.
    return i == text.size();
}

}  // namespace

bool IsUnicodeSpace(char32_t c) {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t NextCharacter(std::string_view text, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // Length 0 marks a byte that can begin no character: a stray continuation byte, 0xC0 and 0xC1,
    // which could only start overlong forms, and 0xF5 upwards, which would lie beyond U+10FFFF.
    const std::size_t length = b0 >= 0xF5 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    // The shift leaves the payload bits of the lead byte. For E2 82 AC the mask is 0x0F and c
    // grows from 0x2 to 0x82 to 0x20AC.
    char32_t c = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b)) {
            // Only the lead byte is consumed, so that a valid character directly after a broken
            // one is still read.
            ++pos;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses a character written with more bytes than it needs, and the surrogates, which are no
    // characters in UTF-8.
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += length;
    return c;
}

std::string_view TrimmedText(std::string_view text) {
    // Begin at the text's size means that no character other than a space has been seen yet; a
    // text of nothing but spaces therefore ends with begin past end and gives an empty view.
    std::size_t begin = text.size(), end = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        if (IsUnicodeSpace(NextCharacter(text, pos))) continue;
        if (begin == text.size()) begin = at;
        end = pos;
    }
    return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

bool ReadNumberText(std::string_view text, double& value) {
    // Set before any check, so that the early returns leave 0.
    value = 0;
    // The buffer keeps its capacity between calls, which spares repeated reads an allocation; each
    // thread has its own.
    thread_local std::string ascii;
    if (!AsciiNumber(text, ascii)) return false;
    if (ascii == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (ascii == "inf" || ascii == "+inf" || ascii == "-inf") {
        value = ascii[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (!IsDecimalNumber(ascii)) return false;
    // std::from_chars accepts a leading "-" but no "+".
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    const char* last = ascii.data() + ascii.size();
    double read = 0;
    const std::from_chars_result result = std::from_chars(first, last, read);
    // This error covers both directions and leaves the number unset, so the text itself must tell
    // them apart: "1e400" has magnitude 401, "1e-400" has -399.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small nothing.
        if (Magnitude(ascii) > 0) value = ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return false;
    }
    if (result.ec != std::errc() || result.ptr != last) return false;
    value = read;
    return true;
}

bool ReadKmlNumber(std::string_view text, double& value) {
    // Value is overwritten even when the answer is false, so a caller that needs its former value
    // must keep a copy.
    return ReadNumberText(TrimmedText(text), value) && std::isfinite(value);
}

std::size_t SplitWords(std::string_view text, std::string_view* words, std::size_t capacity) {
    std::size_t count = 0;
    std::size_t pos = 0, start = std::string_view::npos;
    const auto word = [&](std::size_t end) {
        if (count < capacity) words[count] = text.substr(start, end - start);
        ++count;
        start = std::string_view::npos;
    };
    // Stops as soon as one word too many is counted: with a capacity of 4, a text of six words
    // answers 5, enough for the caller to see that the number is wrong.
    while (pos < text.size() && count <= capacity) {
        const std::size_t at = pos;
        if (IsUnicodeSpace(NextCharacter(text, pos))) {
            if (start != std::string_view::npos) word(at);
        } else if (start == std::string_view::npos) {
            start = at;
        }
    }
    // The last word may reach the end of the text with no space to close it.
    if (start != std::string_view::npos && count <= capacity) word(text.size());
    return count;
}

}  // namespace velomar
