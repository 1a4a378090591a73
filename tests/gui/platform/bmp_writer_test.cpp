/*
 * Checks the 32-bit bitmap encoder in memory and the save functions that put its bytes on disk.
 * The encoding tests read header fields and pixels back through small little-endian readers, so
 * they depend on the byte layout alone. The file tests work in a directory of their own, take the
 * encoder's result as the expected content where bytes are compared, and list the directory to
 * show that nothing else stays behind. Failures are provoked with real obstacles in the file
 * system, a file size limit and an empty strip, and are mostly told apart by the errno value in
 * the exception.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>

#include "platform/bmp_writer.h"
#include "platform/errors.h"
#include "platform/ui_text.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so it shows up as a failed
// comparison.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The iterators do not convert to bytes, so the braces choose the range constructor. They read
    // the raw buffer, which keeps bytes that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the bytes 36 00 00 00 give 54. Reading past the end throws from at(), so an
// encoding that is too short fails the test.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened before its shift, since a byte of 0x80 or more moved by 24 would not
    // fit a signed int.
    return std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8 | std::uint32_t(b.at(at + 2)) << 16 |
           std::uint32_t(b.at(at + 3)) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// The pixel at column X of the file's row Row (row 0 is the first stored, the bottom one).
std::uint32_t StoredPixel(const std::vector<std::uint8_t>& b, int width, int row, int x) {
    // Rows need no padding, as four bytes per pixel already end on the four-byte boundary that BMP
    // asks for. With width 3, row 1 and x 2 the offset is 54 + (3 + 2) * 4 = 74.
    return U32(b, BmpHeaderSize + (std::size_t(row) * width + x) * 4);
}

// Gives each test an empty directory and removes it afterwards, also when an assertion has ended
// the test early.
class BmpFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time in separate processes
        // out of each other's directory.
        dir_ = fs::temp_directory_path() /
               ("velomar_bmp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; a missing directory
        // is no error here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    QString Path(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }
    // Lists files and folders of the top level only. The order is unspecified, so a test that
    // expects more than one name has to sort first.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

// A 3 × 2 picture with a different colour in every pixel, one half transparent.
QImage SamplePicture() {
    // A new QImage holds uninitialised memory, so every pixel has to be set. This format keeps
    // colour and alpha unmultiplied, so 0x80FF8000 can be expected back exactly.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFFFF0000u);
    image.setPixel(1, 0, 0xFF00FF00u);
    image.setPixel(2, 0, 0xFF0000FFu);
    image.setPixel(0, 1, 0xFF123456u);
    image.setPixel(1, 1, 0x80FF8000u);
    image.setPixel(2, 1, 0xFFFFFFFFu);
    return image;
}

TEST(BmpEncoding, HeadersDescribeA32BitBottomUpPictureWithoutCompression) {
    struct Case {
        int width, height;
    };
    // The empty picture must still give a complete header, 54 bytes with no pixels after it.
    for (const Case c : {Case{3, 2}, Case{1, 1}, Case{640, 3}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        QImage image(c.width, c.height, QImage::Format_ARGB32);
        image.fill(0xFF336699u);
        const std::vector<std::uint8_t> b = EncodeBitmap32(image);
        const std::uint32_t pixelBytes = std::uint32_t(c.width) * std::uint32_t(c.height) * 4;
        // Stops the test on a wrong size, because the next lines index the vector without a range
        // check. For 640 x 3 the size is 54 + 7680 = 7734.
        ASSERT_EQ(b.size(), 54u + pixelBytes);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), 54u + pixelBytes);  // bfSize
        EXPECT_EQ(U32(b, 6), 0u);                // reserved
        EXPECT_EQ(U32(b, 10), 54u);              // bfOffBits
        EXPECT_EQ(U32(b, 14), 40u);              // biSize
        EXPECT_EQ(U32(b, 18), std::uint32_t(c.width));
        EXPECT_EQ(U32(b, 22), std::uint32_t(c.height));  // positive: bottom-up
        EXPECT_EQ(U16(b, 26), 1u);                       // planes
        EXPECT_EQ(U16(b, 28), 32u);                      // bits per pixel
        EXPECT_EQ(U32(b, 30), 0u);                       // BI_RGB
        EXPECT_EQ(U32(b, 34), pixelBytes);
        EXPECT_EQ(U32(b, 46), 0u);  // colours used
        EXPECT_EQ(U32(b, 50), 0u);  // important colours
    }
}

TEST(BmpEncoding, RowsBottomUpAndPixelsAsBlueGreenRedAlpha) {
    const std::vector<std::uint8_t> b = EncodeBitmap32(SamplePicture());
    // The first stored row is the picture's bottom row.
    EXPECT_EQ(StoredPixel(b, 3, 0, 0), 0xFF123456u);
    EXPECT_EQ(StoredPixel(b, 3, 0, 1), 0x80FF8000u);
    EXPECT_EQ(StoredPixel(b, 3, 0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(StoredPixel(b, 3, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(StoredPixel(b, 3, 1, 2), 0xFF0000FFu);
    // Byte by byte: blue, green, red, alpha.
    const std::size_t red = BmpHeaderSize + 3 * 4;
    // The red pixel opens the second stored row, after three pixels of the bottom row: 54 + 12 =
    // 66.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + red, b.begin() + red + 4)),
              (std::vector<std::uint8_t>{0x00, 0x00, 0xFF, 0xFF}));
    const std::size_t half = BmpHeaderSize + 1 * 4;
    // 0x80FF8000 is stored lowest byte first, which puts the alpha value 0x80 last.
    EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + half, b.begin() + half + 4)),
              (std::vector<std::uint8_t>{0x00, 0x80, 0xFF, 0x80}));
}

TEST(BmpEncoding, OtherPictureFormatsAreWrittenAsArgb) {
    struct Case {
        const char* name;
        QImage image;
        std::uint32_t stored;
    };
    QImage rgb32(1, 1, QImage::Format_RGB32);
    rgb32.fill(QColor(10, 20, 30));
    QImage rgb888(1, 1, QImage::Format_RGB888);
    rgb888.fill(QColor(200, 100, 50));
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied memory holds red as about 128 here, so the encoder has to divide by alpha
    // again to arrive at the expected 0xFF.
    premultiplied.fill(QColor(255, 0, 0, 128));
    QImage indexed(1, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3)});
    // Fills with colour index 0, not with a colour; the table entry set before turns it into 1, 2,
    // 3.
    indexed.fill(0);
    const Case cases[] = {
        {"RGB32 is opaque", rgb32, 0xFF0A141Eu},
        {"RGB888", rgb888, 0xFFC86432u},
        {"premultiplied is stored straight", premultiplied, 0x80FF0000u},
        {"indexed", indexed, 0xFF010203u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredPixel(EncodeBitmap32(c.image), 1, 0, 0), c.stored);
    }
}

TEST_F(BmpFile, SavedFileHoldsTheEncodingAndReadsBack) {
    const QImage picture = SamplePicture();
    const QString name = Path("profil.bmp");
    SaveBitmap32(picture, name);
    EXPECT_EQ(ReadBytes(name.toStdString()), EncodeBitmap32(picture));
    EXPECT_EQ(Entries(), std::vector<std::string>{"profil.bmp"});

    // Another reader sees the same colours in the same places.
    const QImage back(name);
    // A file that Qt cannot read gives a null image, and the loop must not ask that for pixels.
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is masked out, because the fourth byte of an uncompressed 32-bit BMP has no
            // agreed meaning and a reader may ignore it.
            EXPECT_EQ(back.pixel(x, y) & 0xFFFFFFu, picture.pixel(x, y) & 0xFFFFFFu) << x << "," << y;
        }
    }
}

TEST_F(BmpFile, ReplacesALargerFileAndKeepsItsAccessRights) {
    const QString name = Path("karte.bmp");
    {
        std::ofstream old(name.toStdString(), std::ios::binary);
        // Much longer than the new 78 bytes, so old content left at the end would show in the file
        // size.
        old << std::string(5000, 'x');
    }
    fs::permissions(name.toStdString(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveBitmap32(SamplePicture(), name);
    EXPECT_EQ(fs::file_size(name.toStdString()), 54u + 24u);
    EXPECT_EQ(fs::status(name.toStdString()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(BmpFile, WritesThroughASymbolicLink) {
    const QString real = Path("real.bmp");
    const QString link = Path("link.bmp");
    // The link points to a file that does not exist yet: saving has to create the target and leave
    // the link a link.
    fs::create_symlink(real.toStdString(), link.toStdString());
    SaveBitmap32(SamplePicture(), link);
    EXPECT_TRUE(fs::is_symlink(link.toStdString()));
    EXPECT_EQ(fs::file_size(real.toStdString()), 54u + 24u);
}

TEST_F(BmpFile, UnwritablePlacesRaiseAGermanErrorAndLeaveNothingBehind) {
    {
        // The inner block closes the stream, so the file is complete before it is used as if it
        // were a folder.
        std::ofstream plain((dir_ / "datei").string());
        plain << "kein Ordner";
    }
    fs::create_directory(dir_ / "ordner.bmp");
    struct Case {
        const char* name;
        std::string relative;
        int code;
        std::string reason;
    };
    // The reasons are Windows-1252 bytes, like the exception text. The last one comes from
    // FileErrorText itself, so that case checks the code and the place of the reason, not its
    // wording.
    const Case cases[] = {
        {"folder missing", "fehlt/bild.bmp", ENOENT, "Datei nicht gefunden"},
        {"file in the way of a folder", "datei/bild.bmp", ENOTDIR, "Ung\xFCltiger Dateiname"},
        {"a folder by that name", "ordner.bmp", EISDIR, FileErrorText(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = Path(c.relative);
        try {
            SaveBitmap32(SamplePicture(), name);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code, c.code);
            EXPECT_EQ(std::string(e.what()),
                      "Datei \"" + CoreText(name) + "\" kann nicht erstellt werden.\r" + c.reason);
        }
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "ordner.bmp"));
    // The folder must survive the failed save, and no temporary file may have been left inside it.
    EXPECT_TRUE(fs::is_empty(dir_ / "ordner.bmp"));
    auto names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"datei", "ordner.bmp"}));
}

TEST_F(BmpFile, NoFileNameIsAnError) {
    EXPECT_THROW(SaveBitmap32(SamplePicture(), QString()), EInOutError);
}

// The disk fills up while the rows are written: here a file size limit stands in.
TEST_F(BmpFile, AFailedWriteLeavesNoPartialFileAndTheOldOneUntouched) {
    const QString name = Path("voll.bmp");
    {
        std::ofstream old(name.toStdString(), std::ios::binary);
        old << "alt";
    }
    QImage big(512, 512, QImage::Format_ARGB32);  // 1 MiB of pixels
    big.fill(0xFF00FF00u);

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, which allows it to be raised again without privileges. 64
    // KiB is far below the 1 MiB of pixels, so the write breaks off midway.
    small.rlim_cur = 64 * 1024;
    // By default this signal ends the process. When it is ignored, the write fails with EFBIG and
    // the error can travel as an exception.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int code = 0;
    try {
        SaveBitmap32(big, name);
    } catch (const EInOutError& e) {
        code = e.Code;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler apply to the whole process, so both are put back before anything is
    // checked.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(Entries(), std::vector<std::string>{"voll.bmp"});
    const std::vector<std::uint8_t> old = ReadBytes(name.toStdString());
    EXPECT_EQ(std::string(old.begin(), old.end()), "alt");
}

// A picture painted strip by strip from the bottom up makes the same file as
// the whole picture; strips of one row and strips that do not divide the height.
TEST_F(BmpFile, StripsMakeTheSameFileAsTheWholePicture) {
    const QImage picture = SamplePicture();
    // The picture is two rows high: 1 needs two strips, 2 fits exactly, and 3 and 256 have to be
    // cut down to the rows there are.
    for (int rows : {1, 2, 3, 256}) {
        SCOPED_TRACE(rows);
        const QString name = Path("streifen.bmp");
        std::vector<std::pair<int, int>> asked;
        SaveBitmap32Strips(
            picture.size(), name,
            [&](QImage& strip, int top, int count) {
                asked.emplace_back(top, count);
                strip = picture.copy(0, top, picture.width(), count);
            },
            rows);
        EXPECT_EQ(ReadBytes(name.toStdString()), EncodeBitmap32(picture));
        ASSERT_FALSE(asked.empty());
        // From the bottom up, without gaps.
        EXPECT_EQ(asked.front().first + asked.front().second, picture.height());
        // Only the two ends are compared here; a gap or a wrong order in between would already
        // show in the byte comparison.
        EXPECT_EQ(asked.back().first, 0);
    }
}

// A strip that cannot be painted (no memory for it) fails the write: no file is left.
TEST_F(BmpFile, AStripWithoutMemoryFailsTheWrite) {
    const QString name = Path("leer.bmp");
    try {
        // A null image is how the callback reports that it got no memory; the writer has to turn
        // it into ENOMEM.
        SaveBitmap32Strips(QSize(40, 30), name, [](QImage& strip, int, int) { strip = QImage(); });
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code, ENOMEM);
        EXPECT_NE(std::string(e.what()).find("Zu wenig Arbeitsspeicher"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace velomar
