/*
 * Picks a format from the file name, produces the file's text and brings it to disk, turning an
 * error code into an exception with a readable message. The text is produced inside a callback
 * that gets an open descriptor, so the same code serves both a replaced file and a device written
 * straight. Saving does not compare the target with the log; IsSameFile lets a caller do that
 * first.
 */
#include "export/track_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "export/position_table.h"
#include "platform/errors.h"
#include "platform/replace_file.h"

namespace velomar {

namespace {

constexpr std::string_view kCannotCreate = "Datei \"%s\" kann nicht erstellt werden.";

bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
    // Without this test a name shorter than the suffix would start the comparison before its first
    // character.
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

TExportFormat ExportFormatOf(const std::string& fileName) {
    // Only the end of the name counts: "ride.CSV" gives CSV, "ride.csv.bak" gives GPX.
    if (EndsWithNoCase(fileName, ".csv")) return TExportFormat::Csv;
    if (EndsWithNoCase(fileName, ".kml")) return TExportFormat::Kml;
    return TExportFormat::Gpx;
}

void WriteTrackExport(TExportFormat format, const TKmlExport& what, TTextOut& out) {
    switch (format) {
        case TExportFormat::Gpx: WriteGpx(what.Track, out); break;
        case TExportFormat::Kml: WriteKml(what, out); break;
        case TExportFormat::Csv:
            if (what.Track.Track != nullptr) {
                WritePositionTable(*what.Track.Track, out, ',');
            } else {
                // Without a track the file still gets the header line, from a list with no
                // positions.
                TGPSPosList empty;
                WritePositionTable(empty, out, ',');
            }
            break;
    }
}

void SaveTrackExport(TExportFormat format, const TKmlExport& what, const std::string& fileName,
                     const std::string& shownName, TDeviceTargets devices) {
    const auto write = [&](int fd) {
        TTextOut out([fd](const char* data, std::size_t size) { return WriteAllBytes(fd, data, size); });
        WriteTrackExport(format, what, out);
        // Sends the last partial block while the descriptor is still at hand, and reports a
        // failure of any block before it as well.
        return out.Flush();
    };
    // The kind of target is looked up only if the caller allows devices; otherwise everything goes
    // to ReplaceFile.
    const int err = devices == TDeviceTargets::WrittenStraight && IsDeviceOrPipe(fileName)
                        ? WriteStraight(fileName, write)
                        : ReplaceFile(fileName, write);
    if (err == 0) return;
    std::string message = FormatMessage(kCannotCreate, shownName);
    message += '\r';
    message += WriteFailureReason(err, fileName);
    throw EInOutError(message, err);
}

std::string TrackNameOf(const std::string& logFileName) {
    const std::size_t slash = logFileName.find_last_of('/');
    std::string name = logFileName.substr(slash == std::string::npos ? 0 : slash + 1);
    // The folder is already cut off, so a dot in it does no harm. "/logs/ride.2019.nmea" gives
    // "ride.2019"; ".nmea" keeps its name, because its only dot is at position 0.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    // An inode number is unique only within its device, so both must match. Links to one file
    // count as the same; a name that stat cannot reach makes the answer false.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace velomar
