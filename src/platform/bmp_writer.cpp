/*
 * Encodes an image as an uncompressed 32-bit Windows bitmap, either into memory or into a file.
 * Both ways turn the image into ARGB32, check through PixelBytes that the size fits, and only then
 * use EncodeHeader and EncodeRow, so they yield the same bytes. Saving runs WriteBitmap through
 * ReplaceFile and turns a failure into an EInOutError that names the file.
 */
#include "platform/bmp_writer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr std::string_view CannotCreate = "Datei \"%s\" kann nicht erstellt werden.";
// The escapes are single Latin-1 bytes for ß and ü, so the text is not UTF-8.
constexpr std::string_view TooLarge = "Das Bild ist zu gro\xDF f\xFCr eine Bitmap-Datei";
constexpr std::string_view DiskFull = "Kein Platz mehr auf dem Datentr\xE4ger";

constexpr std::uint64_t BytesPerPixel = 4;

void Put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t*& p, std::uint32_t v) {
    // Low byte first on any machine: 0x00010203 becomes 03 02 01 00, and p ends up behind it.
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

QImage AsArgb32(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Bytes of the pixel rows; false when they do not fit the 32-bit size fields.
bool PixelBytes(const QImage& image, std::uint32_t& bytes) {
    // Multiplied in 64 bits, as the product can exceed 32. Four bytes per pixel make each row a
    // multiple of 4, so the format needs no padding.
    const std::uint64_t total = std::uint64_t(image.width()) * std::uint64_t(image.height()) * BytesPerPixel;
    // The header is taken off because bfSize counts header and pixels together.
    if (total > std::numeric_limits<std::uint32_t>::max() - BmpHeaderSize) return false;
    bytes = static_cast<std::uint32_t>(total);
    return true;
}

// Writes 14 + 40 = 54 bytes, so P needs that much room and BmpHeaderSize must agree.
void EncodeHeader(const QImage& image, std::uint32_t pixelBytes, std::uint8_t* p) {
    // BITMAPFILEHEADER
    *p++ = 'B';
    *p++ = 'M';
    Put32(p, BmpHeaderSize + pixelBytes);  // bfSize
    Put16(p, 0);                           // bfReserved1
    Put16(p, 0);                           // bfReserved2
    Put32(p, BmpHeaderSize);               // bfOffBits
    // BITMAPINFOHEADER
    Put32(p, 40);                                        // biSize
    Put32(p, static_cast<std::uint32_t>(image.width()));   // biWidth
    Put32(p, static_cast<std::uint32_t>(image.height()));  // biHeight > 0: rows bottom-up
    Put16(p, 1);                                         // biPlanes
    Put16(p, 32);                                        // biBitCount
    Put32(p, 0);                                         // biCompression = BI_RGB
    Put32(p, pixelBytes);                                // biSizeImage
    Put32(p, 0);                                         // biXPelsPerMeter
    Put32(p, 0);                                         // biYPelsPerMeter
    Put32(p, 0);                                         // biClrUsed
    Put32(p, 0);                                         // biClrImportant
}

// One picture row as the file stores it: B, G, R, A per pixel.
void EncodeRow(const QImage& argb, int y, std::uint8_t* p) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    // QRgb holds 0xAARRGGBB, so writing the low byte first gives the order above.
    for (int x = 0; x < argb.width(); ++x) Put32(p, line[x]);
}

std::string Reason(int err) {
    if (err == ENOSPC) return std::string(DiskFull);
    return FileErrorText(err);
}

// The message is the sentence with the file name, a carriage return and the reason; err goes along
// in the exception.
[[noreturn]] void Fail(const QString& fileName, int err, std::string_view reason) {
    std::string message = FormatMessage(CannotCreate, CoreText(fileName));
    message += '\r';
    message += reason;
    throw EInOutError(message, err);
}

[[noreturn]] void Fail(const QString& fileName, int err) { Fail(fileName, err, Reason(err)); }

// Header and rows, bottom row first, in blocks of about a megabyte.
bool WriteBitmap(int fd, const QImage& argb, std::uint32_t pixelBytes) {
    std::uint8_t header[BmpHeaderSize];
    EncodeHeader(argb, pixelBytes, header);
    if (!WriteAllBytes(fd, header, sizeof header)) return false;
    const std::size_t rowBytes = std::size_t(argb.width()) * BytesPerPixel;
    // No width means no pixels: the header alone is written, and the division below is avoided.
    if (rowBytes == 0) return true;
    // A row of 1000 pixels is 4000 bytes, so a block takes 262 rows; a row longer than a megabyte
    // still gets a block of its own.
    const int rowsPerBlock = static_cast<int>(std::max<std::size_t>(1, (1u << 20) / rowBytes));
    std::vector<std::uint8_t> block(rowBytes * static_cast<std::size_t>(rowsPerBlock));
    int y = argb.height() - 1;
    while (y >= 0) {
        std::size_t used = 0;
        // The last block may hold fewer rows, so used counts the bytes really filled.
        for (int i = 0; i < rowsPerBlock && y >= 0; ++i, --y) {
            EncodeRow(argb, y, block.data() + used);
            used += rowBytes;
        }
        if (!WriteAllBytes(fd, block.data(), used)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap32(const QImage& image) {
    const QImage argb = AsArgb32(image);
    std::uint32_t pixelBytes = 0;
    // No file is involved here, so the bare reason is thrown without Fail.
    if (!PixelBytes(argb, pixelBytes)) throw EInOutError(std::string(TooLarge), EFBIG);
    std::vector<std::uint8_t> out(BmpHeaderSize + std::size_t(pixelBytes));
    EncodeHeader(argb, pixelBytes, out.data());
    const std::size_t rowBytes = std::size_t(argb.width()) * BytesPerPixel;
    std::uint8_t* p = out.data() + BmpHeaderSize;
    for (int y = argb.height() - 1; y >= 0; --y, p += rowBytes) EncodeRow(argb, y, p);
    return out;
}

void SaveBitmap32(const QImage& image, const QString& fileName) {
    if (fileName.isEmpty()) Fail(fileName, ENOENT);
    const QImage argb = AsArgb32(image);
    std::uint32_t pixelBytes = 0;
    // Checked before ReplaceFile, so a picture that is too large never gets as far as writing.
    if (!PixelBytes(argb, pixelBytes)) Fail(fileName, EFBIG, TooLarge);

    // The picture replaces the file only when it is complete, so a failure
    // leaves no partial picture behind.
    const std::string target = FileNameBytes(fileName);
    const int err = ReplaceFile(target, [&](int fd) { return WriteBitmap(fd, argb, pixelBytes); });
    if (err != 0) Fail(fileName, err);
}

}  // namespace velomar
