/*
 * Turns a PocketGPS table into positions, one line at a time. Import hands the base class's
 * ReadLines a callback that passes each line without the word TIME to ReadRecord, which splits it
 * and adds at most one position through Track. A record's fields are read by their fixed place.
 */
#include "import/import_pocketgps.h"

#include "import/number_fields.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {

double PocketGPSCoordinate(std::string_view text, char decimalSeparator) {
    std::int32_t degrees = StrToInt(Copy(text, 2, 3));
    double minutes = FieldToFloat(Copy(text, 6, 7), decimalSeparator);
    return degrees + minutes / 60;
}

bool TImportPocketGPS::Import(TLogLines& lines, TGPSPosList& track) {
    // ReadRecord adds through this pointer, so it must be set before the loop starts.
    Track = &track;
    const char separator = FormatSettings().DecimalSeparator;
    ReadLines(lines, track, "Werte Logfile aus (PocketGPS)...", "Fehler beim lesen PocketGPS-Datei:", [&](std::string_view line) {
        // Skips the header line, and any other line that holds the word.
        if (line.find("TIME") == std::string_view::npos) ReadRecord(line, separator);
    });
    return true;
}

void TImportPocketGPS::ReadRecord(std::string_view line, char decimalSeparator) {
    // Lines that don't split into exactly 12 fields are passed over without an error.
    if (StringOp.Split(line, "", ";", fields_) != 12) return;
    TGPSPos p;
    p.Time = FieldToTime(fields_[0]);
    p.Date = FieldToDate(fields_[1]);
    p.RawLat = PocketGPSCoordinate(fields_[2], decimalSeparator);
    p.RawLon = PocketGPSCoordinate(fields_[3], decimalSeparator);
    // The coordinate comes back unsigned, so S or W negates it here.
    if (Copy(fields_[2], 1, 1) == "S" || Copy(fields_[2], 1, 1) == "W") p.RawLat = -p.RawLat;
    if (Copy(fields_[3], 1, 1) == "S" || Copy(fields_[3], 1, 1) == "W") p.RawLon = -p.RawLon;
    p.Lat = p.RawLat;
    p.Lon = p.RawLon;
    p.Speed = FieldToFloat(Copy(fields_[4], 1, 6), decimalSeparator);
    p.Height = FieldToFloat(Copy(fields_[5], 1, 7), decimalSeparator);
    p.SatsInUse = FieldToInt(fields_[7]);
    p.SatsInView = FieldToInt(fields_[8]);
    p.HDOP = FieldToFloat(fields_[9], decimalSeparator);
    p.Quality = 1.0;
    p.GeoidSep = 0;
    // A zero in either coordinate drops the record, and NotePositions then notes no line for it.
    if (p.RawLat != 0 && p.RawLon != 0) Track->Add(std::move(p));
}

}  // namespace velomar
