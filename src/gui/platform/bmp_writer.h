#pragma once
// Writes pictures as Windows bitmap files: 32 bits per pixel, no compression,
// rows bottom-up, each pixel the little-endian word 0xAARRGGBB.

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace velomar {

// Size of the file header (14 bytes) and the info header (40 bytes) together.
inline constexpr std::uint32_t BmpHeaderSize = 14 + 40;

// The complete file contents for Image (converted to ARGB32 when it is not).
// Throws EInOutError when the picture is too large for the format (4 GiB).
std::vector<std::uint8_t> EncodeBitmap32(const QImage& image);

// Writes Image to FileName, replacing a file that is there. Throws EInOutError
// with a German message when the file cannot be written; a failed write leaves
// neither a new nor a partial file, and a file that was there stays as it was.
void SaveBitmap32(const QImage& image, const QString& fileName);

// The same for a picture of Size that is painted strip by strip, from the
// bottom up: Paint fills Strip with rows Top .. Top + Rows - 1 (any format; a
// null Strip when the memory cannot be had, which fails the write). Only one
// strip is in memory at a time.
void SaveBitmap32Strips(QSize size, const QString& fileName,
                        const std::function<void(QImage& strip, int top, int rows)>& paint, int stripRows = 256);

}  // namespace velomar
