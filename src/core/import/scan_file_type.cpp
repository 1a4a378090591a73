/*
 * Tells a log's format from cheap looks at its beginning, tried in a fixed order until one
 * matches. The binary look runs once and its graded answer counts twice: strong evidence goes
 * ahead of the text formats, weak evidence only after they have all declined.
 */
#include "import/scan_file_type.h"

#include <algorithm>

#include "import/import_nmea.h"
#include "import/string_op.h"
#include "import/ubx_stream.h"
#include "track/gnss_system.h"

namespace velomar {

bool IsNMEA(const TLogLines& lines, const TImportOptions& options) {
    // A log of 500 lines gives 100, so 101 lines are looked at; an empty one gives -1 and the loop
    // does not run.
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

int IsUBX(const TLogLines& lines) {
    const TUbxHead head = ScanUbxHead(lines.RawBytes());
    if (head.Frames < 2) return 0;
    return head.Navigation ? 2 : 1;
}

TLogFormat ScanFileType(const TLogLines& lines, const TImportOptions& options) {
    const int ubx = options.ModernLogs ? IsUBX(lines) : 0;
    if (ubx == 2) return TLogFormat::UBX;
    if (IsNMEA(lines, options)) return TLogFormat::NMEA;
    if (IsGPSU(lines)) return TLogFormat::GPSU;
    if (IsPocketGPS(lines)) return TLogFormat::PocketGPS;
    // Placed last so that an NMEA log with some other UBX frames among its sentences is still read
    // as NMEA.
    if (ubx == 1) return TLogFormat::UBX;
    return TLogFormat::Unknown;
}

}  // namespace velomar
