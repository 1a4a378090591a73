/*
 * Converts between typed angles and decimal degrees. ParseDegrees first splits the text into
 * numbers, a sign and a hemisphere letter, then checks that they fit together and adds the numbers
 * up as degrees, minutes and seconds. DegreesText goes the other way. Both convert numbers with
 * charconv, which ignores the locale, so the decimal separator is swapped by hand.
 */
#include "map/degree_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace velomar {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseDegrees(std::string_view text, TAxis axis, double& degrees) {
    bool negative = false;
    bool signSeen = false;
    char hemisphere = 0;
    std::vector<std::string> numbers;
    std::vector<bool> fractional;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (IsDigit(c)) {
            std::string number;
            bool fraction = false;
            while (i < text.size() && (IsDigit(text[i]) || text[i] == ',' || text[i] == '.')) {
                if (text[i] == ',' || text[i] == '.') {
                    // A second comma or point within one number, as in "48.11.73", makes the text
                    // unreadable.
                    if (fraction) return false;
                    fraction = true;
                    number += '.';
                } else {
                    number += text[i];
                }
                ++i;
            }
            numbers.push_back(number);
            fractional.push_back(fraction);
            continue;
        }
        // U+2212 is the typographic minus.
        const std::size_t signLength = text.substr(i, 3) == "\xE2\x88\x92" ? 3 : (c == '-' || c == '+') ? 1 : 0;
        if (signLength > 0) {
            // A sign only before the first number.
            if (signSeen || !numbers.empty() || hemisphere != 0) return false;
            signSeen = true;
            negative = c != '+';
            i += signLength;
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            // Every ASCII letter is taken for a hemisphere, so a word such as "deg" fails at its
            // second letter. Whether a single letter suits the axis is checked after the numbers.
            if (hemisphere != 0) return false;
            hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ++i;
            continue;
        }
        // Blanks, degree signs, apostrophes, quotes and the rest of UTF-8
        // sequences separate the numbers.
        ++i;
    }
    if (numbers.empty() || numbers.size() > 3) return false;
    // Only the last number may have a fraction.
    for (std::size_t k = 0; k + 1 < numbers.size(); ++k) {
        if (fractional[k]) return false;
    }
    double parts[3] = {0, 0, 0};
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const std::string& n = numbers[k];
        if (n == "." || n.empty()) return false;
        const std::from_chars_result r = std::from_chars(n.data(), n.data() + n.size(), parts[k]);
        if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return false;
    }
    // Minutes and seconds that were not typed are still 0 here and pass.
    if (parts[1] >= 60 || parts[2] >= 60) return false;
    // 48° 7' 2,28'' gives 48 + 0.116667 + 0.000633 = 48.1173.
    double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
    if (hemisphere != 0) {
        // A sign and a letter together, as in "-48 S", would give the direction twice.
        if (signSeen) return false;
        const bool lat = axis == TAxis::Latitude;
        if (lat && hemisphere != 'N' && hemisphere != 'S') return false;
        if (!lat && hemisphere != 'E' && hemisphere != 'O' && hemisphere != 'W') return false;
        negative = hemisphere == 'S' || hemisphere == 'W';
    }
    if (negative) value = -value;
    const double limit = axis == TAxis::Latitude ? 90 : 180;
    if (!(std::abs(value) <= limit)) return false;
    // Written only on success, so the caller's value survives a text that is refused.
    degrees = value;
    return true;
}

std::string DegreesText(double degrees, char decimalSeparator) {
    // Fixed notation of the largest double takes 309 digits, plus a sign, the point and six
    // decimals, which fits.
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, std::isfinite(degrees) ? degrees : 0.0, std::chars_format::fixed, 6);
    std::string out(text, r.ptr);
    for (char& c : out) {
        if (c == '.') c = decimalSeparator;
    }
    return out;
}

}  // namespace velomar
