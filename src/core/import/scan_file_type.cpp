#include "import/scan_file_type.h"

#include <algorithm>

#include "import/import_nmea.h"
#include "import/string_op.h"

namespace velomar {

bool IsNMEA(const TLogLines& lines, const TImportOptions& options) {
    const int last = std::min(lines.Count() - 1, 100);
    for (int i = 0; i <= last; ++i) {
        if (options.ModernLogs) {
            // A position sentence of any talker, also after a logging tool's prefix.
            const std::string_view sentence = NmeaSentenceOf(lines[i]);
            if (FixSentenceOf(sentence) != TFixSentence::None && IsNmeaTalker(sentence.substr(1, 2))) return true;
        } else if (StartsWith(lines[i], "$GPGGA")) {
            return true;
        }
    }
    return false;
}

bool IsGPSU(const TLogLines& lines) { return lines.Count() > 1 && StartsWith(lines[1], "I  GPSU"); }

bool IsPocketGPS(const TLogLines& lines) {
    return lines.Count() > 0 &&
           lines[0] == "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS";
}

TLogFormat ScanFileType(const TLogLines& lines, const TImportOptions& options) {
    if (IsNMEA(lines, options)) return TLogFormat::NMEA;
    if (IsGPSU(lines)) return TLogFormat::GPSU;
    if (IsPocketGPS(lines)) return TLogFormat::PocketGPS;
    return TLogFormat::Unknown;
}

}  // namespace velomar
