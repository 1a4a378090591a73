/*
 * Turns the "T " lines of a GPSU log into track points, cutting each value from fixed columns;
 * other lines are skipped. Import sets Track before reading, as ReadTrackPoint adds to it.
 */
#include "import/import_gpsu.h"

#include "import/number_fields.h"
#include "import/string_op.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {

bool TImportGPSU::Import(TLogLines& lines, TGPSPosList& track) {
    Track = &track;
    const char separator = FormatSettings().DecimalSeparator;
    ReadLines(lines, "Werte Logfile aus (GPSU)...", "Fehler beim lesen GPSU-Datei:", [&](std::string_view line) {
        if (StartsWith(line, "T ")) ReadTrackPoint(line, separator);
    });
    return true;
}

void TImportGPSU::ReadTrackPoint(std::string_view line, char decimalSeparator) {
    TGPSPos p;
    p.RawLat = p.Lat = FieldToFloat(Copy(line, 4, 9), decimalSeparator);
    p.RawLon = p.Lon = FieldToFloat(Copy(line, 15, 10), decimalSeparator);
    // The columns hold unsigned values; W and S make them negative, and any other letter leaves
    // them positive.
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
    // From metres per second to kilometres per hour: 10 becomes 36.
    p.Speed = FieldToFloat(Copy(line, 75, 6), decimalSeparator) * 3600 / 1000;
    p.Quality = 1.0;
    p.SatsInUse = 0;
    p.SatsInView = 0;
    p.HDOP = 0;
    p.GeoidSep = 0;
    // Both coordinates must differ from 0 for the point to be added.
    if (p.RawLat != 0 && p.RawLon != 0) Track->Add(std::move(p));
}

}  // namespace velomar
