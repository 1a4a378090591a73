/*
 * Takes over a calibration that another program left beside a picture, and writes the map's own
 * calibration there as a world file. TakeForeignCalibration hands out a result only when it is
 * usable. WriteWorldFileBeside first lets HoldsTurnedPicture judge the file already there, because
 * replacing a turned one loses its rotation or shear, and asks the user in that case. Neither
 * keeps state between calls.
 */
#include "map/map_georef.h"

#include <QDir>

#include <cerrno>

#include "map/georef_files.h"
#include "map/world_file.h"
#include "platform/dialog_service.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "platform/ui_text.h"

namespace velomar {

bool TakeForeignCalibration(QWidget* parent, const QString& picture, QSize pictureSize, int surfaceHeight, bool tell,
                            TMapCalibration& calibration) {
    const TForeignCalibration found = ReadForeignCalibration(picture, pictureSize, surfaceHeight);
    // A message can come with a usable result too, so it is shown before Usable decides the
    // answer.
    if (tell && !found.Message.isEmpty()) {
        MessageDlg(parent, found.Message, found.Usable ? TMsgKind::Information : TMsgKind::Warning, mbOK);
    }
    // Leaves Calibration as the caller passed it.
    if (!found.Usable) return false;
    calibration = found.Calibration;
    return true;
}

namespace {

// True when the world file there places the picture turned or sheared.
bool HoldsTurnedPicture(const std::string& file, QSize pictureSize) {
    std::string bytes;
    try {
        bytes = TRegularFile(file).ReadAll(std::size_t{1} << 20);
    } catch (const EInOutError&) {
        // A file that cannot be read counts as not turned, like one that cannot be parsed below,
        // so the caller writes without a question.
        return false;
    }
    TAffine affine;
    if (ParseWorldFile(bytes, pictureSize.width(), pictureSize.height(), affine) != TWorldFileProblem::None)
        return false;
    if (affine.B == 0 && affine.D == 0) return false;
    const TAffineCalibration nearest =
        CalibrationFromAffine(affine, pictureSize.width(), pictureSize.height(), pictureSize.height(), 0.5);
    // A placement that cannot be fitted counts as turned too, so the user is asked about it.
    return nearest.Problem != TFitProblem::None || nearest.Rotated;
}

}  // namespace

void WriteWorldFileBeside(QWidget* parent, const QString& picture, QSize pictureSize, int surfaceHeight,
                          const TMapCalibration& calibration) {
    const std::string target = WorldFileNameFor(FileNameBytes(picture));
    const QString shown = QDir::toNativeSeparators(FileNameFromBytes(target));
    if (HoldsTurnedPicture(target, pictureSize)) {
        const TModalResult answer = MessageDlg(
            parent,
            QStringLiteral("Die World-Datei %1 legt die Karte gedreht oder geschert ab.\nSoll sie durch die "
                           "genordete Kalibrierung ersetzt werden?")
                .arg(shown),
            TMsgKind::Question, mbYes | mbNo);
        if (answer != TModalResult::Yes) return;
    }
    const std::string text = WorldFileText(calibration, surfaceHeight);
    const int err = ReplaceFile(target, [&text](int fd) { return WriteAllBytes(fd, text.data(), text.size()); });
    if (err != 0) {
        MessageDlg(parent,
                   QStringLiteral("Die World-Datei konnte nicht geschrieben werden:\n") +
                       UiText(FormatMessage(msg::CannotWrite, CoreText(shown))) + QStringLiteral("\n") +
                       UiText(FileErrorText(err)),
                   TMsgKind::Warning, mbOK);
    }
}

}  // namespace velomar
