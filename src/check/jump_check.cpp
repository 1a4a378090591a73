/*
 * Works out the speed needed to get from one position to the next and reports a jump where it is
 * over the limit or far over the logged speed. CheckJumps picks the pairs and IsJump judges them.
 */
#include "check/jump_check.h"

#include <algorithm>
#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"

namespace velomar {

bool IsJump(double metres, double seconds, double loggedKmh, bool logHasSpeed, double maxSpeedKmh) {
    // Written as a negation so that NaN is refused along with 0 and backward steps; the division
    // below needs a positive time. 100 m in 2 s gives 0.1 / (2 / 3600) = 180 km/h.
    if (!(seconds > 0) || metres < kMinJumpMetres) return false;
    const double kmh = metres / 1000 / (seconds / 3600);
    if (kmh > maxSpeedKmh) return true;
    return logHasSpeed && kmh > kLoggedSpeedFactor * loggedKmh + kLoggedSpeedMarginKmh;
}

void CheckJumps(const TGPSPosList& track, const std::vector<double>& seconds, double maxSpeedKmh,
                const TLineLookup& where, TFindings& findings) {
    const int count = track.Count();
    bool logHasSpeed = false;
    // One speed above 0 is enough. Without this a log that holds no speeds would be measured
    // against 0 km/h.
    for (int i = 0; i < count && !logHasSpeed; ++i) logHasSpeed = track.Get(i)->Speed > 0;
    const TFormatSettings& fs = FormatSettings();
    for (int i = 1; i < count; ++i) {
        const TGPSPos& a = *track.Get(i - 1);
        const TGPSPos& b = *track.Get(i);
        if (!a.IsValid() || !b.IsValid()) continue;
        const TTimeStep step =
            StepBetween(a.Date, seconds[static_cast<std::size_t>(i - 1)], b.Date, seconds[static_cast<std::size_t>(i)]);
        if (step.Kind == TStepKind::DateJump) continue;
        const double metres = b.DistPrev * 1000;
        // The higher of the two speeds, so that braking between them does not count against the
        // pair.
        const double logged = std::max(a.Speed, b.Speed);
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
