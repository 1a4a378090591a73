/*
 * Turns calendar dates and times of day into day numbers and back, and formats them by pattern.
 * Decoding first rounds to whole milliseconds counted from the year 1, so date and time parts come
 * from the same integer and cannot disagree at midnight. FormatDateTime decodes both parts and
 * then walks the pattern run by run; the short date and long time functions just supply a locale's
 * pattern. FormatDuration works on the plain span instead and knows no calendar.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/errors.h"

namespace velomar {
namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
// Days from 0001-01-01 to 1899-12-30.
constexpr std::int64_t kDateDelta = 693594;

// Milliseconds since 0001-01-01 00:00 (day 1 of the proleptic Gregorian calendar).
std::int64_t ToMilliseconds(TDateTime value) {
    // Rounding comes before the split into day and time, so a value less than half a millisecond
    // before midnight moves to the next day as a whole.
    std::int64_t ms = std::llround(value * MSecsPerDay);
    // Negative values count their date backwards and their time forwards.
    if (value < 0) {
        // Division and remainder both truncate toward zero. -1.25 gives days -1 and a remainder of
        // -6 hours, turned into +6: 06:00 on 1899-12-29.
        std::int64_t days = ms / kMSecsPerDay;
        std::int64_t time = -(ms % kMSecsPerDay);
        return (days + kDateDelta) * kMSecsPerDay + time;
    }
    return ms + kDateDelta * kMSecsPerDay;
}

void Append2(std::string& out, int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    out += buf;
}

// Only the text is lowered, so Word must be given in lower case. Pos must not exceed the text's
// size, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
    if (text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[pos + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0); }

// Month must be 1 to 12: it indexes the table unchecked.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // The day is tested last, so DaysInMonth sees a valid month. On failure the result is left
    // untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    std::int64_t days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    std::int64_t y = year - 1;
    // Whole years before this one, with their leap days. For 1900-01-01, y is 1899: 693135 + 474 -
    // 18 + 4, plus day 1, makes 693596, and less kDateDelta that is 2.
    days += y * 365 + y / 4 - y / 100 + y / 400 - kDateDelta;
    result = static_cast<double>(days);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError(std::string(msg::BadDate));
    return result;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) {
        return false;
    }
    // 18:00 is 64800000 ms, which gives 0.75.
    result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime result = 0;
    if (!TryEncodeTime(hour, min, sec, msec, result)) throw EConvertError(std::string(msg::BadTime));
    return result;
}

TDateParts DecodeDate(TDateTime value) {
    std::int64_t ms = ToMilliseconds(value);
    std::int64_t n = ms / kMSecsPerDay - 1;  // days since 0001-01-01
    // Values before 0001-01-01 give all-zero parts, which no real date has.
    if (n < 0) return {};
    // Civil-from-days on the proleptic Gregorian calendar, counted from 0001-01-01.
    std::int64_t d400 = n / 146097, r = n % 146097;
    std::int64_t d100 = r / 36524;
    // The last day of a 400-year cycle has r = 146096, and 146096 / 36524 is 4; it still belongs
    // to the fourth century, index 3.
    if (d100 == 4) d100 = 3;
    r -= d100 * 36524;
    std::int64_t d4 = r / 1461;
    r %= 1461;
    std::int64_t d1 = r / 365;
    // Likewise day 1460 of a four-year group, 31 December of its leap year, would otherwise count
    // as a fifth year.
    if (d1 == 4) d1 = 3;
    r -= d1 * 365;
    TDateParts p;
    // For value 0, n is 693593: d400 = 4, d100 = 2, d4 = 24, d1 = 2 and r = 363, which is 1899
    // and, after the month loop, 30 December.
    p.Year = static_cast<int>(d400 * 400 + d100 * 100 + d4 * 4 + d1 + 1);
    p.Month = 1;
    while (r >= DaysInMonth(p.Year, p.Month)) {
        r -= DaysInMonth(p.Year, p.Month);
        ++p.Month;
    }
    p.Day = static_cast<int>(r + 1);
    return p;
}

TTimeParts DecodeTime(TDateTime value) {
    std::int64_t ms = ToMilliseconds(value) % kMSecsPerDay;
    // The remainder takes the sign of the dividend, so moments before the year 1 come out negative
    // and are moved into 0 to 24 hours.
    if (ms < 0) ms += kMSecsPerDay;
    TTimeParts t;
    t.Hour = static_cast<int>(ms / 3600000);
    t.Min = static_cast<int>(ms / 60000 % 60);
    t.Sec = static_cast<int>(ms / 1000 % 60);
    t.MSec = static_cast<int>(ms % 1000);
    return t;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    std::string out;
    // Beyond the years 1 to 9999 there is nothing to show.
    if (!std::isfinite(value) || std::fabs(value) > 2958466.0) return out;
    const bool twelveHour = pattern.find("ampm") != std::string_view::npos ||
                            pattern.find("AMPM") != std::string_view::npos;
    TDateParts d = DecodeDate(value);
    TTimeParts t = DecodeTime(value);
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        // Tested before the switch, which would copy the "a" and "p" and print the month for each
        // "m".
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out += t.Hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        // A number of one or two digits, or always two for a run of two or more.
        const auto number = [&out, run](int value) {
            if (run >= 2) Append2(out, value); else out += std::to_string(value);
        };
        switch (lc) {
        case 'd': number(d.Day); break;
        // "m" is always the month; minutes are "n", so "hh:mm" would show the month after the
        // hour.
        case 'm': number(d.Month); break;
        case 'y':
            if (run >= 4) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", d.Year);
                out += buf;
            } else {
                // Runs of one to three give two digits: 2005 shows as "05".
                Append2(out, d.Year % 100);
            }
            break;
        // On the 12-hour clock 0 and 12 both show as 12, and 13 as 1.
        case 'h': number(twelveHour ? (t.Hour % 12 == 0 ? 12 : t.Hour % 12) : t.Hour); break;
        case 'n': number(t.Min); break;
        case 's': number(t.Sec); break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::string FormatDuration(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 2958466.0) return {};
    std::int64_t ms = std::llround(std::fabs(days) * MSecsPerDay);
    // A negative span that rounds to 0 ms gets no sign.
    std::string out = days < 0 && ms != 0 ? "-" : "";
    const std::int64_t hours = ms / 3600000;
    if (hours < 10) out += '0';
    out += std::to_string(hours);
    out += ':';
    Append2(out, static_cast<int>(ms / 60000 % 60));
    out += ':';
    // Milliseconds are cut off, not rounded: 1.9 seconds show as "00:00:01".
    Append2(out, static_cast<int>(ms / 1000 % 60));
    return out;
}

std::string FormatShortDate(TDateTime value, const TFormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, value);
}

std::string FormatLongTime(TDateTime value, const TFormatSettings& fs) {
    return FormatDateTime(fs.LongTimeFormat, value);
}

}  // namespace velomar
