#pragma once
// The satellites of a log as a table (velomar-info --signals): a header line,
// then one line per satellite, by system and number, with the sky view's
// letter of its system, its number, the times of its first and last report,
// the shares of the positions that report and use it, its mean and largest
// signal-to-noise ratio and its mean elevation. Numbers in the C locale.

#include "export/text_out.h"
#include "track/satellite_stats.h"

namespace velomar {

// "System Number FirstSeen LastSeen SeenShare UsedShare MeanSNR MaxSNR MeanElevation"
// separated by Separator. A satellite whose system the log did not tell has
// "-" for its system; one that never reported a ratio has empty MeanSNR and
// MaxSNR. Times are ISO 8601 UTC ("2019-04-07T12:00:00Z", with milliseconds
// when there are any), the time of day alone ("12:00:00Z") for a position
// without a date.
void WriteSignalTable(const TGPSPosList& track, const TSignalSummary& summary, TTextOut& out, char separator);

// The time of a position as the table writes it.
std::string SignalTableTime(const TGPSPos& pos);

}  // namespace velomar
