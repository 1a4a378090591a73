/*
 * Compares each position with the one before it and reports the pair when the speed between them
 * is implausible. CheckJumps chooses the pairs, skipping those without two valid fixes or with a
 * date jump, and IsJump decides; the finding stands at the later position.
 */
#include "check/jump_check.h"

#include <algorithm>
#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"

namespace velomar {

bool IsJump(double metres, double seconds, double loggedKmh, bool logHasSpeed, double maxSpeedKmh) {
    // Written as a negation so that NaN is turned away along with zero and negative times, before
    // the division below.
    if (!(seconds > 0) || metres < kMinJumpMetres) return false;
    const double kmh = metres / 1000 / (seconds / 3600);
    if (kmh > maxSpeedKmh) return true;
    // With 20 km/h logged the limit is 3 * 20 + 50 = 110 km/h, so 100 m in 3 s, 120 km/h, is a
    // jump.
    return logHasSpeed && kmh > kLoggedSpeedFactor * loggedKmh + kLoggedSpeedMarginKmh;
}

void CheckJumps(const TPositionColumns& positions, double maxSpeedKmh, const TLineLookup& where,
                TFindings& findings) {
    const int count = positions.Count();
    bool logHasSpeed = false;
    // One speed above 0 is enough. Without this test a log with no speeds would be held to a limit
    // of 50 km/h.
    for (int i = 0; i < count && !logHasSpeed; ++i) logHasSpeed = positions.Speed[i] > 0;
    const TFormatSettings& fs = FormatSettings();
    for (int i = 1; i < count; ++i) {
        if (!positions.Valid(i - 1) || !positions.Valid(i)) continue;
        const auto a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(i);
        const TTimeStep step =
            StepBetween(positions.Date[a], positions.Seconds[a], positions.Date[b], positions.Seconds[b]);
        if (step.Kind == TStepKind::DateJump) continue;
        const double metres = positions.DistPrev[b] * 1000;
        const double logged = std::max(positions.Speed[a], positions.Speed[b]);
        if (!IsJump(metres, step.Seconds, logged, logHasSpeed, maxSpeedKmh)) continue;
        if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::Jump, i)) {
            const double kmh = metres / 1000 / (step.Seconds / 3600);
            f->Text = (metres < 1000 ? FormatNumber(metres, 0, fs) + " m" : FormatNumber(metres / 1000, 2, fs) + " km") +
                      " in " + SpanText(step.Seconds) + ", also " + FormatNumber(kmh, 0, fs) + " km/h";
            if (logHasSpeed) f->Text += " (geloggt " + FormatNumber(logged, 1, fs) + " km/h)";
        }
    }
}

}  // namespace velomar
