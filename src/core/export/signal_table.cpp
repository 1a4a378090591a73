/*
 * Writes one row per satellite of a summary made beforehand, and fetches the times of its first
 * and last report from the track by the indexes the summary holds. Track and summary must
 * therefore belong together, or the times would be those of other positions. The row number also
 * selects the satellite's shares, so the rows follow the order of the summary's list.
 */
#include "export/signal_table.h"

#include <cstdio>

#include "export/gpx_writer.h"
#include "platform/convert.h"
#include "platform/date_time.h"

namespace velomar {

namespace {

// Fixed decimals, a "." and no grouping, whatever the user's locale.
std::string Fixed(double value, int decimals) {
    TFormatSettings c;
    c.DecimalSeparator = '.';
    c.ThousandSeparator = '\0';
    return FormatNumber(value, decimals, c);
}

}  // namespace

std::string SignalTableTime(const TGPSPos& pos) {
    std::string text = IsoUtcTime(pos);
    // An empty text means that no date and time could be given; the time of day alone is then
    // written.
    if (!text.empty()) return text;
    const TTimeParts t = DecodeTime(pos.Time);
    // The longest usual form, "12:00:00.005Z", takes 13 characters and the closing zero; snprintf
    // cuts anything longer at the buffer's end.
    char buffer[24];
    if (t.MSec == 0) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02dZ", t.Hour, t.Min, t.Sec);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03dZ", t.Hour, t.Min, t.Sec, t.MSec);
    }
    return buffer;
}

void WriteSignalTable(const TGPSPosList& track, const TSignalSummary& summary, TTextOut& out, char separator) {
    static constexpr std::string_view kColumns[] = {"System",    "Number",  "FirstSeen", "LastSeen",     "SeenShare",
                                                    "UsedShare", "MeanSNR", "MaxSNR",    "MeanElevation"};
    out.PutLine(kColumns, separator);
    std::string row;
    for (int r = 0; r < static_cast<int>(summary.Satellites.size()); ++r) {
        const TSatelliteStats& s = summary.Satellites[static_cast<std::size_t>(r)];
        row.clear();
        const char letter = SystemLetter(s.Key.System);
        row += letter != '\0' ? letter : '-';
        row += separator;
        row += IntToStr(s.Key.PRN);
        for (int index : {s.FirstIndex, s.LastIndex}) {
            row += separator;
            // An index without a position gives null and leaves the field empty; its separator is
            // already in the row.
            if (const TGPSPos* pos = track.Get(index)) row += SignalTableTime(*pos);
        }
        row += separator;
        row += Fixed(summary.SeenShare(r), 4);
        row += separator;
        row += Fixed(summary.UsedShare(r), 4);
        row += separator;
        // With no ratio counted there is neither a mean nor a maximum, so this count decides both
        // fields.
        if (s.SnrCount > 0) row += Fixed(s.MeanSnr(), 1);
        row += separator;
        if (s.SnrCount > 0) row += ShortestRoundTrip(s.SnrMax);
        row += separator;
        row += Fixed(s.MeanElevation(), 1);
        row += '\n';
        out.Put(row);
    }
}

}  // namespace velomar
