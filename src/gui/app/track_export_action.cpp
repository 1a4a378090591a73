/*
 * Writes the loaded log's first track to a file the user picks and returns that file's name with
 * the number of positions exported. ExportTrack turns back before writing if there is no log or no
 * position, if the dialog is cancelled, or if the log itself is the target. It then gathers the
 * track, settings, line colour and, for KML, the map picture's bounds from OverlayOf, and hands
 * them to SaveTrackExport.
 */
#include "app/track_export_action.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

#include "export/gpx_writer.h"
#include "export/track_export.h"
#include "map/map_window.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// Where the map shows its picture: the outer edges of its pixels, in degrees.
TGroundOverlay OverlayOf(const TfrmMap& map, const QString& exportFile) {
    const QImage& picture = map.MapPicture();
    // Whole numbers are pixel centres here, so the edges lie half a pixel further out: a picture
    // 800 pixels wide reaches from -0.5 to 799.5.
    const TPointD topLeft = map.PixelToGeo(-0.5, -0.5);
    const TPointD bottomRight = map.PixelToGeo(picture.width() - 0.5, picture.height() - 0.5);
    TGroundOverlay overlay;
    overlay.West = topLeft.X;
    overlay.North = topLeft.Y;
    overlay.East = bottomRight.X;
    overlay.South = bottomRight.Y;
    // Relative to the KML file, so that both can move together; an address, so blanks and umlauts are escaped.
    const QString relative = QDir(QFileInfo(exportFile).absolutePath())
                                 .relativeFilePath(QFileInfo(map.PictureFileName).absoluteFilePath());
    // The slash is exempt from escaping, or folders would be joined by %2F: "Karten/Bild 1.png"
    // becomes "Karten/Bild%201.png".
    overlay.Href = QUrl::toPercentEncoding(relative, "/").toStdString();
    overlay.Name = QFileInfo(map.PictureFileName).fileName().toStdString();
    return overlay;
}

}  // namespace

TFileDialogOptions TrackExportDialogOptions(const QString& logFileName) {
    TFileDialogOptions options;
    options.Title = QStringLiteral("Track exportieren");
    options.Filter = QStringLiteral("GPX-Datei (*.gpx);;CSV-Datei (*.csv);;KML-Datei (*.kml)");
    options.DefaultSuffix = QStringLiteral("gpx");
    const QFileInfo log(logFileName);
    options.InitialDir = log.absolutePath();
    // Only the part after the last dot is replaced: "tour.2.log" suggests "tour.2.gpx".
    options.FileName = log.completeBaseName() + QStringLiteral(".gpx");
    return options;
}

std::optional<TSavedFile> ExportTrack(QWidget* parent, const TVelomarList& tracks, const TTrackSettings& settings,
                 const QString& logFileName, const TfrmMap* map, TColor32 lineColour) {
    const TGPSPosList* track = tracks.Get(0);
    if (logFileName.isEmpty() || track == nullptr || track->Count() == 0) {
        MessageDlg(parent,
                   QStringLiteral("Bitte erst ein Logfile laden.\nExportiert wird der Track des geladenen Logfiles."),
                   TMsgKind::Warning, mbOK);
        return std::nullopt;
    }
    QString fileName;
    if (!Dialogs().SaveFile(parent, TrackExportDialogOptions(logFileName), fileName)) return std::nullopt;
    const std::string target = FileNameBytes(fileName);
    // Must come before SaveTrackExport, which would otherwise replace the log with its own export.
    if (IsSameFile(target, FileNameBytes(logFileName))) throw EInOutError(std::string(ExportOverLogMessage), EEXIST);

    TKmlExport what;
    what.Track.Track = track;
    what.Track.Name = QFileInfo(logFileName).completeBaseName().toStdString();
    what.Track.Settings = settings;
    // Sets the alpha byte whatever the caller passed: 0x00FF0000 becomes 0xFFFF0000.
    what.LineColour = lineColour | 0xFF000000u;
    const TExportFormat format = ExportFormatOf(target);
    // The null test has to stand first, since the later tests and OverlayOf use the map.
    if (format == TExportFormat::Kml && map != nullptr && map->HasPicture() && map->PictureCalibrated &&
        !map->MapPicture().isNull())
        what.Overlay = OverlayOf(*map, fileName);
    SaveTrackExport(format, what, target, CoreText(QDir::toNativeSeparators(fileName)));
    // The CSV holds every position, GPX and KML those the views show.
    int written = track->Count();
    if (format != TExportFormat::Csv) {
        written = 0;
        // Of 600 positions with two refused by ExportsPosition, GPX and KML report 598 and CSV
        // reports 600.
        for (int i = 0; i < track->Count(); ++i) written += ExportsPosition(*track->Get(i), settings.UseInvalid) ? 1 : 0;
    }
    const QString count = UiText(FormatNumber(written, 0, FormatSettings()));
    return TSavedFile{fileName, count + (written == 1 ? QStringLiteral(" Position") : QStringLiteral(" Positionen"))};
}

}  // namespace velomar
