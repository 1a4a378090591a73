/*
 * Gives the checks their times: PositionSeconds joins the track's whole seconds with the fraction
 * found in the GGA sentence, and StepBetween tells from two such times and their dates whether
 * midnight or a date jump lies between them. The text functions turn the results into the wording
 * of the findings.
 */
#include "check/position_times.h"

#include <cmath>

#include "import/import_nmea.h"
#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace velomar {

double FractionOfTimeField(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0;
    double fraction = 0, scale = 0.1;
    // Reads nine digits at most. "120000.25" gives 2 * 0.1 + 5 * 0.01 = 0.25; another character
    // among them drops the whole fraction.
    for (std::size_t i = point + 1; i < text.size() && i <= point + 9; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        fraction += (text[i] - '0') * scale;
        scale /= 10;
    }
    return fraction;
}

void PositionSeconds(const TGPSPosList& track, const TLogLines& lines, const TLineLookup& where,
                     std::vector<double>& seconds) {
    const int count = track.Count();
    seconds.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TGPSPos& p = *track.Get(i);
        // The time is a part of a day: 0.5 becomes 43200. Rounding removes the floating-point
        // error before the fraction is added.
        double s = std::round(p.Time * SecsPerDay);
        const std::int32_t index = where.LineIndexOfPosition(i);
        if (index >= 0 && index < lines.Count()) {
            // The line as the importer left it: the GGA from its "$", without checksum.
            const std::string_view sentence = NmeaSentenceOf(lines[index]);
            // Skips "$" and two talker letters, so "$GPGGA," and "$GNGGA," both match; the time
            // field starts at index 7.
            if (sentence.size() > 7 && sentence.substr(3, 4) == "GGA,") {
                std::string_view time = sentence.substr(7);
                time = time.substr(0, time.find(','));
                s += FractionOfTimeField(time);
            }
        }
        seconds[static_cast<std::size_t>(i)] = s;
    }
}

TTimeStep StepBetween(double dateA, double secondsA, double dateB, double secondsB) {
    TTimeStep step;
    if (dateA != 0 && dateB != 0 && dateA != dateB) {
        step.Days = dateB - dateA;
        if (step.Days == 1) {
            step.Kind = TStepKind::Midnight;
            // From 86398 to 1 this is 1 + 86400 - 86398 = 3 s.
            step.Seconds = secondsB + SecsPerDay - secondsA;
        } else {
            step.Kind = TStepKind::DateJump;
        }
        return step;
    }
    step.Seconds = secondsB - secondsA;
    const bool sameDate = dateA != 0 && dateA == dateB;
    // Takes the shorter way round the clock: 86399 to 1 is -86398 or +2, so midnight. 36000 to
    // 32400 is -3600 or +82800 and stays a step back. With equal dates a step back is never
    // midnight.
    if (step.Seconds < 0 && !sameDate && step.Seconds + SecsPerDay < -step.Seconds) {
        step.Kind = TStepKind::Midnight;
        step.Seconds += SecsPerDay;
    }
    return step;
}

std::string TimeOfDayText(double seconds) {
    // Rounded before it is split, so that 59.9996 carries over to 00:01:00.
    const long long ms = std::llround(seconds * 1000);
    const long long whole = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 3600 % 100, whole / 60 % 60, whole % 60);
    std::string text = buf;
    // Padded to three digits before trailing zeros go: 50 ms becomes "050", then "05".
    if (const long long rest = ms % 1000; rest != 0) {
        std::snprintf(buf, sizeof buf, "%03lld", rest);
        std::string digits = buf;
        while (digits.back() == '0') digits.pop_back();
        text += FormatSettings().DecimalSeparator;
        text += digits;
    }
    return text;
}

std::string SpanText(double seconds) {
    if (std::fabs(seconds) < 60) {
        return FloatToStr(std::round(seconds * 1000) / 1000, FormatSettings().DecimalSeparator) + " s";
    }
    return FormatDuration(std::round(seconds) / SecsPerDay);
}

std::string DayText(double date) {
    return date == 0 ? std::string("ohne Datum") : FormatShortDate(date, FormatSettings());
}

}  // namespace velomar
