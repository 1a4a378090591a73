/*
 * Reads the header of a GPS Utility export and the date, time and zone texts of its track points.
 * TGpsuHeader takes the header line by line and keeps one TGpsuLayout up to date, which a reader
 * of track points uses to pick fields and scale their numbers. Settings that cannot be read leave
 * the layout as it was, whereas a malformed date or time of a point throws EConvertError. F and S
 * lines may come in either order, because the units are worked out again after each F line and
 * each Units setting.
 */
#include "import/gpsu_layout.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/convert.h"
#include "platform/errors.h"

namespace velomar {
namespace {

// Factors from one unit of speed to km/h, and from feet to metres: one foot per second is 0.3048 *
// 3.6 = 1.09728 km/h.
constexpr double kKmhPerMetrePerSecond = 3.6;
constexpr double kKmhPerFootPerSecond = 0.3048 * 3.6;
constexpr double kKmhPerKnot = 1.852;
constexpr double kKmhPerMph = 1.609344;
constexpr double kMetresPerFoot = 0.3048;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Ignores case for A to Z only; other bytes must match exactly.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The pieces of Text between characters for which Separates is true; at most Max.
template <typename F>
int Pieces(std::string_view text, F&& separates, std::array<std::string_view, 4>& pieces) {
    // Runs of separators make no empty pieces: "12//05" gives two. A fifth piece is not stored but
    // makes the result 5, so callers can tell that there were too many. The pieces are views into
    // text.
    int count = 0;
    std::size_t start = 0;
    // Goes one step past the end, so that the last piece is closed as if a separator followed it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !separates(text[i])) continue;
        if (i > start) {
            if (count == static_cast<int>(pieces.size())) return count + 1;
            pieces[static_cast<std::size_t>(count++)] = text.substr(start, i - start);
        }
        start = i + 1;
    }
    return count;
}

constexpr std::array<std::string_view, 12> kMonthNames{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Months count from 1: "mar" matches at m = 2 and gives 3. The ü of the message is the single byte
// FC, not UTF-8.
int MonthOfName(std::string_view name) {
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        if (SameText(name, kMonthNames[m])) return static_cast<int>(m) + 1;
    }
    throw EConvertError(FormatMessage("'%s' ist kein g\xFCltiger Monatsname", name));
}

// The speed unit a column name stands for, in km/h; 0 when it names none.
double SpeedUnit(std::string_view name) {
    if (SameText(name, "km/h") || SameText(name, "kmh") || SameText(name, "kph")) return 1.0;
    if (SameText(name, "m/s")) return kKmhPerMetrePerSecond;
    if (SameText(name, "f/s") || SameText(name, "ft/s")) return kKmhPerFootPerSecond;
    if (SameText(name, "nm/h") || SameText(name, "kn") || SameText(name, "kt") || SameText(name, "knots")) {
        return kKmhPerKnot;
    }
    if (SameText(name, "mph") || SameText(name, "sm/h") || SameText(name, "mi/h")) return kKmhPerMph;
    // 0 can mean "no speed column" because the factors above are all positive; TakeColumns tests
    // for it.
    return 0.0;
}

}  // namespace

bool ParseGpsuDateFormat(std::string_view text, TGpsuDateFormat& format) {
    std::array<std::string_view, 4> pieces;
    if (Pieces(text, [](char c) { return !IsLetter(c); }, pieces) != 3) return false;
    TGpsuDateFormat read;
    bool day = false, month = false, year = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string_view p = pieces[i];
        TGpsuDatePart part;
        if (SameText(p, "dd") || SameText(p, "d")) {
            part = TGpsuDatePart::Day;
            day = true;
        } else if (SameText(p, "mm") || SameText(p, "m")) {
            part = TGpsuDatePart::Month;
            month = true;
        } else if (SameText(p, "mmm")) {
            part = TGpsuDatePart::MonthName;
            month = true;
        } else if (SameText(p, "yy")) {
            part = TGpsuDatePart::Year2;
            year = true;
        } else if (SameText(p, "yyyy")) {
            part = TGpsuDatePart::Year4;
            year = true;
        } else {
            return false;
        }
        read.Parts[i] = part;
    }
    // With three parts and all three kinds present, none is repeated: "dd/mm/dd" fails here for
    // want of a year.
    if (!day || !month || !year) return false;
    // Written only now, so a text that fails leaves the caller's format untouched.
    format = read;
    return true;
}

TDateTime ReadGpsuDate(std::string_view text, const TGpsuDateFormat& format) {
    if (text.empty()) return 0;
    std::array<std::string_view, 4> pieces;
    // Letters and digits both belong to a piece: "15/MAR/2024" splits into three, but "15MAR2024"
    // is a single piece and throws.
    if (Pieces(text, [](char c) { return !IsLetter(c) && !IsDigit(c); }, pieces) != 3) {
        throw EConvertError(std::string(msg::BadDate));
    }
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        switch (format.Parts[i]) {
        case TGpsuDatePart::Day: day = StrToInt(pieces[i]); break;
        case TGpsuDatePart::Month: month = StrToInt(pieces[i]); break;
        case TGpsuDatePart::MonthName: month = MonthOfName(pieces[i]); break;
        case TGpsuDatePart::Year2:
        case TGpsuDatePart::Year4:
            year = StrToInt(pieces[i]);
            // Applies to both kinds of year: 79 becomes 2079, 80 becomes 1980, and 100 or more
            // stays as written.
            if (year >= 0 && year < 100) year += year >= 80 ? 1900 : 2000;
            break;
        }
    }
    return EncodeDate(year, month, day);
}

TDateTime ReadGpsuTime(std::string_view text) {
    if (text.empty()) return 0;
    std::array<std::string_view, 4> pieces;
    const int count = Pieces(text, [](char c) { return c == ':'; }, pieces);
    if (count > 3) throw EConvertError(std::string(msg::BadTime));
    // Fractions of a second are not kept.
    std::string_view seconds = count > 2 ? pieces[2] : std::string_view();
    // Cut, not rounded: "59.9" gives 59 and cannot spill over into the next minute.
    if (const std::size_t point = seconds.find('.'); point != std::string_view::npos) seconds = seconds.substr(0, point);
    // Missing minutes or seconds go to StrToInt as empty text; they are not replaced by 0 here.
    return EncodeTime(StrToInt(pieces[0]), StrToInt(count > 1 ? pieces[1] : std::string_view()), StrToInt(seconds), 0);
}

bool ParseGpsuTimezone(std::string_view text, std::int32_t& minutes) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    int sign = 1;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    std::array<std::string_view, 4> pieces;
    const int count = Pieces(text, [](char c) { return c == ':'; }, pieces);
    if (count < 1 || count > 2) return false;
    int value[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const std::string_view p = pieces[static_cast<std::size_t>(i)];
        // Two digits at most keep the sum small and refuse a form without colon such as "+0530".
        if (p.size() > 2) return false;
        for (char c : p) {
            if (!IsDigit(c)) return false;
            value[i] = value[i] * 10 + (c - '0');
        }
    }
    if (value[0] > 14 || value[1] > 59) return false;
    // The sign covers hours and minutes together: "-5:30" is -(5 * 60 + 30) = -330, not -270.
    minutes = sign * (value[0] * 60 + value[1]);
    return true;
}

void LocalToUtc(std::int32_t minutes, TDateTime& date, TDateTime& time) {
    // Without an offset the time is not even rounded to whole seconds.
    if (minutes == 0) return;
    // Time is a fraction of a day, so it is rounded to whole seconds first. 00:30 in a zone 60
    // minutes east gives 1800 - 3600 = -1800.
    std::int64_t seconds = std::llround(time * SecsPerDay) - std::int64_t{minutes} * 60;
    std::int64_t days = seconds / 86400;
    seconds %= 86400;
    // Division and remainder truncate toward zero, so a negative rest is moved up by one day:
    // -1800 becomes 84600, which is 23:30, and days goes from 0 to -1.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    time = EncodeTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60), 0);
    if (date != 0) date += static_cast<double>(days);
}

// The fields are views into line and last no longer than its text. Passing the same vector for
// each line reuses its storage.
void SplitGpsuFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t i = line.empty() ? 0 : 1;  // the record letter
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
}

void TGpsuHeader::TakeLine(std::string_view line) {
    // The record letter must be followed by a blank, so a word that merely begins with F or S is
    // not taken for a header line.
    if (line.size() < 2 || (line[1] != ' ' && line[1] != '\t')) return;
    if (line[0] == 'F') {
        TakeColumns(line);
        return;
    }
    if (line[0] != 'S') return;
    std::string_view setting = line.substr(2);
    while (!setting.empty() && IsBlank(setting.front())) setting.remove_prefix(1);
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) return;
    std::string_view key = setting.substr(0, equals);
    while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
    std::string_view value = setting.substr(equals + 1);
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    if (SameText(key, "DateFormat")) {
        // The result needs no test: a value that cannot be read leaves the format held so far, at
        // first day, month, four-digit year.
        ParseGpsuDateFormat(value, layout_.DateFormat);
    } else if (SameText(key, "Timezone")) {
        ParseGpsuTimezone(value, layout_.ZoneMinutes);
    } else if (SameText(key, "Units")) {
        // Distance (and with it speed) unit, then altitude unit: "K,M".
        std::array<std::string_view, 4> units;
        const int count = Pieces(value, [](char c) { return c == ',' || IsBlank(c); }, units);
        // Clearing bit 0x20 makes a small letter a capital: 'k' (0x6B) gives 'K' (0x4B). A unit
        // longer than one character is passed over and the former letter stays.
        if (count >= 1 && units[0].size() == 1) distanceUnit_ = static_cast<char>(units[0][0] & ~0x20);
        if (count >= 2 && units[1].size() == 1) altitudeUnit_ = static_cast<char>(units[1][0] & ~0x20);
        ApplyUnits();
    }
}

void TGpsuHeader::ApplyUnits() {
    // A unit named by a column outranks S Units; the letters count only where the F line was
    // silent. Letters without a case of their own, 'M' among them, mean metres per second.
    if (!speedNamed_) {
        switch (distanceUnit_) {
        case 'K': layout_.KmhPerSpeedUnit = 1.0; break;
        case 'F': layout_.KmhPerSpeedUnit = kKmhPerFootPerSecond; break;
        case 'N': layout_.KmhPerSpeedUnit = kKmhPerKnot; break;
        case 'S': layout_.KmhPerSpeedUnit = kKmhPerMph; break;
        default: layout_.KmhPerSpeedUnit = kKmhPerMetrePerSecond; break;
        }
    }
    if (!altitudeNamed_) layout_.MetresPerAltitudeUnit = altitudeUnit_ == 'F' ? kMetresPerFoot : 1.0;
}

void TGpsuHeader::TakeColumns(std::string_view line) {
    // names_ holds views into line, so it is read only within this call.
    std::vector<std::string_view>& names = names_;
    SplitGpsuFields(line, names);
    TGpsuLayout& l = layout_;
    // Each F line starts afresh, so no index of an earlier one survives. The letters of S Units
    // are kept, for ApplyUnits below.
    l.Latitude = l.Longitude = l.Altitude = l.Date = l.Time = l.Segment = l.Speed = TGpsuLayout::kNone;
    l.Columns = static_cast<int>(names.size());
    speedNamed_ = altitudeNamed_ = false;
    for (int i = 0; i < l.Columns; ++i) {
        const std::string_view name = names[static_cast<std::size_t>(i)];
        if (SameText(name, "Latitude")) {
            l.Latitude = i;
        } else if (SameText(name, "Longitude")) {
            l.Longitude = i;
        } else if (SameText(name, "Date")) {
            l.Date = i;
        } else if (SameText(name, "Time")) {
            l.Time = i;
        } else if (SameText(name, "S")) {
            l.Segment = i;
        } else if (name.size() >= 3 && SameText(name.substr(0, 3), "Alt")) {
            // Every name beginning with "Alt" is taken as the altitude, but only the spellings
            // below fix its unit; a plain "Alt" leaves that to S Units.
            l.Altitude = i;
            if (SameText(name, "Alt(m)")) {
                l.MetresPerAltitudeUnit = 1.0;
                altitudeNamed_ = true;
            } else if (SameText(name, "Alt(f)") || SameText(name, "Alt(ft)")) {
                l.MetresPerAltitudeUnit = kMetresPerFoot;
                altitudeNamed_ = true;
            }
        } else if (const double unit = SpeedUnit(name); unit > 0) {
            l.Speed = i;
            l.KmhPerSpeedUnit = unit;
            speedNamed_ = true;
        }
    }
    // Comes after the loop, when it is known which units the column names have fixed.
    ApplyUnits();
}

}  // namespace velomar
