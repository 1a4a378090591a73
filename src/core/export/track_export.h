#pragma once
// Exporting the track to a file for other programs: GPX, CSV or KML, chosen by
// the file name's extension, written in one step so that a failure leaves any
// file that was there as it was.

#include <string>

#include "export/kml_writer.h"
#include "export/text_out.h"

namespace velomar {

enum class TExportFormat { Gpx, Csv, Kml };

// ".gpx", ".csv" or ".kml" (case ignored); GPX for any other name.
TExportFormat ExportFormatOf(const std::string& fileName);

// The whole file of one format. CSV writes the position table of every
// position; GPX and KML the positions the views show.
void WriteTrackExport(TExportFormat format, const TKmlExport& what, TTextOut& out);

// What an export does with a target that is a character device or a FIFO.
enum class TDeviceTargets {
    Refused,          // "keine gewöhnliche Datei"
    WrittenStraight,  // written into as it is (a terminal, /dev/null, a pipe)
};

// Writes FileName (bytes of the file system). Throws EInOutError with the text
// 'Datei "NAME" kann nicht erstellt werden.' and on a second line why, one
// sentence (WriteFailureReason), NAME being ShownName (Windows-1252).
void SaveTrackExport(TExportFormat format, const TKmlExport& what, const std::string& fileName,
                     const std::string& shownName, TDeviceTargets devices = TDeviceTargets::Refused);

// The track's name in an exported file: the log's file name without folder and extension.
std::string TrackNameOf(const std::string& logFileName);

// True when both names lead to the same existing file (an export must not
// replace the log it was read from).
bool IsSameFile(const std::string& a, const std::string& b);

// The message for an export that would replace its own log (Windows-1252).
inline constexpr std::string_view ExportOverLogMessage =
    "Der Export w\xFCrde das geladene Logfile \xFC" "berschreiben. Bitte einen anderen Dateinamen w\xE4hlen";

}  // namespace velomar
