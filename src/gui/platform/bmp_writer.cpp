/*
 * Turns a QImage into a 32-bit bitmap, either in memory or straight into a file. Both file writers
 * first refuse an empty name and a picture too large for the size fields, then hand ReplaceFile a
 * callback that writes the header and the rows, and turn a non-zero error number into an
 * exception. The header goes out before any pixel, so the byte count must be known up front. Rows
 * run from the bottom of the picture to the top, within a strip as well as from strip to strip.
 */
#include "platform/bmp_writer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// These texts are Windows-1252 bytes, so the umlauts are written as hex escapes. Such an escape
// swallows every hex digit after it; here each is followed by a space, r or g, which end it.
constexpr std::string_view CannotCreate = "Datei \"%s\" kann nicht erstellt werden.";
constexpr std::string_view TooLarge = "Das Bild ist zu gro\xDF f\xFCr eine Bitmap-Datei";
constexpr std::string_view DiskFull = "Kein Platz mehr auf dem Datentr\xE4ger";
constexpr std::string_view NoMemory = "Zu wenig Arbeitsspeicher";

// Bitmap rows are padded to a multiple of four bytes. At four bytes a pixel each row already is
// one, so no padding is written anywhere.
constexpr std::uint64_t BytesPerPixel = 4;

// Stores the low byte first and moves the caller's pointer past what was written, so that
// successive calls lay fields end to end.
void Put16(std::uint8_t*& p, std::uint16_t v) {
    *p++ = static_cast<std::uint8_t>(v);
    *p++ = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t*& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

QImage AsArgb32(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Bytes of the pixel rows; false when they do not fit the 32-bit size fields.
bool PixelBytes(QSize size, std::uint32_t& bytes) {
    // Widened before multiplying: two int sides times four still fit 64 bits, whereas 32768 x
    // 32768 pixels already give 4294967296 bytes, one more than 32 bits hold.
    const std::uint64_t total = std::uint64_t(size.width()) * std::uint64_t(size.height()) * BytesPerPixel;
    // Room for the header is kept back because the file size field holds header and pixels
    // together; the sum in EncodeHeader therefore cannot wrap.
    if (total > std::numeric_limits<std::uint32_t>::max() - BmpHeaderSize) return false;
    bytes = static_cast<std::uint32_t>(total);
    return true;
}
bool PixelBytes(const QImage& image, std::uint32_t& bytes) { return PixelBytes(image.size(), bytes); }

// Writes exactly BmpHeaderSize bytes at p, which the caller must provide. The order of the calls
// is the file layout, so none may be moved or dropped.
void EncodeHeader(QSize image, std::uint32_t pixelBytes, std::uint8_t* p) {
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
    // The cast holds only for 32-bit pixels, hence AsArgb32 before every call. A pixel 0xFF112233
    // is stored as 33 22 11 FF.
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) Put32(p, line[x]);
}

std::string Reason(int err) {
    if (err == ENOSPC) return std::string(DiskFull);
    if (err == ENOMEM) return std::string(NoMemory);
    return FileErrorText(err);
}

// The message has two lines parted by a carriage return: the file that cannot be created, then the
// reason. The error number travels along in the exception.
[[noreturn]] void Fail(const QString& fileName, int err, std::string_view reason) {
    std::string message = FormatMessage(CannotCreate, CoreText(fileName));
    message += '\r';
    message += reason;
    throw EInOutError(message, err);
}

[[noreturn]] void Fail(const QString& fileName, int err) { Fail(fileName, err, Reason(err)); }

// The rows of Argb, bottom row first, in blocks of about a megabyte.
bool WriteBitmapRows(int fd, const QImage& argb) {
    const std::size_t rowBytes = std::size_t(argb.width()) * BytesPerPixel;
    // A picture without width has no bytes to write, and the division below would be by zero.
    if (rowBytes == 0) return true;
    // For a width of 1000 a row takes 4000 bytes and a block 262 rows. A row longer than a
    // megabyte still gets a block of its own.
    const int rowsPerBlock = static_cast<int>(std::max<std::size_t>(1, (1u << 20) / rowBytes));
    std::vector<std::uint8_t> block(rowBytes * static_cast<std::size_t>(rowsPerBlock));
    int y = argb.height() - 1;
    while (y >= 0) {
        std::size_t used = 0;
        for (int i = 0; i < rowsPerBlock && y >= 0; ++i, --y) {
            EncodeRow(argb, y, block.data() + used);
            used += rowBytes;
        }
        // The last block may be only partly filled, so the bytes used are written and not the
        // whole buffer.
        if (!WriteAllBytes(fd, block.data(), used)) return false;
    }
    return true;
}

// Header and rows.
bool WriteBitmap(int fd, const QImage& argb, std::uint32_t pixelBytes) {
    std::uint8_t header[BmpHeaderSize];
    EncodeHeader(argb.size(), pixelBytes, header);
    return WriteAllBytes(fd, header, sizeof header) && WriteBitmapRows(fd, argb);
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap32(const QImage& image) {
    const QImage argb = AsArgb32(image);
    std::uint32_t pixelBytes = 0;
    // Checked before the buffer is allocated. No file is involved here, so the message is the bare
    // reason.
    if (!PixelBytes(argb, pixelBytes)) throw EInOutError(std::string(TooLarge), EFBIG);
    std::vector<std::uint8_t> out(BmpHeaderSize + std::size_t(pixelBytes));
    EncodeHeader(argb.size(), pixelBytes, out.data());
    const std::size_t rowBytes = std::size_t(argb.width()) * BytesPerPixel;
    std::uint8_t* p = out.data() + BmpHeaderSize;
    for (int y = argb.height() - 1; y >= 0; --y, p += rowBytes) EncodeRow(argb, y, p);
    return out;
}

void SaveBitmap32(const QImage& image, const QString& fileName) {
    if (fileName.isEmpty()) Fail(fileName, ENOENT);
    const QImage argb = AsArgb32(image);
    std::uint32_t pixelBytes = 0;
    if (!PixelBytes(argb, pixelBytes)) Fail(fileName, EFBIG, TooLarge);

    // The picture replaces the file only when it is complete, so a failure
    // leaves no partial picture behind.
    const std::string target = FileNameBytes(fileName);
    const int err = ReplaceFile(target, [&](int fd) { return WriteBitmap(fd, argb, pixelBytes); });
    if (err != 0) Fail(fileName, err);
}

void SaveBitmap32Strips(QSize size, const QString& fileName,
                        const std::function<void(QImage& strip, int top, int rows)>& paint, int stripRows) {
    if (fileName.isEmpty()) Fail(fileName, ENOENT);
    std::uint32_t pixelBytes = 0;
    // Validity is tested first: a negative side would turn into a huge unsigned number in
    // PixelBytes.
    if (!size.isValid() || !PixelBytes(size, pixelBytes)) Fail(fileName, EFBIG, TooLarge);
    // With zero or fewer rows a strip the loop below would never come to its end.
    stripRows = std::max(1, stripRows);
    const std::string target = FileNameBytes(fileName);
    const int err = ReplaceFile(target, [&](int fd) {
        std::uint8_t header[BmpHeaderSize];
        EncodeHeader(size, pixelBytes, header);
        if (!WriteAllBytes(fd, header, sizeof header)) return false;
        // Declared outside the loop, so Paint gets the previous strip back and may reuse it where
        // the size still fits.
        QImage strip;
        // Rows bottom-up: the strips from the bottom of the picture to its top.
        for (int bottom = size.height(); bottom > 0; bottom -= stripRows) {
            // The topmost strip takes what is left. A height of 600 with 256 rows a strip gives
            // rows 344 to 599, 88 to 343 and then 0 to 87.
            const int top = std::max(0, bottom - stripRows);
            paint(strip, top, bottom - top);
            // A strip of another size would put fewer or more bytes into the file than the header
            // announces. The callback can only answer false, so the reason is left in errno.
            if (strip.isNull() || strip.width() != size.width() || strip.height() != bottom - top) {
                errno = ENOMEM;
                return false;
            }
            if (!WriteBitmapRows(fd, AsArgb32(strip))) return false;
        }
        return true;
    });
    if (err != 0) Fail(fileName, err);
}

}  // namespace velomar
