/*
 * Turns the positions of a track into compact columns and provides the time arithmetic and texts
 * used with them. GatherPositions rounds the stored time to whole seconds and, when asked, goes
 * back to the log line behind a position for the fraction. StepBetween then works on such dates
 * and seconds, while the text functions round to what a reader is shown.
 */
#include "check/position_times.h"

#include <cmath>

#include "import/import_nmea.h"
#include "import/nmea_sentences.h"
#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace velomar {

double FractionOfTimeField(std::string_view text) {
    std::size_t point = 0;
    while (point < text.size() && text[point] != '.') ++point;
    // Without a point, or with nothing after it, the fraction is 0.
    if (point == text.size()) return 0;
    double fraction = 0, scale = 0.1;
    // At most nine decimals are read, and a character that is no digit makes the whole fraction 0.
    // For "123519.25" the sum is 2 * 0.1 + 5 * 0.01 = 0.25.
    for (std::size_t i = point + 1; i < text.size() && i <= point + 9; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        fraction += (text[i] - '0') * scale;
        scale /= 10;
    }
    return fraction;
}

namespace {

// A GGA's time is the first field after the address: it begins after "$GPGGA,", at 7.
static_assert(nmea::TGga::Time == 1);

// Whether the time field of the GGA Sentence ("hhmmss.ss") names the second
// Seconds of the day; its fraction then in Fraction.
bool TimeFieldOfSecond(std::string_view sentence, double seconds, double& fraction) {
    const std::size_t at = 7;
    if (sentence.size() < at + 6) return false;
    const char* t = sentence.data() + at;
    for (int i = 0; i < 6; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
    }
    // "123519" gives 12 * 3600 + 35 * 60 + 19 = 45319. The comparison with a double is exact
    // because the caller passes a rounded whole number.
    const int value = ((t[0] - '0') * 10 + (t[1] - '0')) * 3600 + ((t[2] - '0') * 10 + (t[3] - '0')) * 60 +
                      (t[4] - '0') * 10 + (t[5] - '0');
    if (value != seconds) return false;
    fraction = 0;
    std::size_t end = at + 6;
    if (end < sentence.size() && sentence[end] == '.') {
        ++end;
        while (end < sentence.size() && sentence[end] >= '0' && sentence[end] <= '9') ++end;
        // After the digits there must be a comma or the end of the sentence; another character
        // means the field is damaged.
        if (end < sentence.size() && sentence[end] != ',') return false;
        fraction = FractionOfTimeField(sentence.substr(at, end - at));
    } else if (end < sentence.size() && sentence[end] != ',') {
        return false;
    }
    return true;
}

}  // namespace

int QualityBucket(double quality) {
    // Comparing with floor turns away fractional values: 4 stays 4, while 4.5 and -1 go to bucket
    // 9.
    if (quality >= 0 && quality <= 8 && quality == std::floor(quality)) return static_cast<int>(quality);
    return 9;
}

void GatherPositions(const TGPSPosList& track, const TLogLines& lines, const TLineLookup& where,
                     TPositionColumns& columns, bool fractions) {
    const int count = track.Count();
    const auto n = static_cast<std::size_t>(count);
    // The columns one after the other, the widest first, so each stays aligned.
    columns.block_.Resize(n * (3 * sizeof(double) + sizeof(float) + 1));
    // One position takes 3 * 8 + 4 + 1 = 29 bytes. The pointers go straight into block_, so
    // resizing it later would leave the columns dangling.
    auto* seconds = reinterpret_cast<double*>(columns.block_.data());
    double* dates = seconds + n;
    double* distances = dates + n;
    auto* speeds = reinterpret_cast<float*>(distances + n);
    auto* fixes = reinterpret_cast<std::uint8_t*>(speeds + n);
    columns.Seconds = seconds;
    columns.Date = dates;
    columns.DistPrev = distances;
    columns.Speed = speeds;
    columns.Fix = fixes;
    columns.count_ = count;
    columns.SatsInUse = 0;
    columns.Hdop = 0;
    columns.HdopCount = 0;
    for (int i = 0; i < count; ++i) {
        const TGPSPos& p = *track.Get(i);
        const auto k = static_cast<std::size_t>(i);
        // Time is a fraction of a day, so the product can miss the whole second by a tiny amount;
        // rounding restores it before it is compared with the time field.
        double s = std::round(p.Time * SecsPerDay);
        const std::int32_t index = fractions ? where.LineIndexOfPosition(i) : -1;
        if (index >= 0 && index < lines.Count()) {
            // The line as the importer left it: the GGA from its "$", without
            // checksum. Nearly always the line begins with it; the fraction is
            // taken when the time's whole seconds are the position's.
            const std::string_view line = lines[index];
            double fraction = 0;
            if (!(line.size() > 7 && line[0] == '$' && line.compare(3, 4, "GGA,") == 0 &&
                  TimeFieldOfSecond(line, s, fraction))) {
                // A prefix before the sentence, or the RMC, GNS or GLL of a second without GGA.
                const std::string_view sentence = NmeaSentenceOf(line);
                const TFixSentence fix = FixSentenceOf(sentence);
                // The comma at 6 shows a five-letter address, as in "$GPRMC,", so that the field
                // numbers below apply.
                if (fix != TFixSentence::None && sentence.size() > 7 && sentence[6] == ',') {
                    fraction = FractionOfTimeField(
                        nmea::FieldOf(sentence, fix == TFixSentence::GLL ? int{nmea::TGll::Time} : 1));
                }
            }
            s += fraction;
        }
        seconds[k] = s;
        dates[k] = p.Date;
        distances[k] = p.DistPrev;
        speeds[k] = static_cast<float>(p.Speed);
        // Quality and validity share one byte: a valid fix of quality 4 becomes 0x84. The bucket
        // ends at 9 and so stays clear of bit 7.
        fixes[k] = static_cast<std::uint8_t>(QualityBucket(p.Quality) | (p.IsValid() ? 0x80 : 0));
        columns.SatsInUse += p.SatsInUse;
        // An HDOP of 0 or less counts as not given and must not pull down an average taken over
        // HdopCount.
        if (p.HDOP > 0) {
            columns.Hdop += p.HDOP;
            ++columns.HdopCount;
        }
    }
}

TTimeStep StepBetween(double dateA, double secondsA, double dateB, double secondsB) {
    TTimeStep step;
    // The dates decide when both are known and differ. From 86399 s to 1 s on the next day the
    // step is 1 + 86400 - 86399 = 2 s.
    if (dateA != 0 && dateB != 0 && dateA != dateB) {
        step.Days = dateB - dateA;
        if (step.Days == 1) {
            step.Kind = TStepKind::Midnight;
            step.Seconds = secondsB + SecsPerDay - secondsA;
        } else {
            step.Kind = TStepKind::DateJump;
        }
        return step;
    }
    step.Seconds = secondsB - secondsA;
    const bool sameDate = dateA != 0 && dateA == dateB;
    // Going back by more than half a day is taken as midnight, unless both positions carry the
    // same date. From 86399 to 1 the difference -86398 becomes 2, but from 100 to 90 it stays -10,
    // a step backwards.
    if (step.Seconds < 0 && !sameDate && step.Seconds + SecsPerDay < -step.Seconds) {
        step.Kind = TStepKind::Midnight;
        step.Seconds += SecsPerDay;
    }
    return step;
}

std::string TimeOfDayText(double seconds) {
    // Rounding to milliseconds comes before the split, so that 59.9996 s carries over into the
    // next minute.
    const long long ms = std::llround(seconds * 1000);
    const long long whole = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 3600 % 100, whole / 60 % 60, whole % 60);
    std::string text = buf;
    // The rest is not 0, so a digit is left when the zeros are stripped: 500 becomes "5".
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
    // FormatDuration takes days, hence the division.
    return FormatDuration(std::round(seconds) / SecsPerDay);
}

std::string DayText(double date) {
    return date == 0 ? std::string("ohne Datum") : FormatShortDate(date, FormatSettings());
}

}  // namespace velomar
