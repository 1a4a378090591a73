/*
 * Picks a file format from the ending of the name and writes the picture in it. A bitmap goes
 * straight to SaveBitmap32; a PNG is first encoded whole in memory and only then handed to
 * ReplaceFile, so a failed encoding never gets as far as the file. Failures on the PNG path leave
 * SavePicture through Fail, as an EInOutError with file name, reason and error code.
 */
#include "platform/picture_export.h"

#include <QBuffer>

#include <cerrno>
#include <string_view>

#include "platform/bmp_writer.h"
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr std::string_view CannotCreate = "Datei \"%s\" kann nicht erstellt werden.";
// Windows-1252, where \xE4 is "ä". The escape stops at the "g"; a following letter from a to f
// would be read as part of it.
constexpr std::string_view DiskFull = "Kein Platz mehr auf dem Datentr\xE4ger";
constexpr std::string_view CannotEncode = "Das Bild kann nicht als PNG geschrieben werden";

bool AllOpaque(const QImage& image) {
    // A null image has no alpha channel either and counts as opaque; EncodePng rejects it later.
    if (!image.hasAlphaChannel()) return true;
    // The loop reads each pixel as one 32-bit QRgb, so other layouts are converted first.
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255) return false;
        }
    }
    return true;
}

[[noreturn]] void Fail(const QString& fileName, int err, std::string_view reason) {
    std::string message = FormatMessage(CannotCreate, CoreText(fileName));
    message += '\r';
    message += reason;
    throw EInOutError(message, err);
}

}  // namespace

bool IsPngName(const QString& fileName) { return fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive); }

TPictureFormat PictureFormatOf(const QString& fileName) {
    return IsPngName(fileName) ? TPictureFormat::Png : TPictureFormat::Bitmap;
}

void SetPictureFilters(TFileDialogOptions& options, TPictureFormat first) {
    const QString bitmap = QStringLiteral("Bitmap (*.bmp)");
    const QString png = QStringLiteral("PNG-Grafik (*.png)");
    const bool pngFirst = first == TPictureFormat::Png;
    // Qt separates filters by ";;": with Png first this gives "PNG-Grafik (*.png);;Bitmap
    // (*.bmp)".
    options.Filter = pngFirst ? png + QStringLiteral(";;") + bitmap : bitmap + QStringLiteral(";;") + png;
    options.DefaultSuffix = pngFirst ? QStringLiteral("png") : QStringLiteral("bmp");
}

QByteArray EncodePng(const QImage& image) {
    // The pictures are opaque; without the alpha channel the file is a quarter smaller.
    const QImage source = AllOpaque(image) ? image.convertToFormat(QImage::Format_RGB32) : image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (source.isNull() || !source.save(&buffer, "PNG")) throw EInOutError(std::string(CannotEncode), EIO);
    return bytes;
}

void SavePicture(const QImage& image, const QString& fileName) {
    if (!IsPngName(fileName)) {
        SaveBitmap32(image, fileName);
        return;
    }
    if (fileName.isEmpty()) Fail(fileName, ENOENT, FileErrorText(ENOENT));
    QByteArray png;
    try {
        png = EncodePng(image);
    } catch (const EInOutError& e) {
        // EncodePng knows no file name, so its error is thrown anew with the name, keeping its
        // code.
        Fail(fileName, e.Code, e.what());
    }
    const int err = ReplaceFile(FileNameBytes(fileName),
                                [&png](int fd) { return WriteAllBytes(fd, png.constData(), static_cast<std::size_t>(png.size())); });
    if (err != 0) Fail(fileName, err, err == ENOSPC ? std::string(DiskFull) : FileErrorText(err));
}

}  // namespace velomar
