// Map pictures from files: the real sample pictures, damaged ones and the limits.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "fifo_guard.h"
#include "platform/bmp_writer.h"
#include "platform/picture_file.h"
#include "platform/ui_text.h"
#include "test_data.h"

namespace velomar {
namespace {

const QString kImages = QStringLiteral(VELOMAR_TEST_DATA_DIR "/images/");

// Tests of the real pictures under tests/data; each checks first that they are there.
class RealPictures : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"testorig.jpg", "kodak-dc210.jpg", "shira_bird8.bmp", "vgl_6434_0018a.bmp",
                                 "pal8rle.bmp", "missing-sos.jpg", "Bad_shortfile.bmp"})
            ASSERT_DATA_FILE(test::DataFile(std::string("images/") + name));
    }
};

QByteArray ReadBytes(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

QString WriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString file = dir.filePath(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return file;
}

// The message of the error LoadPictureFile throws, or "" when it loads.
QString LoadError(const QString& file, QImage* loaded = nullptr) {
    try {
        const QImage image = LoadPictureFile(file);
        if (loaded != nullptr) *loaded = image;
        return {};
    } catch (const EPictureError& e) {
        return UiText(e.what());
    }
}

bool AllOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    return true;
}

// Only a regular file is read, in each format: a FIFO by a picture's name
// would keep the map waiting for a writer, a device would never end.
TEST(PictureFile, WhatIsNoRegularFileIsRefusedUnread) {
    QTemporaryDir dir;
    for (const char* name : {"karte.jpg", "karte.bmp", "karte.png"}) {
        SCOPED_TRACE(name);
        test::TFifoGuard fifo(dir.filePath(QLatin1String(name)).toStdString());
        ASSERT_TRUE(fifo.Made());
        const std::string link = dir.filePath(QStringLiteral("leer-") + QLatin1String(name)).toStdString();
        ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
        for (const std::string& file : {fifo.Path(), link}) {
            try {
                LoadPictureFile(QString::fromStdString(file));
                ADD_FAILURE() << "read " << file;
            } catch (const EInOutError& e) {
                EXPECT_EQ(UiText(e.what()), QString::fromStdString(file) + " ist keine Datei (Ger\u00e4t, FIFO, \u2026)");
            }
        }
        EXPECT_FALSE(fifo.ReaderWaited());
    }
}

TEST_F(RealPictures, TheSamplePicturesLoadOrGiveAClearError) {
    struct Case {
        const char* Name;
        int Width, Height;  // 0: damaged
        const char* Error;
    };
    const Case cases[] = {
        {"testorig.jpg", 227, 149, ""},
        {"kodak-dc210.jpg", 640, 480, ""},
        {"shira_bird8.bmp", 192, 144, ""},
        {"vgl_6434_0018a.bmp", 119, 96, ""},
        {"pal8rle.bmp", 127, 64, ""},
        {"missing-sos.jpg", 0, 0, "Die JPEG-Datei %1 ist besch\u00e4digt oder wird nicht unterst\u00fctzt"},
        {"Bad_shortfile.bmp", 0, 0, "Die Bitmap-Datei %1 ist besch\u00e4digt oder wird nicht unterst\u00fctzt"},
    };
    for (const Case& c : cases) {
        const QString file = kImages + QLatin1String(c.Name);
        QImage image;
        const QString error = LoadError(file, &image);
        if (c.Width == 0) {
            EXPECT_EQ(error, QString::fromUtf8(c.Error).arg(file)) << c.Name;
            continue;
        }
        EXPECT_TRUE(error.isEmpty()) << c.Name << ": " << error.toStdString();
        EXPECT_EQ(image.size(), QSize(c.Width, c.Height)) << c.Name;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32) << c.Name;
        EXPECT_TRUE(AllOpaque(image)) << c.Name;
    }
}

TEST_F(RealPictures, JpegAndBitmapGiveTheSameColours) {
    // The bitmap that the RLE sample shows: its top-left corner is pure red.
    QImage bmp;
    ASSERT_TRUE(LoadError(kImages + "pal8rle.bmp", &bmp).isEmpty());
    EXPECT_EQ(bmp.pixel(0, 0), 0xFFFF0000u);
    // A JPEG decodes to its colours, not its channels swapped: the rose is red.
    QImage jpeg;
    ASSERT_TRUE(LoadError(kImages + "testorig.jpg", &jpeg).isEmpty());
    const QRgb middle = jpeg.pixel(110, 80);
    EXPECT_GT(qRed(middle), 2 * qGreen(middle));
    EXPECT_GT(qRed(middle), 2 * qBlue(middle));
}

TEST_F(RealPictures, TheExtensionDecides) {
    QTemporaryDir dir;
    const QByteArray jpeg = ReadBytes(kImages + "testorig.jpg");
    // Upper case and ".jpeg" are JPEG too.
    EXPECT_TRUE(LoadError(WriteBytes(dir, "KARTE.JPEG", jpeg)).isEmpty());
    // A JPEG named .bmp is read as a bitmap and fails; named .png as PNG.
    EXPECT_TRUE(LoadError(WriteBytes(dir, "karte.bmp", jpeg)).startsWith("Die Bitmap-Datei"));
    EXPECT_TRUE(LoadError(WriteBytes(dir, "karte.PNG", jpeg)).startsWith("Die PNG-Datei"));
    for (const char* name : {"karte.gif", "karte", "karte.jpg.txt"}) {
        const QString file = WriteBytes(dir, name, jpeg);
        EXPECT_EQ(LoadError(file), QStringLiteral("Das Bildformat von %1 wird nicht unterst\u00fctzt (nur .bmp, "
                                                  ".jpg, .jpeg und .png)")
                                       .arg(file))
            << name;
    }
}

TEST_F(RealPictures, DamagedJpegsFailWithoutCrashing) {
    QTemporaryDir dir;
    const QByteArray jpeg = ReadBytes(kImages + "kodak-dc210.jpg");
    const QByteArray cases[] = {
        jpeg.left(jpeg.size() / 2),  // cut off in the middle of the scan
        jpeg.left(200),              // within the headers
        QByteArray("\xFF\xD8\xFF", 3),
        QByteArray(),
        QByteArray(5000, '\x5A'),
    };
    for (const QByteArray& bytes : cases) {
        const QString error = LoadError(WriteBytes(dir, "kaputt.jpg", bytes));
        EXPECT_TRUE(error.startsWith("Die JPEG-Datei")) << bytes.size() << ": " << error.toStdString();
    }
}

// Sets the size in the first SOF marker of a JPEG.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto m = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no SOF marker";
    return jpeg;
}

TEST_F(RealPictures, PicturesTooLargeForMemoryAreRefused) {
    QTemporaryDir dir;
    const QString jpeg =
        WriteBytes(dir, "riesig.jpg", WithJpegSize(ReadBytes(kImages + "testorig.jpg"), 65000, 65000));
    EXPECT_EQ(LoadError(jpeg), QStringLiteral("Das Bild %1 ist zu gro\u00df f\u00fcr den Arbeitsspeicher").arg(jpeg));

    // A bitmap header of 60000 x 60000 pixels, with the pixel data left out: damaged, not allocated.
    QByteArray bmp = ReadBytes(kImages + "shira_bird8.bmp");
    const qint32 huge = 60000;
    std::memcpy(bmp.data() + 18, &huge, 4);
    std::memcpy(bmp.data() + 22, &huge, 4);
    EXPECT_TRUE(LoadError(WriteBytes(dir, "riesig.bmp", bmp)).startsWith("Die Bitmap-Datei"));
}

// In a child process: 0 when loading File with 256 MB of address space to
// spare says that the picture is too large for the memory.
int LoadWithLittleMemory(const QString& file) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) return 2;
    std::fclose(statm);
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = limit;
    if (::setrlimit(RLIMIT_AS, &cap) != 0) return 3;
    const QString expected = QStringLiteral("Das Bild %1 ist zu gro\u00df f\u00fcr den Arbeitsspeicher").arg(file);
    return LoadError(file) == expected ? 0 : 1;
}

// When the memory for a picture cannot be had, the load says so rather than
// leaving the map empty: here the address space is limited to what the process
// has plus 256 MB, and a JPEG claims 15000 x 15000 pixels (900 MB).
TEST_F(RealPictures, APictureTooLargeForTheMemoryLeftSaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString jpeg =
        WriteBytes(dir, "gross.jpg", WithJpegSize(ReadBytes(kImages + "testorig.jpg"), 15000, 15000));
    EXPECT_EXIT(std::_Exit(LoadWithLittleMemory(jpeg)), ::testing::ExitedWithCode(0), "");
}

TEST_F(RealPictures, ImpossibleBitmapHeadersAreDamaged) {
    QTemporaryDir dir;
    const QByteArray good = ReadBytes(kImages + "vgl_6434_0018a.bmp");
    struct Case {
        int Offset;
        qint32 Value;
    };
    // Width 0 or negative, height 0, pixels past the end or inside the headers
    // (Qt's reader would leave rows unwritten), a header larger than the file, 3 bits per pixel.
    const Case cases[] = {{18, 0}, {18, -5}, {22, 0}, {10, 0x7FFFFFFF}, {10, 0}, {10, 20}, {14, -1}, {28, 0}};
    for (const Case& c : cases) {
        QByteArray bmp = good;
        std::memcpy(bmp.data() + c.Offset, &c.Value, 4);
        if (c.Offset == 28) bmp[28] = 3;  // 3 bits per pixel
        EXPECT_TRUE(LoadError(WriteBytes(dir, "falsch.bmp", bmp)).startsWith("Die Bitmap-Datei"))
            << c.Offset << " " << c.Value;
    }
}

TEST_F(RealPictures, ABitmapCutShortIsDamaged) {
    // Qt's reader would answer the first rows and black below them.
    QTemporaryDir dir;
    const QByteArray good = ReadBytes(kImages + "vgl_6434_0018a.bmp");
    EXPECT_TRUE(LoadError(WriteBytes(dir, "kurz.bmp", good.left(good.size() / 2))).startsWith("Die Bitmap-Datei"));
    EXPECT_TRUE(LoadError(WriteBytes(dir, "kurz.bmp", good.left(good.size() - 1))).startsWith("Die Bitmap-Datei"));
    EXPECT_TRUE(LoadError(WriteBytes(dir, "kurz.bmp", good.left(20))).startsWith("Die Bitmap-Datei"));
    const QByteArray rle = ReadBytes(kImages + "pal8rle.bmp");
    EXPECT_TRUE(LoadError(WriteBytes(dir, "kurz.bmp", rle.left(rle.size() / 2))).startsWith("Die Bitmap-Datei"));
}

// A 24-bit bitmap of 3 x 2 pixels, stored top row first when TopDown (negative
// height in the header): top row red, green, blue; bottom row white, black, grey.
QByteArray SmallBitmap(bool topDown) {
    const unsigned char top[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};  // BGR, padded to 12 bytes
    const unsigned char bottom[] = {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    QByteArray bmp(54, '\0');
    auto put32 = [&bmp](int at, qint32 v) { std::memcpy(bmp.data() + at, &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54 + 24);
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, topDown ? -2 : 2);
    bmp[26] = 1;
    bmp[28] = 24;
    const auto* first = topDown ? top : bottom;
    const auto* second = topDown ? bottom : top;
    bmp.append(reinterpret_cast<const char*>(first), 12);
    bmp.append(reinterpret_cast<const char*>(second), 12);
    return bmp;
}

TEST(PictureFile, TopDownBitmapsLoadTheRightWayUp) {
    QTemporaryDir dir;
    for (bool topDown : {false, true}) {
        QImage image;
        ASSERT_EQ(LoadError(WriteBytes(dir, "klein.bmp", SmallBitmap(topDown)), &image), QString()) << topDown;
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u) << topDown;
        EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00u) << topDown;
        EXPECT_EQ(image.pixel(2, 0), 0xFF0000FFu) << topDown;
        EXPECT_EQ(image.pixel(0, 1), 0xFFFFFFFFu) << topDown;
        EXPECT_EQ(image.pixel(2, 1), 0xFF808080u) << topDown;
    }
}

// A run-length bitmap of 120 bytes whose header claims 16000 x 16000 pixels:
// its data ends at once, and the reader would answer a black picture of a
// gigabyte. Made by hand: the two headers, 16 grey palette entries, "end of bitmap".
TEST(PictureFile, ABitmapWhoseDataEndsLongBeforeItsSizeIsDamaged) {
    QTemporaryDir dir;
    auto put32 = [](QByteArray& b, int at, quint32 v) { std::memcpy(b.data() + at, &v, 4); };
    QByteArray bmp(120, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(bmp, 2, 120);
    put32(bmp, 10, 54 + 64);  // pixels after the palette
    put32(bmp, 14, 40);
    put32(bmp, 18, 16000);
    put32(bmp, 22, 16000);
    bmp[26] = 1;              // planes
    bmp[28] = 4;              // bits per pixel
    put32(bmp, 30, 2);        // RLE4
    put32(bmp, 34, 2);        // two bytes of coded data
    put32(bmp, 46, 16);       // palette entries
    for (int i = 0; i < 16; ++i) bmp[54 + 4 * i] = bmp[55 + 4 * i] = bmp[56 + 4 * i] = static_cast<char>(i * 16);
    bmp[118] = 0;
    bmp[119] = 1;  // end of bitmap
    EXPECT_EQ(LoadError(WriteBytes(dir, "leer.bmp", bmp)),
              QStringLiteral("Die Bitmap-Datei %1 ist besch\u00e4digt oder wird nicht unterst\u00fctzt")
                  .arg(dir.filePath("leer.bmp")));

    // The same header over data that codes every row of a small picture loads:
    // 10 x 10, each row one run of 10 pixels and an end of line.
    QByteArray small = bmp.left(118);
    put32(small, 18, 10);
    put32(small, 22, 10);
    for (int row = 0; row < 10; ++row) small.append(QByteArray::fromHex("0a11") + QByteArray::fromHex("0000"));
    small.append(QByteArray::fromHex("0001"));
    put32(small, 34, static_cast<quint32>(small.size() - 118));
    put32(small, 2, static_cast<quint32>(small.size()));
    QImage loaded;
    EXPECT_EQ(LoadError(WriteBytes(dir, "klein.bmp", small), &loaded), QString());
    EXPECT_EQ(loaded.size(), QSize(10, 10));
    EXPECT_EQ(loaded.pixel(5, 5), 0xFF101010u);
}

// Where the scan data of a JPEG starts: just after the header of its first scan.
qsizetype FirstScanData(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    if (sos < 0) return -1;
    const int length = (static_cast<unsigned char>(jpeg[sos + 2]) << 8) | static_cast<unsigned char>(jpeg[sos + 3]);
    return sos + 2 + length;
}

// A photo cut short but ended by an end marker would load as a grey picture:
// damaged when the data ends before half of the picture; a photo that lacks a
// little at the bottom, or carries a few extraneous bytes, still loads.
TEST_F(RealPictures, AJpegCutShortIsDamagedWhenMostOfItIsMissing) {
    QTemporaryDir dir;
    const QByteArray photo = ReadBytes(kImages + "kodak-dc210.jpg");
    const qsizetype data = FirstScanData(photo);
    ASSERT_GT(data, 0);
    const qsizetype scan = photo.size() - 2 - data;  // without the end marker
    const QByteArray end("\xFF\xD9", 2);
    // A progressive copy of the same photo, its scans found by their markers.
    QImage decoded;
    ASSERT_EQ(LoadError(kImages + "kodak-dc210.jpg", &decoded), QString());
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(decoded.convertToFormat(QImage::Format_RGB32)));
    }
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(lastScan, FirstScanData(progressive));
    const qsizetype progressiveData = FirstScanData(progressive);

    struct Case {
        const char* Name;
        QByteArray Bytes;
        bool Loads;
    };
    const Case cases[] = {
        {"a fifth of the scan", photo.left(data + scan / 5) + end, false},
        {"two fifths", photo.left(data + 2 * scan / 5) + end, false},
        {"four fifths", photo.left(data + 4 * scan / 5) + end, true},
        {"extraneous bytes before the end", photo.left(photo.size() - 2) + QByteArray(7, '\x11') + end, true},
        {"progressive, cut in the first scan", progressive.left(progressiveData + 100) + end, false},
        {"progressive, cut in the last scan", progressive.left(lastScan + 300) + end, true},
    };
    for (const Case& c : cases) {
        QImage image;
        const QString error = LoadError(WriteBytes(dir, "kurz.jpg", c.Bytes), &image);
        if (c.Loads) {
            EXPECT_EQ(error, QString()) << c.Name;
            EXPECT_EQ(image.size(), QSize(640, 480)) << c.Name;
        } else {
            EXPECT_EQ(error, QStringLiteral("Die JPEG-Datei %1 ist besch\u00e4digt oder wird nicht unterst\u00fctzt")
                                 .arg(dir.filePath("kurz.jpg")))
                << c.Name;
        }
    }
}

TEST(PictureFile, AnAlphaChannelInTheFilePlaysNoPart) {
    QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(0x00336699u);  // fully transparent
    picture.setPixel(1, 1, 0x80FF0000u);
    const QString file = dir.filePath("alpha.bmp");
    SaveBitmap32(picture, file);
    QImage loaded;
    ASSERT_TRUE(LoadError(file, &loaded).isEmpty());
    EXPECT_TRUE(AllOpaque(loaded));
    EXPECT_EQ(qRed(loaded.pixel(1, 1)), 0xFF);
}

// A PNG written by Qt: Format is the picture's format in memory (with or without alpha).
QByteArray PngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "PNG"));
    return bytes;
}

TEST(PictureFile, PngLoadsOpaqueWithItsColours) {
    QTemporaryDir dir;
    struct Case {
        QImage::Format Format;
        QRgb Pixel;     // as written, at (2, 1)
        QRgb Expected;  // as loaded: the colour, opaque
    };
    const Case cases[] = {
        {QImage::Format_RGB32, 0xFF123456u, 0xFF123456u},
        {QImage::Format_ARGB32, 0x80FF0000u, 0xFFFF0000u},  // half transparent: the colour as stored
        {QImage::Format_Grayscale8, 0xFF808080u, 0xFF808080u},
        {QImage::Format_Indexed8, 0xFF00FF00u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        QImage picture(5, 3, QImage::Format_ARGB32);
        picture.fill(0xFF000000u);
        picture.setPixel(2, 1, c.Pixel);
        const QImage converted = picture.convertToFormat(c.Format);
        const QString file = WriteBytes(dir, "karte.png", PngBytes(converted));
        QImage loaded;
        ASSERT_TRUE(LoadError(file, &loaded).isEmpty()) << int(c.Format);
        EXPECT_EQ(loaded.size(), QSize(5, 3));
        EXPECT_EQ(loaded.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(AllOpaque(loaded));
        EXPECT_EQ(loaded.pixel(2, 1), c.Expected) << int(c.Format);
        EXPECT_EQ(loaded.pixel(0, 0), 0xFF000000u);
    }
}

TEST(PictureFile, DamagedPngsFailWithTheirMessage) {
    QTemporaryDir dir;
    // Noise, so that the compressed data is long enough to cut in the middle.
    QImage picture(64, 64, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, 0xFF000000u | (seed = seed * 1103515245u + 12345u));
    const QByteArray good = PngBytes(picture);
    ASSERT_GT(good.size(), 4000);
    QByteArray flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);  // inside the image data
    const QByteArray cases[] = {good.left(good.size() / 2), good.left(40), good.left(8), QByteArray(), flipped,
                                QByteArray(3000, 'x')};
    for (const QByteArray& bytes : cases) {
        const QString file = WriteBytes(dir, "kaputt.png", bytes);
        EXPECT_EQ(LoadError(file),
                  QStringLiteral("Die PNG-Datei %1 ist besch\u00e4digt oder wird nicht unterst\u00fctzt").arg(file))
            << bytes.size();
    }
}

// The CRC-32 of PNG chunks (ISO 3309, as zlib computes it), bit by bit.
quint32 Crc32(const char* data, qsizetype size) {
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(PictureFile, APngTooLargeForMemoryIsRefused) {
    QTemporaryDir dir;
    QByteArray png = PngBytes(QImage(8, 8, QImage::Format_RGB32));
    ASSERT_EQ(png.mid(12, 4), "IHDR");
    // The header's width and height (big-endian, bytes 16..23) raised to 65000 x 65000, its checksum made to fit.
    for (const int at : {16, 20}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = static_cast<char>(65000 >> 8);
        png[at + 3] = static_cast<char>(65000 & 0xFF);
    }
    const quint32 crc = Crc32(png.constData() + 12, 4 + 13);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    const QString file = WriteBytes(dir, "riesig.png", png);
    EXPECT_EQ(LoadError(file), QStringLiteral("Das Bild %1 ist zu gro\u00df f\u00fcr den Arbeitsspeicher").arg(file));
}

TEST(PictureFile, AMissingFileIsAFileError) {
    EXPECT_THROW(LoadPictureFile(QStringLiteral("/nicht/da/karte.jpg")), EInOutError);
}

}  // namespace
}  // namespace velomar
