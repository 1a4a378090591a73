#include "import/load_log.h"

#include <new>

#include "import/importer.h"
#include "import/scan_file_type.h"
#include "import/text_encoding.h"
#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/errors.h"

namespace velomar {
namespace {

TLoadResult Failure(std::string message, int line) {
    TLoadResult r;
    r.Message = std::move(message);
    r.FailedLine = line;
    return r;
}

}  // namespace

THeightReading HeightReadingOf(TLogFormat format, const TImportOptions& options) {
    if (!options.ModernLogs) return THeightReading::Original;
    // UBX heights without a separation are above the ellipsoid, as NMEA's may be.
    return format == TLogFormat::NMEA || format == TLogFormat::UBX ? THeightReading::Nmea : THeightReading::AsLogged;
}

std::string StatusLinesText(int lineCount, int positionCount) {
    return "Logfile: " + IntToStr(lineCount) + " Zeilen" + "  Positionen: " + IntToStr(positionCount);
}

std::string StatusDistanceText(double distanceKm, double durationDays, const TFormatSettings& fs) {
    return "Strecke: " + FormatNumber(distanceKm, 2, fs) + " km" + " / Zeit: " + FormatDuration(durationDays);
}

std::string FailureBoxText(const TLoadResult& result) {
    // A failure that did not come from a line has no number to show.
    if (result.FailedLine <= 0) return result.Message;
    return result.Message + '\r' + IntToStr(result.FailedLine);
}

TLoadResult ImportLogLines(TLogLines& lines, TGPSPosList& track, IProgress& progress,
                           const TImportOptions& options, ILoadWatch* watch, const TTrackSettings& settings) {
    std::unique_ptr<TImporter> importer;
    try {
        // A binary log may have fewer line ends than a text one has lines.
        const TLogFormat format = lines.Count() >= 3 ? ScanFileType(lines, options)
                                  : options.ModernLogs && IsUBX(lines) > 0 ? TLogFormat::UBX
                                                                           : TLogFormat::Unknown;
        if (watch != nullptr) watch->LinesRead(lines, format);
        if (lines.Count() < 3 && format != TLogFormat::UBX) {
            return Failure("Logfile laden: Ung\xFCltiges Logfile. Bitte eine Datei im Textformat w\xE4hlen.", 0);
        }
        importer = CreateImporter(format, options);
        if (!importer) {
            // Today's reading says what the file seems to be.
            if (!options.ModernLogs) return Failure("Logfile laden: Dateiformat konnte nicht ermittelt werden.", 0);
            return Failure("Logfile laden: Kein bekanntes Logformat (" + std::string(SeemingFileKind(lines.RawBytes())) +
                               ").",
                           0);
        }
        track.SetHeightReading(HeightReadingOf(format, options));
        importer->Progress = &progress;
        if (watch != nullptr) importer->PositionLines = watch->PositionLines();
        importer->Import(lines, track);
        importer.reset();
        if (track.Count() <= 0) return Failure("Es wurden keine verwertbaren Daten gefunden.", 0);
        TLoadResult r;
        r.Ok = true;
        r.StatusLines = StatusLinesText(lines.Count(), track.Count());
        // Each position's distance runs on from the one before as it is added
        // (and again when the last one is corrected): the last position's is
        // the very sum TotalDistance would add up again.
        const double distance = track.Get(track.Count() - 1)->DistTotal;
        r.StatusDistance = StatusDistanceText(distance, track.Duration(settings), FormatSettings());
        return r;
    } catch (const std::bad_alloc&) {
        return Failure("Zu wenig Arbeitsspeicher", importer ? importer->LineNumber() : 0);
    } catch (const std::exception& e) {
        return Failure(ExceptionText(e), importer ? importer->LineNumber() : 0);
    }
}

TGPSPosList& ClearForLoad(TLogLines& lines, TVelomarList& tracks) {
    TGPSPosList* track = tracks.Count() > 0 ? tracks.Get(0) : tracks.AddTrack();
    track->Clear();
    lines.Clear();
    return *track;
}

TLoadResult ReadAndImportLogFile(const std::string& fileName, TLogLines& lines, TGPSPosList& track,
                                 IProgress& progress, const TImportOptions& options, ILoadWatch* watch,
                                 const TTrackSettings& settings) {
    lines.LoadFromFile(fileName, !options.ModernLogs);
    // Text saved as UTF-16 (with its byte-order mark) is read as its characters.
    if (options.ModernLogs && HasUtf16Mark(lines.RawBytes())) lines.LoadFromBytes(DecodeUtf16(lines.RawBytes()), false);
    TLoadResult result = ImportLogLines(lines, track, progress, options, watch, settings);
    if (lines.LostBytes()) {
        // Cut short under the import: what it read of the lost bytes were zeros.
        track.Clear();
        lines.Clear();
        RaiseLostBytes(fileName);
    }
    return result;
}

TLoadResult LoadLogFile(const std::string& fileName, TLogLines& lines, TVelomarList& tracks, IProgress& progress,
                        const TImportOptions& options, ILoadWatch* watch, const TTrackSettings& settings) {
    TGPSPosList& track = ClearForLoad(lines, tracks);
    progress.SetStatus("Lese Logfile...", 0, 0, 0);
    return ReadAndImportLogFile(fileName, lines, track, progress, options, watch, settings);
}

}  // namespace velomar
