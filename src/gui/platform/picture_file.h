#pragma once
// Map pictures from files: JPEG (decoded with libjpeg), Windows bitmaps and
// PNG (through Qt), each turned into an opaque 32-bit picture.

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace velomar {

// A picture that cannot be read. The message is German (Windows-1252).
class EPictureError : public EVelomarError {
public:
    using EVelomarError::EVelomarError;
};

// The largest picture accepted, in bytes of 32-bit pixels (1 GiB).
inline constexpr std::int64_t MaxPictureBytes = std::int64_t{1} << 30;

// Loads FileName into a Format_ARGB32 picture whose every pixel has alpha 255.
// The extension decides the format: ".jpg" and ".jpeg" are JPEG, ".bmp" a
// Windows bitmap, ".png" PNG (case does not matter). Throws EPictureError for another
// extension, a damaged or unsupported file and a picture too large for memory;
// EInOutError when the file cannot be read at all, or is no regular file
// (TRegularFile).
QImage LoadPictureFile(const QString& fileName);

// Decode a JPEG or a Windows bitmap held in memory, with the errors of
// LoadPictureFile; Name is only used in messages. A picture of more than
// MaxBytes bytes of 32-bit pixels is too large.
QImage DecodeJpeg(const std::uint8_t* data, std::size_t size, const QString& name,
                  std::int64_t maxBytes = MaxPictureBytes);
QImage DecodeBitmap(const std::uint8_t* data, std::size_t size, const QString& name,
                    std::int64_t maxBytes = MaxPictureBytes);
QImage DecodePng(const std::uint8_t* data, std::size_t size, const QString& name,
                 std::int64_t maxBytes = MaxPictureBytes);

// The messages (Windows-1252; %s is the file name).
namespace picmsg {
inline constexpr std::string_view UnknownFormat =
    "Das Bildformat von %s wird nicht unterst\xFCtzt (nur .bmp, .jpg, .jpeg und .png)";
inline constexpr std::string_view BadJpeg = "Die JPEG-Datei %s ist besch\xE4" "digt oder wird nicht unterst\xFCtzt";
inline constexpr std::string_view BadBitmap = "Die Bitmap-Datei %s ist besch\xE4" "digt oder wird nicht unterst\xFCtzt";
inline constexpr std::string_view BadPng = "Die PNG-Datei %s ist besch\xE4" "digt oder wird nicht unterst\xFCtzt";
inline constexpr std::string_view TooLarge = "Das Bild %s ist zu gro\xDF f\xFCr den Arbeitsspeicher";
}  // namespace picmsg

}  // namespace velomar
