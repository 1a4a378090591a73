/*
 * Walks the positions once, counting them per quality and gathering each run without a valid fix
 * into a single finding, then works out the summary's means from sums the columns already hold.
 */
#include "check/fix_check.h"

#include <cmath>

#include "check/position_times.h"
#include "platform/convert.h"

namespace velomar {

void CheckFix(const TPositionColumns& positions, const TLineLookup& where, TCheckReport& report,
              TFindings& findings) {
    const int count = positions.Count();
    report.Positions = count;
    report.ValidPositions = 0;
    report.Quality.fill(0);
    int stretch = -1;  // first position of the stretch without a fix
    // End is one past the stretch's last position: from 4 to end 7 the text says 3 positions and
    // closes with the time of position 6. With no stretch open it does nothing, so every valid
    // position may call it.
    const auto endStretch = [&](int end) {
        if (stretch < 0) return;
        if (TCheckFinding* f = where.AddAtPosition(findings, TCheckKind::NoFix, stretch)) {
            const int n = end - stretch;
            f->Text = (n == 1 ? std::string("1 Position") : IntToStr(n) + " Positionen") + " ohne g\xFCltigen Fix ab " +
                      TimeOfDayText(positions.Seconds[stretch]);
            if (n > 1) f->Text += " bis " + TimeOfDayText(positions.Seconds[end - 1]);
        }
        stretch = -1;
    };
    for (int i = 0; i < count; ++i) {
        ++report.Quality[static_cast<std::size_t>(positions.Quality(i))];
        if (positions.Valid(i)) {
            ++report.ValidPositions;
            endStretch(i);
        } else if (stretch < 0) {
            stretch = i;
        }
    }
    // A stretch reaching the log's end has no valid position after it to close it.
    endStretch(count);
    report.MeanSatsInUse = count > 0 ? positions.SatsInUse / count : 0;
    report.HdopPositions = positions.HdopCount;
    report.MeanHdop = positions.HdopCount > 0 ? positions.Hdop / positions.HdopCount : 0;
}

}  // namespace velomar
