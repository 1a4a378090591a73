#include "export/position_table.h"

#include "platform/convert.h"

namespace velomar {

void WritePositionTable(const TGPSPosList& track, TTextOut& out, char separator) {
    static constexpr std::string_view kColumns[] = {"Index",      "Date",     "Time",      "Lat",      "Lon",
                                                    "Height",     "GeoidSep", "Quality",   "SatsInUse",
                                                    "SatsInView", "HDOP",     "Speed",     "DistPrev",
                                                    "DistTotal",  "Satellites"};
    out.PutLine(kColumns, separator);
    std::string row;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        row.clear();
        row += IntToStr(i);
        for (double v : {p.Date, p.Time, p.Lat, p.Lon, p.Height, p.GeoidSep, p.Quality}) {
            row += separator;
            // A position without a height (made by an RMC or GLL) leaves its field empty.
            if (v == v) row += ShortestRoundTrip(v);
        }
        row += separator;
        row += IntToStr(p.SatsInUse);
        row += separator;
        row += IntToStr(p.SatsInView);
        for (double v : {p.HDOP, p.Speed, p.DistPrev, p.DistTotal}) {
            row += separator;
            row += ShortestRoundTrip(v);
        }
        row += separator;
        bool firstSat = true;
        for (const TSatellit& sat : p.Satellites) {
            if (!firstSat) row += ' ';
            firstSat = false;
            if (const char letter = SystemLetter(sat.System); letter != '\0') {
                row += letter;
                row += ':';
            }
            row += IntToStr(sat.PRN);
            row += ':';
            row += ShortestRoundTrip(sat.Elevation);
            row += ':';
            row += ShortestRoundTrip(sat.Azimuth);
            row += ':';
            row += ShortestRoundTrip(sat.SNR);
            row += ':';
            row += sat.InUse ? '1' : '0';
        }
        row += '\n';
        out.Put(row);
    }
}

}  // namespace velomar
