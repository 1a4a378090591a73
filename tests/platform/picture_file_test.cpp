// Map pictures from files: the real sample pictures, damaged ones and the limits.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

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
    // A JPEG named .bmp is read as a bitmap and fails.
    EXPECT_TRUE(LoadError(WriteBytes(dir, "karte.bmp", jpeg)).startsWith("Die Bitmap-Datei"));
    for (const char* name : {"karte.png", "karte", "karte.jpg.txt"}) {
        const QString file = WriteBytes(dir, name, jpeg);
        EXPECT_EQ(LoadError(file), QStringLiteral("Das Bildformat von %1 wird nicht unterst\u00fctzt (nur .bmp, "
                                                  ".jpg und .jpeg)")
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

TEST(PictureFile, AMissingFileIsAFileError) {
    EXPECT_THROW(LoadPictureFile(QStringLiteral("/nicht/da/karte.jpg")), EInOutError);
}

}  // namespace
}  // namespace velomar
