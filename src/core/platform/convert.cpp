/*
 * Reads integers and decimal numbers from text and writes them back with a chosen decimal
 * separator. The Try functions report failure by their result, StrToInt and LogTextToFloat throw
 * EConvertError, and StrToIntDef falls back to a given value. Every float reader goes through
 * ParseDecimal and differs only in whether a dot is accepted beside the separator. The snprintf
 * results are searched for '.', so the writers count on the "C" numeric locale.
 */
#include "platform/convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace velomar {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads a float whose decimal point may be written as '.' (AlsoDot) and/or as Sep.
bool ParseDecimal(std::string_view text, double& value, char sep, bool alsoDot) {
    // Fast path for the form of nearly every log field: [-]digits[.digits], at
    // most 15 digits. Such a mantissa and power of ten are exact doubles, so one
    // division gives the correctly rounded value.
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
        // Many digits may wrap this unsigned value; that does no harm, as a text of more than 15
        // digits is not taken from here.
        std::uint64_t mantissa = 0;
        const char* digits = p;
        while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        long intDigits = p - digits;
        long decimals = 0;
        if (p < end && (*p == sep || (alsoDot && *p == '.'))) {
            const char* fraction = ++p;
            while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
            decimals = p - fraction;
        }
        // "-12.5" gives mantissa 125 with one decimal, so 125 / 10 = 12.5, then negated. "5." and
        // ".5" pass as well; a lone separator has no digit and falls through. With at most 15
        // digits, decimals stays inside kExactPowers.
        if (p == end && intDigits + decimals > 0 && intDigits + decimals <= 15) {
            double v = static_cast<double>(mantissa) / kExactPowers[decimals];
            value = negative ? -v : v;
            return true;
        }
    }
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    while (n > i && IsBlank(text[n - 1])) --n;
    if (i == n) return false;
    // Remembers where the sign stands, so that the copy below can leave it out.
    const std::size_t first = i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            digits = true;
        } else if ((c == sep || (alsoDot && c == '.')) && !point) {
            // A second separator ends the scan, so "1.2.3" fails at the check for leftover text.
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    // The end of the mantissa; equal to n when there is no exponent.
    const std::size_t exponentAt = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        bool expDigits = false;
        for (; i < n && IsDigit(text[i]); ++i) expDigits = true;
        // An "e" must be followed by at least one digit: "1e" and "1e+" are refused.
        if (!expDigits) return false;
    }
    if (i != n) return false;

    // Anything else (blanks, long mantissas, exponents) goes through a
    // C-locale copy for from_chars.
    std::string buf;
    buf.reserve(n - first);
    // Both signs are dropped here, as from_chars takes no plus; the minus is applied to the result
    // at the end.
    for (std::size_t k = first + (text[first] == '+' || text[first] == '-' ? 1 : 0); k < n; ++k) {
        char c = text[k];
        buf += (k < exponentAt && (c == sep || c == '.')) ? '.' : c;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // Tested before the range error, because from_chars moves ptr past the whole number even when
    // the value does not fit.
    if (ptr != buf.data() + buf.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        std::size_t e = buf.find_first_of("eE");
        // "1e-400" becomes 0, while "1e400" is refused, and so is a range error without an
        // exponent.
        if (e == std::string::npos || e + 1 >= buf.size() || buf[e + 1] != '-') return false;
        v = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}


}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    // Plain digits, the form of nearly every log field.
    if (!text.empty() && text.size() <= 9) {
        // Nine digits reach at most 999999999, which fits 32 bits, so no overflow test is needed.
        // A sign, blank or other character leaves the loop early, and the general path starts
        // again from the first character.
        std::int32_t v = 0;
        std::size_t k = 0;
        for (; k < text.size() && IsDigit(text[k]); ++k) v = v * 10 + (text[k] - '0');
        if (k == text.size()) {
            value = v;
            return true;
        }
    }
    // Only leading blanks are skipped: " 42" is read, "42 " is refused by the digit loop.
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    // Hexadecimal is written with "$" or "0x", after an optional sign: "$1F" and "0x1F" both give
    // 31.
    if (i < n && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left means an empty text, blanks only, or a sign or prefix without digits.
    if (i == n) return false;
    std::uint64_t acc = 0;
    if (hex) {
        for (; i < n; ++i) {
            int h = HexValue(text[i]);
            if (h < 0) return false;
            acc = acc * 16 + static_cast<unsigned>(h);
            // Testing after each digit keeps acc far below 64 bits, however long the text is.
            // Leading zeros do not count against the limit.
            if (acc > 0xFFFFFFFFull) return false;
        }
        auto bits = static_cast<std::uint32_t>(acc);
        // Hexadecimal fills all 32 bits, so "$FFFFFFFF" gives -1. The negation is done unsigned,
        // where wrapping is defined: "-$1" also gives -1.
        if (negative) bits = 0u - bits;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    for (; i < n; ++i) {
        if (!IsDigit(text[i])) return false;
        acc = acc * 10 + static_cast<unsigned>(text[i] - '0');
        // The limit is one above the largest positive value, since -2147483648 is valid; the next
        // test refuses that number without the minus.
        if (acc > 2147483648ull) return false;
    }
    if (!negative && acc > 2147483647ull) return false;
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form.
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(acc)) : static_cast<std::int32_t>(acc);
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError(FormatMessage(msg::NotAnInteger, Excerpt(text)));
    return v;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
    std::int32_t v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

// Strict: with ',' as the separator "1,5" is read and "1.5" refused, whereas TryLogTextToFloat
// takes both.
bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator) {
    return ParseDecimal(text, value, decimalSeparator, false);
}

// The quoted text shows dots as the separator: with ',' a field "1.5x" appears as "1,5x".
std::string NotALogFloatMessage(std::string_view text, char decimalSeparator) {
    std::string replaced = Excerpt(text);
    for (char& c : replaced) {
        if (c == '.') c = decimalSeparator;
    }
    return FormatMessage(msg::NotAFloat, replaced);
}

bool TryLogTextToFloat(std::string_view text, double& value, char decimalSeparator) {
    return ParseDecimal(text, value, decimalSeparator, true);
}

double LogTextToFloat(std::string_view text, char decimalSeparator) {
    double v = 0;
    if (ParseDecimal(text, v, decimalSeparator, true)) return v;
    throw EConvertError(NotALogFloatMessage(text, decimalSeparator));
}

std::string FloatToStr(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // At most 15 significant digits, so 0.1 + 0.2 is written as 0.3. Not-a-number and infinity
    // were handled above and do not reach this format.
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s(buf);
    // "%G" writes E+20 / E-07; the classic form is E20 / E-7.
    std::size_t e = s.find('E');
    std::string exponent;
    if (e != std::string::npos) {
        std::string_view ex(s.c_str() + e + 1);
        bool neg = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
        while (ex.size() > 1 && ex[0] == '0') ex.remove_prefix(1);
        // Copied before the erase, because ex looks into the text of s. "1E-07" splits into "1"
        // and "E-7".
        exponent = std::string("E") + (neg ? "-" : "") + std::string(ex);
        s.erase(e);
    }
    for (char& c : s) {
        if (c == '.') c = decimalSeparator;
    }
    return s + exponent;
}

// Rounds to 15 significant digits, prints with fixed decimals, then rebuilds the text with sign,
// grouping and separator. Decimals outside 0 .. 18 are clamped.
std::string FormatNumber(double value, int decimals, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return FloatToStr(value, fs.DecimalSeparator);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // At most 15 significant digits, then the fixed decimals.
    char sig[64];
    // One digit before the point and 14 after it make the 15.
    std::snprintf(sig, sizeof sig, "%.14e", value);
    double rounded = std::strtod(sig, nullptr);
    // The largest double has 309 digits before the point; with sign, point and 18 decimals that is
    // 329 characters.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string_view s(buf);
    std::string out;
    if (!s.empty() && s[0] == '-') {
        // The minus returns only if a digit other than 0 is left: -0.004 with two decimals prints
        // as "-0.00" and so loses it.
        s.remove_prefix(1);
        // -0,00 is written as 0,00.
        if (s.find_first_not_of("0.") != std::string_view::npos) out += '-';
    }
    std::size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    // Digits beyond the 15th significant one are written as zeros.
    std::string digits(whole);
    std::string frac = point == std::string_view::npos ? std::string() : std::string(s.substr(point + 1));
    // Both are shared by the two calls of cut, so the whole part must go first and the decimals
    // continue its count. Leading zeros do not count: in 0.00123 the 1 is the first significant
    // digit.
    std::size_t significant = 0;
    bool started = false;
    auto cut = [&](std::string& part) {
        for (char& c : part) {
            if (!started && c != '0') started = true;
            if (started && ++significant > 15) c = '0';
        }
    };
    cut(digits);
    cut(frac);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 is split at k = 1 (6 left) and k = 4 (3 left). k > 0 keeps one from
        // leading "123", and '\0' turns grouping off.
        if (k > 0 && (digits.size() - k) % 3 == 0 && fs.ThousandSeparator != '\0') out += fs.ThousandSeparator;
        out += digits[k];
    }
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        out += frac;
    }
    return out;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

// to_chars without a precision gives the fewest digits that read back to the same double, with '.'
// as the point in any locale: 0.1 gives "0.1".
std::string ShortestRoundTrip(double value) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "nan";
    return std::string(buf, ptr);
}

}  // namespace velomar
