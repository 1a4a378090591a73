/*
 * Turns a track into text rows: a header line, then one row per position, built whole in a string
 * and handed to the buffered output. Whether the track has receiver states is asked once, before
 * the header, and that answer decides the extra columns in the header and in the rows alike, so
 * both keep the same number of fields. The column order lives in the name lists and again in the
 * order in which a row is appended; a change to one needs the same change in the other.
 */
#include "export/position_table.h"

#include "platform/convert.h"

namespace velomar {
namespace {

// The receiver's own columns, behind the others, for a track that has them.
constexpr std::string_view kReceiverColumns[] = {"HorizontalAccuracy", "VerticalAccuracy", "JammingIndicator",
                                                 "AGC", "Antenna", "Spoofing"};

// Unknown leaves the switch and ends at the empty text, which the table uses for a value the log
// does not give.
std::string_view AntennaText(TAntennaState state) {
    switch (state) {
    case TAntennaState::Ok: return "ok";
    case TAntennaState::Short: return "short";
    case TAntennaState::Open: return "open";
    case TAntennaState::Off: return "off";
    case TAntennaState::Unknown: break;
    }
    return "";
}

std::string_view SpoofingText(TSpoofState state) {
    switch (state) {
    case TSpoofState::None: return "none";
    case TSpoofState::Indicated: return "indicated";
    case TSpoofState::Multiple: return "multiple";
    case TSpoofState::Unknown: break;
    }
    return "";
}

// An absent value is an empty field.
void AppendReceiverState(const TReceiverState* state, char separator, std::string& row) {
    // A null state goes through a default-constructed object, so the six separators are written
    // either way and the row keeps its width.
    const TReceiverState none;
    const TReceiverState& s = state != nullptr ? *state : none;
    for (double v : {s.HorizontalAccuracy, s.VerticalAccuracy, s.JammingIndicator, s.Agc}) {
        row += separator;
        if (!IsAbsent(v)) row += ShortestRoundTrip(v);
    }
    row += separator;
    row += AntennaText(s.Antenna);
    row += separator;
    row += SpoofingText(s.Spoofing);
}

}  // namespace

void WritePositionTable(const TGPSPosList& track, TTextOut& out, char separator) {
    static constexpr std::string_view kColumns[] = {"Index",      "Date",     "Time",      "Lat",      "Lon",
                                                    "Height",     "GeoidSep", "Quality",   "SatsInUse",
                                                    "SatsInView", "HDOP",     "Speed",     "DistPrev",
                                                    "DistTotal",  "Satellites"};
    const bool receiver = track.HasReceiverStates();
    if (receiver) {
        std::string header;
        // A separator follows each name, the last one too; the line break then overwrites that
        // last separator, so "Antenna,Spoofing," ends as "Antenna,Spoofing" and a new line.
        for (std::string_view c : kColumns) (header += c) += separator;
        for (std::string_view c : kReceiverColumns) (header += c) += separator;
        header.back() = '\n';
        out.Put(header);
    } else {
        out.PutLine(kColumns, separator);
    }
    std::string row;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& p = *track.Get(i);
        row.clear();
        row += IntToStr(i);
        // NaN is the one value unequal to itself, so the test below skips it; its separator is
        // already written and the later columns do not shift.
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
        // An entry has five parts joined by colons, or six when SystemLetter gives a letter in
        // front. A position without satellites leaves the field empty, as the blank is written
        // only between entries.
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
        // The state is looked up by the same index as the position, and comes last because its
        // columns follow the others in the header.
        if (receiver) AppendReceiverState(track.ReceiverState(i), separator, row);
        row += '\n';
        out.Put(row);
    }
}

}  // namespace velomar
