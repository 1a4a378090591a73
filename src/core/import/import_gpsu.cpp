/*
 * Turns the track point lines of a GPSU log into positions of the track. Import handles the lines
 * one by one: header lines build up a layout, and point lines are read by that layout once it
 * declares both coordinates, otherwise at fixed character columns. The header is followed only
 * with the ModernLogs option. Both ways of reading append to Track, which Import sets first, and
 * leave out a point with a zero coordinate.
 */
#include "import/import_gpsu.h"

#include "import/number_fields.h"
#include "import/string_op.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {

namespace {

// A coordinate field: an optional hemisphere letter (S and W negate), then
// decimal degrees.
double Coordinate(std::string_view text, char decimalSeparator) {
    bool negate = false;
    if (!text.empty() && (text[0] == 'N' || text[0] == 'S' || text[0] == 'E' || text[0] == 'W')) {
        negate = text[0] == 'S' || text[0] == 'W';
        text.remove_prefix(1);
    }
    const double value = FieldToFloat(text, decimalSeparator);
    return negate ? -value : value;
}

}  // namespace

bool TImportGPSU::Import(TLogLines& lines, TGPSPosList& track) {
    Track = &track;
    const char separator = FormatSettings().DecimalSeparator;
    TGpsuHeader header;
    const bool declared = importOptions_.ModernLogs;
    ReadLines(lines, track, "Werte Logfile aus (GPSU)...", "Fehler beim lesen GPSU-Datei:", [&](std::string_view line) {
        if (StartsWith(line, "T ")) {
            // Asked anew for each point: points before the F line are still read at fixed columns,
            // and a later F line changes the layout for the points after it.
            if (declared && header.Layout().Declared()) {
                ReadDeclaredPoint(line, header.Layout(), separator);
            } else {
                ReadTrackPoint(line, separator);
            }
        } else if (declared) {
            header.TakeLine(line);
        }
    });
    return true;
}

void TImportGPSU::ReadDeclaredPoint(std::string_view line, const TGpsuLayout& layout, char decimalSeparator) {
    SplitGpsuFields(line, fields_);
    const int count = static_cast<int>(fields_.size());
    // The fields up to the segment flag stand in the columns' order. At a new
    // track the flag is followed by the track's name, otherwise by the columns
    // after it, which are counted from the end (a duration may hold a blank).
    const bool trackStarts = layout.Segment != TGpsuLayout::kNone && layout.Segment < count &&
                             fields_[static_cast<std::size_t>(layout.Segment)] != "0";
    auto field = [&](int column) -> std::string_view {
        if (column == TGpsuLayout::kNone) return {};
        int index = column;
        if (layout.Segment != TGpsuLayout::kNone && column > layout.Segment) {
            if (trackStarts) return {};
            // With 9 columns and the flag at 5, column 8 is field count - 1. If a blank splits a
            // duration, the line has 10 fields and this gives 9, still the last one.
            index = count - (layout.Columns - column);
            // A line with too few fields would otherwise give the flag, or a field before it, as
            // this column's value.
            if (index <= layout.Segment) return {};
        }
        return index < count ? fields_[static_cast<std::size_t>(index)] : std::string_view();
    };
    TGPSPos p;
    p.RawLat = p.Lat = Coordinate(field(layout.Latitude), decimalSeparator);
    p.RawLon = p.Lon = Coordinate(field(layout.Longitude), decimalSeparator);
    p.Height = FieldToFloat(field(layout.Altitude), decimalSeparator) * layout.MetresPerAltitudeUnit;
    p.Date = ReadGpsuDate(field(layout.Date), layout.DateFormat);
    p.Time = ReadGpsuTime(field(layout.Time));
    // May change both values, so date and time must have been read before.
    LocalToUtc(layout.ZoneMinutes, p.Date, p.Time);
    p.Speed = FieldToFloat(field(layout.Speed), decimalSeparator) * layout.KmhPerSpeedUnit;
    p.Quality = 1.0;
    if (p.RawLat != 0 && p.RawLon != 0) Track->Add(std::move(p));
}

void TImportGPSU::ReadTrackPoint(std::string_view line, char decimalSeparator) {
    TGPSPos p;
    // Copy counts from 1: "T" is column 1, and the hemisphere letters at 3 and 14 stand just
    // before their numbers.
    p.RawLat = p.Lat = FieldToFloat(Copy(line, 4, 9), decimalSeparator);
    p.RawLon = p.Lon = FieldToFloat(Copy(line, 15, 10), decimalSeparator);
    if (Copy(line, 14, 1) == "W") {
        p.RawLon = -p.RawLon;
        p.Lon = -p.Lon;
    }
    if (Copy(line, 3, 1) == "S") {
        p.RawLat = -p.RawLat;
        p.Lat = -p.Lat;
    }
    p.Height = FieldToFloat(Copy(line, 26, 8), decimalSeparator);
    p.Date = FieldToDate(Copy(line, 35, 10));
    p.Time = FieldToTime(Copy(line, 46, 8));
    // Metres per second to km/h: 10 gives 36.
    p.Speed = FieldToFloat(Copy(line, 75, 6), decimalSeparator) * 3600 / 1000;
    p.Quality = 1.0;
    p.SatsInUse = 0;
    p.SatsInView = 0;
    p.HDOP = 0;
    p.GeoidSep = 0;
    if (p.RawLat != 0 && p.RawLon != 0) Track->Add(std::move(p));
}

}  // namespace velomar
