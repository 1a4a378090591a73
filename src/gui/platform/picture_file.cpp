#include "platform/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <utility>

// After <cstdio>: libjpeg's header needs FILE and size_t.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/big_buffer.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

// A picture in memory straight from the system, on huge pages where it can:
// a map of 16000 x 16000 pixels then costs a few hundred page faults rather
// than a quarter of a million. Null when the memory cannot be had.
QImage NewPicture(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return {};
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    try {
        auto* buffer = new TBigBuffer(std::size_t(bytesPerLine) * std::size_t(height));
        return QImage(
            reinterpret_cast<uchar*>(buffer->data()), width, height, bytesPerLine, format,
            [](void* owned) { delete static_cast<TBigBuffer*>(owned); }, buffer);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

[[noreturn]] void Fail(std::string_view pattern, const QString& name) {
    throw EPictureError(FormatMessage(pattern, CoreText(name)));
}

bool TooLarge(std::int64_t width, std::int64_t height, std::int64_t maxBytes) {
    return width * height * 4 > maxBytes;
}

// --- JPEG ---------------------------------------------------------------

// libjpeg reports errors through this manager: no output on the console, and
// a jump back to the decoder instead of the library's exit().
struct TJpegErrors {
    jpeg_error_mgr Base;
    std::jmp_buf Back;
    bool Truncated = false;
    // The data ended (at an end marker) before the first scan reached half of
    // the picture: most of it would come out plain grey.
    bool EndedEarly = false;
    bool SawEnd = false;
};

void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    std::longjmp(errors->Back, 1);
}

void JpegEmitMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    // A warning; trace messages (level >= 0) are ignored. A file that ends
    // before its picture does would come out half grey: treated as damaged.
    if (level < 0) {
        ++errors->Base.num_warnings;
        if (errors->Base.msg_code == JWRN_JPEG_EOF) errors->Truncated = true;
        // The scan data runs into the end marker: everything after is grey. A
        // picture whose first scan stops before its middle is damaged; a
        // later scan of a progressive picture only lacks detail, and minor
        // faults (extraneous bytes, a bad restart marker) are no reason at all.
        const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
        if (errors->Base.msg_code == JWRN_HIT_MARKER && info->is_decompressor && !errors->SawEnd &&
            decoder->unread_marker == 0xD9) {
            errors->SawEnd = true;
            errors->EndedEarly = decoder->input_scan_number <= 1 &&
                                 std::uint64_t{decoder->input_iMCU_row} * 2 < decoder->total_iMCU_rows;
        }
    }
}

void JpegOutputMessage(j_common_ptr) {}

// Four bytes per pixel in the order of the 32-bit word 0xAARRGGBB in memory.
constexpr J_COLOR_SPACE kPixelOrder =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The decoding itself; no C++ object with a destructor may live here, because
// an error jumps out of the libjpeg calls with longjmp. Answers false when the
// file is damaged; Picture then holds nothing useful.
bool DecodeJpegInto(jpeg_decompress_struct& info, TJpegErrors& errors, const std::uint8_t* data,
                    std::size_t size, std::int64_t maxBytes, QImage& picture, bool& tooLarge) {
    if (setjmp(errors.Back) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kPixelOrder;
    jpeg_calc_output_dimensions(&info);
    if (TooLarge(info.output_width, info.output_height, maxBytes)) {
        tooLarge = true;
        return false;
    }
    // Picture is only assigned here, not constructed, so no destructor is skipped.
    picture = NewPicture(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                         QImage::Format_ARGB32);
    if (picture.isNull()) {
        tooLarge = true;
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (errors.Truncated || errors.EndedEarly) return false;
    }
    jpeg_finish_decompress(&info);
    if (errors.Truncated || errors.EndedEarly) return false;

    if (cmyk) {
        // Written by Adobe programs with inverted channels, as nearly all CMYK JPEGs are.
        const bool inverted = info.saw_Adobe_marker != 0;
        for (int y = 0; y < picture.height(); ++y) {
            std::uint8_t* row = picture.scanLine(y);
            auto* out = reinterpret_cast<std::uint32_t*>(row);
            for (int x = 0; x < picture.width(); ++x) {
                unsigned c = row[4 * x], m = row[4 * x + 1], ye = row[4 * x + 2], k = row[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                out[x] = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (ye * k / 255);
            }
        }
    }
    return true;
}

// --- Bitmaps ------------------------------------------------------------

std::uint32_t Le32(const std::uint8_t* b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

// Checks the headers before Qt's reader sees them: a bitmap whose pixel data
// does not fit into the file, or starts inside the headers, is damaged (the
// reader would fill the rest with black, or leave rows unwritten, and answer
// success). Size is the file's size, Have how many of its first bytes B holds.
bool BitmapHeaderFits(const std::uint8_t* b, std::size_t size, std::size_t have) {
    if (size < 14 + 16 || have < 14 + 16 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t pixelOffset = Le32(b, 10);
    const std::uint32_t headerSize = Le32(b, 14);
    if (pixelOffset < std::int64_t{14} + headerSize) return false;
    if (headerSize < 40) return true;  // old OS/2 headers: left to the reader
    if (size < 14 + 40 || have < 14 + 40) return false;
    const std::int64_t width = static_cast<std::int32_t>(Le32(b, 18));
    std::int64_t height = static_cast<std::int32_t>(Le32(b, 22));
    const unsigned bits = b[28] | (b[29] << 8);
    const std::uint32_t compression = Le32(b, 30);
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0) return false;
    if (compression == 1 || compression == 2) {
        // Run-length coded: the header gives the size of the coded data.
        const std::uint32_t codedSize = Le32(b, 34);
        if (static_cast<std::int64_t>(pixelOffset) + codedSize > static_cast<std::int64_t>(size)) return false;
        // A run codes at most 255 pixels in two bytes, so every row takes at
        // least two bytes per 255 pixels. Data that cannot even fill half the
        // rows ends long before the picture: the reader would paint the rest
        // black (a 120-byte file would claim a 16000 x 16000 picture).
        const std::int64_t coded = codedSize != 0 ? codedSize : static_cast<std::int64_t>(size) - pixelOffset;
        return coded >= height * ((width + 254) / 255);
    }
    if (compression != 0 && compression != 3) return true;  // other codings: left to the reader
    const std::int64_t stride = ((width * bits + 31) / 32) * 4;  // below 2^46: no overflow
    if (pixelOffset > size) return false;
    // Rows * stride <= the bytes after the offset, without multiplying huge numbers.
    return stride <= static_cast<std::int64_t>(size - pixelOffset) / height;
}

}  // namespace

namespace {

// The pixels of a bitmap whose headers passed BitmapHeaderFits, read from Device.
// Image as ARGB32 with every alpha at 255: an alpha channel in the file plays
// no part. (RGB32 promises alpha 255, but a reader writes the words itself.)
QImage Opaque(QImage image, const QString& name) {
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || !image.reinterpretAsFormat(QImage::Format_ARGB32)) Fail(picmsg::TooLarge, name);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
    }
    return image;
}

QImage ReadBitmap(QIODevice& device, const QString& name, std::int64_t maxBytes) {
    QImageReader reader(&device, "bmp");
    reader.setAllocationLimit(static_cast<int>(std::max<std::int64_t>(1, maxBytes >> 20)));
    QSize dimensions = reader.size();
    // A top-down bitmap (stored top row first) has a negative height in its header.
    if (dimensions.height() < 0) dimensions.setHeight(-dimensions.height());
    if (!dimensions.isValid() || dimensions.isEmpty()) Fail(picmsg::BadBitmap, name);
    if (TooLarge(dimensions.width(), dimensions.height(), maxBytes)) Fail(picmsg::TooLarge, name);
    // The reader fills a picture of its own size and format that it is given.
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        image = NewPicture(dimensions.width(), dimensions.height(), format);
        if (image.isNull()) Fail(picmsg::TooLarge, name);
    }
    if (!reader.read(&image)) image = QImage();
    if (image.isNull()) {
        if (reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnsupportedFormatError)
            Fail(picmsg::BadBitmap, name);
        Fail(picmsg::TooLarge, name);
    }
    return Opaque(std::move(image), name);
}

// A bitmap file read as it goes: only its headers are checked in memory first.
QImage LoadBitmapFile(const QString& fileName) {
    const TRegularFile opened(FileNameBytes(fileName));
    QFile file;
    if (!file.open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) RaiseFileError(EIO);
    const QByteArray head = file.read(14 + 124);
    const qint64 size = file.size();
    if (size < head.size() || size <= 0) Fail(picmsg::BadBitmap, fileName);
    // The headers, as if the file had that many bytes.
    if (!BitmapHeaderFits(reinterpret_cast<const std::uint8_t*>(head.constData()), static_cast<std::size_t>(size),
                          static_cast<std::size_t>(head.size())))
        Fail(picmsg::BadBitmap, fileName);
    if (!file.seek(0)) Fail(picmsg::BadBitmap, fileName);
    return ReadBitmap(file, fileName, MaxPictureBytes);
}

}  // namespace

QImage DecodeBitmap(const std::uint8_t* data, std::size_t size, const QString& name, std::int64_t maxBytes) {
    if (!BitmapHeaderFits(data, size, size)) Fail(picmsg::BadBitmap, name);
    QByteArray raw =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    return ReadBitmap(buffer, name, maxBytes);
}

QImage DecodePng(const std::uint8_t* data, std::size_t size, const QString& name, std::int64_t maxBytes) {
    QByteArray raw =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(static_cast<int>(std::max<std::int64_t>(1, maxBytes >> 20)));
    const QSize dimensions = reader.size();
    if (!dimensions.isValid() || dimensions.isEmpty()) Fail(picmsg::BadPng, name);
    if (TooLarge(dimensions.width(), dimensions.height(), maxBytes)) Fail(picmsg::TooLarge, name);
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnsupportedFormatError)
            Fail(picmsg::BadPng, name);
        Fail(picmsg::TooLarge, name);
    }
    return Opaque(std::move(image), name);
}

QImage DecodeJpeg(const std::uint8_t* data, std::size_t size, const QString& name, std::int64_t maxBytes) {
    jpeg_decompress_struct info{};
    TJpegErrors errors;
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = JpegErrorExit;
    errors.Base.emit_message = JpegEmitMessage;
    errors.Base.output_message = JpegOutputMessage;
    QImage picture;
    bool tooLarge = false;
    const bool ok = DecodeJpegInto(info, errors, data, size, maxBytes, picture, tooLarge);
    jpeg_destroy_decompress(&info);
    if (tooLarge) Fail(picmsg::TooLarge, name);
    if (!ok) Fail(picmsg::BadJpeg, name);
    return picture;
}

QImage LoadPictureFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    const bool bitmap = suffix == QLatin1String("bmp");
    const bool png = suffix == QLatin1String("png");
    if (!jpeg && !bitmap && !png) Fail(picmsg::UnknownFormat, fileName);
    if (bitmap) return LoadBitmapFile(fileName);
    const std::string bytes = TRegularFile(FileNameBytes(fileName)).ReadAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (png) return DecodePng(data, bytes.size(), fileName);
    return DecodeJpeg(data, bytes.size(), fileName);
}

}  // namespace velomar
