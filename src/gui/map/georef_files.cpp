/*
 * Finds a calibration beside a map picture and converts it to a north-up one for the given
 * surface. ReadForeignCalibration fills one result as it goes: the first existing world file or
 * ".map" file decides the answer, even when it proves unreadable or unusable, whereas KML files
 * are tried in turn until one has an overlay naming the picture. FileName has to be set before the
 * readers run, because their messages quote it. World files and KML boxes become an affine and
 * pass through TakeAffine; a ".map" file has its points fitted directly, and an affine then serves
 * to measure how far the map is turned.
 */
#include "map/georef_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "map/kml_overlay.h"
#include "map/ozi_map_file.h"
#include "map/world_file.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// Calibration files are small; anything larger is not one.
constexpr qint64 kMaxCalibrationBytes = qint64{16} << 20;
// KML files looked at in the picture's folder, besides the one of its own name.
constexpr int kMaxKmlFiles = 100;
// A world file or a KML box is exact: a turn that moves no corner by half a pixel is none.
constexpr double kExactTolerancePx = 0.5;

// Reads a calibration file into Bytes; answers why it cannot be read, or
// nothing when it was. Only a regular file is read: a FIFO in a calibration's
// place would keep the map waiting.
QString ReadSmallFile(const QString& name, QByteArray& bytes) {
    try {
        const TRegularFile file(FileNameBytes(name));
        // The size is checked before anything is read. The limit is 16 << 20 = 16777216 bytes, and
        // a file of exactly that size is still accepted; one of 20971520 bytes is refused and
        // reported as "20,0" MB.
        if (file.Size() > static_cast<std::size_t>(kMaxCalibrationBytes)) {
            return QStringLiteral("Mit %1 MB ist sie zu gro\u00df f\u00fcr eine Kalibrierdatei (h\u00f6chstens %2 MB).")
                .arg(QLocale(QLocale::German).toString(static_cast<double>(file.Size()) / (1 << 20), 'f', 1))
                .arg(kMaxCalibrationBytes >> 20);
        }
        const std::string read = file.ReadAll(static_cast<std::size_t>(kMaxCalibrationBytes));
        bytes = QByteArray(read.data(), static_cast<qsizetype>(read.size()));
        // Empty text is the sign of success, so an empty file counts as read and is left to the
        // parser to judge.
        return {};
    } catch (const EInOutError& e) {
        // An EInOutError from opening or reading ends here as text, so the callers handle it like
        // the size refusal.
        return UiText(WithFullStop(e.Message()));
    }
}

// Something other than a regular file under the right name counts as absent, so the search goes on
// past it.
bool IsFile(const QString& name) { return FileKindOf(FileNameBytes(name)) == TFileKind::Regular; }

// File, or the same name with its extension in capitals (KARTE.JGW beside KARTE.JPG); empty when neither is there.
QString ExistingFile(const QString& file) {
    if (IsFile(file)) return file;
    // "KARTE.jgw" has its dot at 5, giving "KARTE." plus "JGW". A name without a dot gives -1 and
    // would be turned to capitals as a whole, which the test on dot below rejects.
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString upper = file.left(dot + 1) + file.mid(dot + 1).toUpper();
    if (dot > 0 && upper != file && IsFile(upper)) return upper;
    return {};
}

QString Shown(const QString& file) { return QDir::toNativeSeparators(file); }

QString RotatedMessage(const QString& file, double deviationPx) {
    // The deviation is rounded up so that "bis zu" stays true: 2.3 pixels are reported as 3.
    return QStringLiteral("Die Kalibrierung in %1 dreht oder schert die Karte. Velomar zeigt Karten nur "
                          "genordet und ohne Drehung.\nVerwendet wird die n\u00e4chstliegende genordete "
                          "Kalibrierung; sie weicht an den Bildecken bis zu %2 Pixel ab.")
        .arg(Shown(file))
        .arg(static_cast<int>(std::ceil(deviationPx)));
}

// To be called for a real problem: TFitProblem::None would fall into the default branch and yield
// a refusal as well.
QString ProblemMessage(const QString& file, TFitProblem problem) {
    QString reason;
    switch (problem) {
    case TFitProblem::Mirrored:
        reason = QStringLiteral("Sie spiegelt die Karte (Osten links oder Norden unten).");
        break;
    case TFitProblem::ZeroScale:
        reason = QStringLiteral("Ihre Pixelgr\u00f6\u00dfe ist 0: Ein Pixel der Karte umfasst keine L\u00e4nge "
                                "oder keine Breite.");
        break;
    case TFitProblem::OutOfRange:
        reason = QStringLiteral("Ihr Ma\u00dfstab liegt au\u00dferhalb dessen, was eine Kalibrierung fassen kann "
                                "(1E-9 bis 1E9 Pixel je Grad).");
        break;
    // Also reached on purpose: ReadKml passes Unusable when an overlay's box gives no affine.
    default:
        reason = QStringLiteral("Sie ergibt keinen brauchbaren Ma\u00dfstab.");
        break;
    }
    return QStringLiteral("Die Kalibrierung in %1 kann nicht verwendet werden: ").arg(Shown(file)) + reason;
}

// Shared end of the world file and KML paths. A message alone does not mean failure: a turned map
// is Usable and still carries one, so callers have to look at Usable.
void TakeAffine(TForeignCalibration& result, const TAffine& affine, QSize size, int surfaceHeight,
                double tolerancePx) {
    const TAffineCalibration c =
        CalibrationFromAffine(affine, size.width(), size.height(), surfaceHeight, tolerancePx);
    if (c.Problem != TFitProblem::None) {
        result.Message = ProblemMessage(result.FileName, c.Problem);
        return;
    }
    result.Usable = true;
    result.Calibration = c.Calibration;
    if (c.Rotated) result.Message = RotatedMessage(result.FileName, c.DeviationPx);
}

void ReadWorld(TForeignCalibration& result, QSize size, int surfaceHeight) {
    QByteArray bytes;
    if (const QString why = ReadSmallFile(result.FileName, bytes); !why.isEmpty()) {
        result.Message = QStringLiteral("Die World-Datei %1 kann nicht gelesen werden: ").arg(Shown(result.FileName)) + why;
        return;
    }
    TAffine affine;
    // The two problem cases return from the function, so affine is used below only after a
    // successful parse.
    switch (ParseWorldFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), size.width(),
                           size.height(), affine)) {
        case TWorldFileProblem::NotSixNumbers:
            result.Message = QStringLiteral("Die World-Datei %1 kann nicht verwendet werden: Sie enth\u00e4lt "
                                            "keine sechs Zahlen.")
                                 .arg(Shown(result.FileName));
            return;
        case TWorldFileProblem::NotDegrees:
            result.Message = QStringLiteral("Die World-Datei %1 kann nicht verwendet werden: Ihre Koordinaten "
                                            "sind keine geographischen L\u00e4ngen und Breiten in Grad (WGS 84).")
                                 .arg(Shown(result.FileName));
            return;
        case TWorldFileProblem::None: break;
    }
    TakeAffine(result, affine, size, surfaceHeight, kExactTolerancePx);
}

void ReadOzi(TForeignCalibration& result, QSize size, int surfaceHeight) {
    QByteArray bytes;
    if (const QString why = ReadSmallFile(result.FileName, bytes); !why.isEmpty()) {
        result.Message = QStringLiteral("Die Datei %1 kann nicht gelesen werden: ").arg(Shown(result.FileName)) + why;
        return;
    }
    const TOziMap map = ParseOziMap(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const QString prefix = QStringLiteral("Die OziExplorer-Karte %1 kann nicht verwendet werden: ").arg(Shown(result.FileName));
    switch (map.Problem) {
        case TOziProblem::NotAMapFile:
            result.Message = prefix + QStringLiteral("Sie ist keine Kartendatei von OziExplorer.");
            return;
        case TOziProblem::NotWgs84:
            // The arg call binds to the literal before the texts are joined, so a "%1" inside the
            // file name in prefix is not replaced by the datum.
            result.Message = prefix + QStringLiteral("Ihr Kartendatum ist \u201E%1\u201C, nicht WGS 84.")
                                          .arg(UiText(map.Datum));
            return;
        case TOziProblem::TooFewPoints:
            result.Message = prefix + QStringLiteral("Sie enth\u00e4lt weniger als zwei Kalibrierpunkte mit "
                                                     "L\u00e4nge und Breite.");
            return;
        case TOziProblem::None: break;
    }
    // The north-up calibration comes straight from the points and not by way of TakeAffine, since
    // hand-clicked points need the wider tolerance applied below.
    const TReferenceFit fit = FitReferencePoints(map.Points, surfaceHeight);
    if (!fit.Ok()) {
        // The parser has already refused files with fewer than two points, so TooFewPoints here
        // means that the points lack spread in one direction.
        result.Message = fit.Problem == TFitProblem::TooFewPoints
                             ? prefix + QStringLiteral("Ihre Kalibrierpunkte liegen alle in einer Zeile oder Spalte.")
                             : ProblemMessage(result.FileName, fit.Problem);
        return;
    }
    // Set before the turn is measured: a turned map stays usable and gets a message in addition.
    result.Usable = true;
    result.Calibration = fit.Calibration;
    // With three points or more the file may describe a turned map.
    TAffine affine;
    // When no affine can be fitted, the turn is unknown and the calibration stands without a
    // message.
    if (FitAffine(map.Points, affine)) {
        const double deviation = DeviationPx(affine, fit.Calibration, size.width(), size.height(), surfaceHeight);
        if (deviation > MeasuredTolerancePx(size)) result.Message = RotatedMessage(result.FileName, deviation);
    }
}

// The KML files to look at: the one of the picture's name first, then the others in its folder.
QStringList KmlCandidates(const QString& pictureName) {
    const QFileInfo picture(pictureName);
    // completeBaseName drops just the last extension: "karte.v2.jpg" leads to "karte.v2.kml".
    const QString own = picture.dir().filePath(picture.completeBaseName() + QStringLiteral(".kml"));
    QStringList files;
    if (IsFile(own)) files << own;
    const QStringList others =
        picture.dir().entryList({QStringLiteral("*.kml"), QStringLiteral("*.KML")}, QDir::Files, QDir::Name);
    for (const QString& name : others) {
        // Stops at 101 names, which is the picture's own file plus 100 others. This bounds the
        // work, since ReadKml may read each candidate whole.
        if (files.size() > kMaxKmlFiles) break;
        const QString file = picture.dir().filePath(name);
        // The folder listing contains the file of the picture's own name again; this keeps it from
        // being read twice.
        if (!files.contains(file)) files << file;
    }
    return files;
}

// Answers true as soon as an overlay names the picture, whether or not its box is usable. On false
// the result is left untouched.
bool ReadKml(TForeignCalibration& result, const QString& pictureName, QSize size, int surfaceHeight) {
    // An overlay names the picture by its file name, case ignored (also beyond ASCII).
    const QString wanted = QFileInfo(pictureName).fileName();
    const TPictureNameTest isPicture = [&wanted](std::string_view name) {
        const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return text.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    for (const QString& file : KmlCandidates(pictureName)) {
        QByteArray bytes;
        // Unlike an unreadable world file, an unreadable KML file is passed over silently: nothing
        // yet ties it to this picture.
        if (!ReadSmallFile(file, bytes).isEmpty()) continue;
        TKmlOverlay overlay;
        if (FindGroundOverlay(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), isPicture,
                              overlay) != TKmlProblem::None) {
            continue;
        }
        // Set only once an overlay matches, so that a fruitless search leaves FileName empty, the
        // sign for "none found".
        result.FileName = file;
        TAffine affine;
        if (!OverlayAffine(overlay, size.width(), size.height(), affine)) {
            result.Message = ProblemMessage(file, TFitProblem::Unusable);
            return true;
        }
        TakeAffine(result, affine, size, surfaceHeight, kExactTolerancePx);
        return true;
    }
    return false;
}

}  // namespace

// The longer side counts, with 400 pixels as the turning point: 4000 x 3000 allows 20 pixels,
// while 300 x 200 would give 1.5 and is raised to 2.
double MeasuredTolerancePx(QSize pictureSize) {
    // About half a degree of turn across the picture, and never less than two pixels.
    return std::max(2.0, 0.005 * std::max(pictureSize.width(), pictureSize.height()));
}

TForeignCalibration ReadForeignCalibration(const QString& pictureName, QSize pictureSize, int surfaceHeight) {
    TForeignCalibration result;
    // A size with a zero or negative side gives the same answer as no file found, and nothing on
    // disk is looked at.
    if (pictureSize.isEmpty()) return result;
    const std::string name = FileNameBytes(pictureName);
    for (const std::string& candidate : WorldFileCandidates(name)) {
        const QString file = ExistingFile(FileNameFromBytes(candidate));
        if (file.isEmpty()) continue;
        result.FileName = file;
        ReadWorld(result, pictureSize, surfaceHeight);
        return result;
    }
    const QFileInfo picture(pictureName);
    // Through ExistingFile a "KARTE.MAP" is found as well when "KARTE.map" is missing.
    const QString map = ExistingFile(picture.dir().filePath(picture.completeBaseName() + QStringLiteral(".map")));
    if (!map.isEmpty()) {
        result.FileName = map;
        ReadOzi(result, pictureSize, surfaceHeight);
        return result;
    }
    // The return value can be dropped, because an empty FileName already tells that no overlay was
    // found.
    ReadKml(result, pictureName, pictureSize, surfaceHeight);
    return result;
}

}  // namespace velomar
