#pragma once
// Saving a drawn picture (the profile, the track on the map): PNG when the
// chosen name ends in ".png", otherwise a 32-bit Windows bitmap.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/dialog_service.h"

namespace velomar {

// The formats of a saved picture; a save dialog offers first the one the user chose last.
enum class TPictureFormat { Bitmap, Png };

// Png for a name ending in ".png", Bitmap for any other.
TPictureFormat PictureFormatOf(const QString& fileName);

// The filters of a picture's save dialog, "Bitmap (*.bmp)" and "PNG-Grafik
// (*.png)", First first, and First's extension as the default suffix.
void SetPictureFilters(TFileDialogOptions& options, TPictureFormat first);

// True when FileName ends in ".png" (case ignored).
bool IsPngName(const QString& fileName);

// The PNG file for Image: without an alpha channel when every pixel is opaque.
QByteArray EncodePng(const QImage& image);

// Writes Image to FileName as PNG or bitmap (see above), replacing a file that
// is there only once the new one is complete. Throws EInOutError with a German
// message when it cannot be written.
void SavePicture(const QImage& image, const QString& fileName);

}  // namespace velomar
