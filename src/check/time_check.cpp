/*
 * Judges the time steps between neighbouring positions. CheckTimes fills the times of the summary,
 * then goes over the steps twice: once to collect them for UsualInterval, and once to report what
 * is odd, because a gap can be told only when the usual interval is known.
 */
#include "check/time_check.h"

#include <algorithm>
#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"
#include "platform/date_time.h"

namespace velomar {

// Takes a copy because it removes and reorders the steps.
double UsualInterval(std::vector<double> steps) {
    // The negated test also removes NaN, which has no order and would upset nth_element.
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](double s) { return !(s > 0); }), steps.end());
    if (steps.empty()) return 0;
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    // Puts just the middle element in its place, with nothing larger before it. For 1, 10, 2, 1
    // the middle is 2 and the largest below it is 1, which gives 1.5.
    std::nth_element(steps.begin(), middle, steps.end());
    double median = *middle;
    if (steps.size() % 2 == 0) {
        // The lower middle is the largest of the lower half.
        median = (median + *std::max_element(steps.begin(), middle)) / 2;
    }
    return std::round(median * 1000) / 1000;
}

void CheckTimes(const TGPSPosList& track, const std::vector<double>& seconds, const TLineLookup& where,
                TCheckReport& report, TFindings& findings) {
    const int count = track.Count();
    // Without positions there is no first or last one to read, and the report keeps its times as
    // they are.
    if (count == 0) return;
    const auto sec = [&](int i) { return seconds[static_cast<std::size_t>(i)]; };
    report.FirstDate = track.Get(0)->Date;
    report.FirstSeconds = sec(0);
    report.LastDate = track.Get(count - 1)->Date;
    report.LastSeconds = sec(count - 1);
    // From the earliest to the latest moment of all positions, valid or not.
    double earliest = 0, latest = 0;
    for (int i = 0; i < count; ++i) {
        // Days and seconds on one axis. Taking the extremes rather than first and last keeps the
        // duration from going negative when the order is wrong.
        const double moment = track.Get(i)->Date * SecsPerDay + sec(i);
        if (i == 0 || moment < earliest) earliest = moment;
        if (i == 0 || moment > latest) latest = moment;
    }
    report.DurationSeconds = std::round((latest - earliest) * 1000) / 1000;

    // The steps forward, for the interval; NaN where a step says nothing.
    std::vector<double> steps(static_cast<std::size_t>(count), std::nan(""));
    // Index 0 keeps its NaN, as no step leads to the first position.
    for (int i = 1; i < count; ++i) {
        const TTimeStep step = StepBetween(track.Get(i - 1)->Date, sec(i - 1), track.Get(i)->Date, sec(i));
        if (step.Kind != TStepKind::DateJump) steps[static_cast<std::size_t>(i)] = step.Seconds;
    }
    report.IntervalSeconds = UsualInterval(steps);
    const double interval = report.IntervalSeconds;

    for (int i = 1; i < count; ++i) {
        const TGPSPos& a = *track.Get(i - 1);
        const TGPSPos& b = *track.Get(i);
        const TTimeStep step = StepBetween(a.Date, sec(i - 1), b.Date, sec(i));
        if (step.Kind == TStepKind::DateJump) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::DateJump, i)) {
                const double days = std::round(step.Days);
                // A negative number brings its own sign, so "+" is added for steps forward alone.
                f->Text = "Datum " + DayText(b.Date) + " nach " + DayText(a.Date) + " (" + (days > 0 ? "+" : "") +
                          IntToStr(static_cast<long long>(days)) + " Tage)";
            }
            // The seconds of a date jump mean nothing, so the tests below are passed over.
            continue;
        }
        // There is no continue here: a step over midnight can be a gap as well.
        if (step.Kind == TStepKind::Midnight) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Midnight, i)) {
                f->Text = "Tageswechsel von " + TimeOfDayText(sec(i - 1)) + " auf " + TimeOfDayText(sec(i));
                if (a.Date != 0 && b.Date != 0) f->Text += " (" + DayText(a.Date) + " auf " + DayText(b.Date) + ")";
            }
        }
        // Whole milliseconds keep the tiny errors of added fractions from passing for time that
        // runs backwards, and let equal times compare as equal.
        const long long ms = std::llround(step.Seconds * 1000);
        if (ms < 0) {
            if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::TimeBackwards, i)) {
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
                // Positions missing, not steps: 5 s at an interval of 1 s is 5 - 1 = 4.
                const long long missing = std::llround(step.Seconds / interval) - 1;
                f->Text = "Keine Position f\xFCr " + SpanText(step.Seconds) + " ab " + TimeOfDayText(sec(i - 1)) +
                          " (etwa " + IntToStr(missing) + " fehlen, Intervall " + SpanText(interval) + ")";
            }
        }
    }
}

}  // namespace velomar
