#include "platform/bmp_writer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr std::string_view CannotCreate = "Datei \"%s\" kann nicht erstellt werden.";
constexpr std::string_view TooLarge = "Das Bild ist zu gro\xDF f\xFCr eine Bitmap-Datei";
constexpr std::string_view DiskFull = "Kein Platz mehr auf dem Datentr\xE4ger";

constexpr std::uint64_t BytesPerPixel = 4;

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
bool PixelBytes(const QImage& image, std::uint32_t& bytes) {
    const std::uint64_t total = std::uint64_t(image.width()) * std::uint64_t(image.height()) * BytesPerPixel;
    if (total > std::numeric_limits<std::uint32_t>::max() - BmpHeaderSize) return false;
    bytes = static_cast<std::uint32_t>(total);
    return true;
}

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
    for (int x = 0; x < argb.width(); ++x) Put32(p, line[x]);
}

std::string Reason(int err) {
    if (err == ENOSPC) return std::string(DiskFull);
    return FileErrorText(err);
}

[[noreturn]] void Fail(const QString& fileName, int err, std::string_view reason) {
    std::string message = FormatMessage(CannotCreate, CoreText(fileName));
    message += '\r';
    message += reason;
    throw EInOutError(message, err);
}

[[noreturn]] void Fail(const QString& fileName, int err) { Fail(fileName, err, Reason(err)); }

// The file a chain of symbolic links ends at, whether that file exists or not.
std::string FollowLinks(std::string name) {
    namespace fs = std::filesystem;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(name, ec)) break;
        const fs::path next = fs::read_symlink(name, ec);
        if (ec) break;
        name = (next.is_absolute() ? next : fs::path(name).parent_path() / next).string();
    }
    return name;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Header and rows, bottom row first, in blocks of about a megabyte.
bool WriteBitmap(int fd, const QImage& argb, std::uint32_t pixelBytes) {
    std::uint8_t header[BmpHeaderSize];
    EncodeHeader(argb, pixelBytes, header);
    if (!WriteAll(fd, header, sizeof header)) return false;
    const std::size_t rowBytes = std::size_t(argb.width()) * BytesPerPixel;
    if (rowBytes == 0) return true;
    const int rowsPerBlock = static_cast<int>(std::max<std::size_t>(1, (1u << 20) / rowBytes));
    std::vector<std::uint8_t> block(rowBytes * static_cast<std::size_t>(rowsPerBlock));
    int y = argb.height() - 1;
    while (y >= 0) {
        std::size_t used = 0;
        for (int i = 0; i < rowsPerBlock && y >= 0; ++i, --y) {
            EncodeRow(argb, y, block.data() + used);
            used += rowBytes;
        }
        if (!WriteAll(fd, block.data(), used)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap32(const QImage& image) {
    const QImage argb = AsArgb32(image);
    std::uint32_t pixelBytes = 0;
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
    if (!PixelBytes(argb, pixelBytes)) Fail(fileName, EFBIG, TooLarge);

    // A symbolic link stays a link: the file it points to is replaced.
    std::string target = QFile::encodeName(fileName).toStdString();
    target = FollowLinks(target);

    // The picture goes into a fresh file beside the target and replaces it only
    // when it is complete, so a failure leaves no partial picture behind.
    static unsigned counter = 0;
    std::string tempName;
    int fd = -1;
    int openErr = EEXIST;
    for (int attempt = 0; attempt < 100 && fd < 0 && openErr == EEXIST; ++attempt) {
        tempName = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) openErr = errno;
    }
    if (fd < 0) Fail(fileName, openErr);

    // A replaced file keeps its access rights.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::fchmod(fd, st.st_mode & 07777);

    bool ok = WriteBitmap(fd, argb, pixelBytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        Fail(fileName, err);
    }
}

}  // namespace velomar
