/*
 * Judges the log's times by the step between each position and the one before it. CheckTimes goes
 * over the positions twice: the first pass gathers the span and the forward steps, UsualInterval
 * takes their median, and the second pass measures gaps against it, so the interval must be known
 * before the second pass starts. Both passes take their steps from StepBetween and leave date
 * jumps out of the interval and the gaps.
 */
#include "check/time_check.h"

#include <algorithm>
#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"
#include "platform/date_time.h"

namespace velomar {

double UsualInterval(std::vector<std::int32_t>& stepsMs) {
    // Repeated and backward times say nothing about the interval and would pull the median down. A
    // forward step under half a millisecond also arrives here as 0, rounded by CheckTimes.
    stepsMs.erase(std::remove_if(stepsMs.begin(), stepsMs.end(), [](std::int32_t s) { return s <= 0; }),
                  stepsMs.end());
    if (stepsMs.empty()) return 0;
    // For an even count this is the upper middle: 1000, 1000, 2000, 5000 give 2000 here, and with
    // the lower middle 1000 a median of 1500, so 1.5 s.
    const auto middle = stepsMs.begin() + static_cast<std::ptrdiff_t>(stepsMs.size() / 2);
    std::nth_element(stepsMs.begin(), middle, stepsMs.end());
    double median = *middle;
    if (stepsMs.size() % 2 == 0) {
        // The lower middle is the largest of the lower half.
        median = (median + *std::max_element(stepsMs.begin(), middle)) / 2;
    }
    return std::round(median) / 1000;
}

void CheckTimes(const TPositionColumns& positions, const TLineLookup& where, TCheckReport& report,
                TFindings& findings) {
    const int count = positions.Count();
    if (count == 0) return;
    const auto sec = [&](int i) { return positions.Seconds[i]; };
    const auto date = [&](int i) { return positions.Date[i]; };
    // First and last go by log order, so they can differ from the earliest and latest moments
    // behind the duration.
    report.FirstDate = date(0);
    report.FirstSeconds = sec(0);
    report.LastDate = date(count - 1);
    report.LastSeconds = sec(count - 1);

    // From the earliest to the latest moment of all positions, valid or not;
    // and the steps forward, for the interval, in milliseconds (a day at most
    // but for date jumps, which are left out).
    double earliest = 0, latest = 0;
    std::vector<std::int32_t> steps;
    steps.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double moment = date(i) * SecsPerDay + sec(i);
        if (i == 0 || moment < earliest) earliest = moment;
        if (i == 0 || moment > latest) latest = moment;
        if (i == 0) continue;
        const TTimeStep step = StepBetween(date(i - 1), sec(i - 1), date(i), sec(i));
        // Below two days a step is at most 172,800,000 ms, which fits the 32-bit vector.
        if (step.Kind != TStepKind::DateJump && step.Seconds > 0 && step.Seconds < 2 * SecsPerDay) {
            steps.push_back(static_cast<std::int32_t>(std::llround(step.Seconds * 1000)));
        }
    }
    report.DurationSeconds = std::round((latest - earliest) * 1000) / 1000;
    report.IntervalSeconds = UsualInterval(steps);
    const double interval = report.IntervalSeconds;

    for (int i = 1; i < count; ++i) {
        const TTimeStep step = StepBetween(date(i - 1), sec(i - 1), date(i), sec(i));
        // A date jump ends the judging of its step, so it is not reported as a gap or as backwards
        // too. Midnight goes on below, as a gap may span it.
        if (step.Kind == TStepKind::DateJump) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::DateJump, i)) {
                const double days = std::round(step.Days);
                f->Text = "Datum " + DayText(date(i)) + " nach " + DayText(date(i - 1)) + " (" + (days > 0 ? "+" : "") +
                          IntToStr(static_cast<long long>(days)) + " Tage)";
            }
            continue;
        }
        if (step.Kind == TStepKind::Midnight) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Midnight, i)) {
                f->Text = "Tageswechsel von " + TimeOfDayText(sec(i - 1)) + " auf " + TimeOfDayText(sec(i));
                if (date(i - 1) != 0 && date(i) != 0) {
                    f->Text += " (" + DayText(date(i - 1)) + " auf " + DayText(date(i)) + ")";
                }
            }
        }
        // Whole milliseconds absorb floating-point noise: -0.0002 s counts as repeated, not as
        // backwards.
        const long long ms = std::llround(step.Seconds * 1000);
        if (ms < 0) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::TimeBackwards, i)) {
                // The literal is split because a "c" straight after \xFC would be read as another
                // hex digit.
                f->Text = TimeOfDayText(sec(i)) + " nach " + TimeOfDayText(sec(i - 1)) + " (" +
                          SpanText(-step.Seconds) + " zur\xFC" "ck)";
            }
        } else if (ms == 0) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::TimeRepeated, i)) {
                f->Text = TimeOfDayText(sec(i)) + " wie bei der Position davor";
            }
        } else if (interval > 0 && step.Seconds > kGapIntervals * interval) {
            // The gap begins at the position before it.
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::TimeGap, i - 1)) {
                // With an interval of 1 s, a step of 4 s gives 4 - 1 = 3 missing positions.
                const long long missing = std::llround(step.Seconds / interval) - 1;
                f->Text = "Keine Position f\xFCr " + SpanText(step.Seconds) + " ab " + TimeOfDayText(sec(i - 1)) +
                          " (etwa " + IntToStr(missing) + " fehlen, Intervall " + SpanText(interval) + ")";
            }
        }
    }
}

}  // namespace velomar
