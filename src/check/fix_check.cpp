/*
 * Walks the track once, counting qualities and summing satellites and HDOP for the report, while a
 * run of positions without a valid fix is gathered into one finding. The open run is just its
 * first index; the next valid position or the end of the track closes it.
 */
#include "check/fix_check.h"

#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"

namespace velomar {

int QualityBucket(double quality) {
    if (quality >= 0 && quality <= 8 && quality == std::floor(quality)) return static_cast<int>(quality);
    return kQualityCount - 1;
}

void CheckFix(const TGPSPosList& track, const std::vector<double>& seconds, const TLineLookup& where,
              TCheckReport& report, TFindings& findings) {
    const int count = track.Count();
    report.Positions = count;
    report.ValidPositions = 0;
    report.Quality.fill(0);
    double sats = 0, hdop = 0;
    int hdops = 0;
    int stretch = -1;  // first position of the stretch without a fix
    // End is exclusive: a run from 3 closed with 6 covers 3 positions, the last at index 5.
    const auto endStretch = [&](int end) {
        if (stretch < 0) return;
        if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::NoFix, stretch)) {
            const int n = end - stretch;
            f->Text = (n == 1 ? std::string("1 Position") : IntToStr(n) + " Positionen") + " ohne g\xFCltigen Fix ab " +
                      TimeOfDayText(seconds[static_cast<std::size_t>(stretch)]);
            if (n > 1) f->Text += " bis " + TimeOfDayText(seconds[static_cast<std::size_t>(end - 1)]);
        }
        stretch = -1;
    };
    for (int i = 0; i < count; ++i) {
        const TGPSPos& p = *track.Get(i);
        ++report.Quality[static_cast<std::size_t>(QualityBucket(p.Quality))];
        sats += p.SatsInUse;
        // An HDOP of 0 counts as not given, so the mean has its own divisor.
        if (p.HDOP > 0) {
            hdop += p.HDOP;
            ++hdops;
        }
        if (p.IsValid()) {
            ++report.ValidPositions;
            endStretch(i);
        } else if (stretch < 0) {
            stretch = i;
        }
    }
    // A run that lasts to the final position has no valid one after it to close it.
    endStretch(count);
    report.MeanSatsInUse = count > 0 ? sats / count : 0;
    report.HdopPositions = hdops;
    report.MeanHdop = hdops > 0 ? hdop / hdops : 0;
}

}  // namespace velomar
