// Files that are read as a whole: a regular file opens; a FIFO, a device, a
// socket or a folder is refused by a message that names it, and nothing
// waits for a FIFO's writer.
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "fifo_guard.h"
#include "platform/errors.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velomar-regular-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(RegularFile, ARegularFileOpensWithItsSizeAndReadsWhole) {
    const std::string name = Path("log.nmea");
    std::ofstream(name, std::ios::binary) << "$GPGGA,1\r\n$GPGGA,2\r\n";
    EXPECT_EQ(FileKindOf(name), TFileKind::Regular);
    const TRegularFile file(name);
    EXPECT_GE(file.Descriptor(), 0);
    EXPECT_EQ(file.Size(), 20u);
    EXPECT_EQ(file.ReadAll(), "$GPGGA,1\r\n$GPGGA,2\r\n");
    EXPECT_EQ(file.ReadAll(6), "$GPGGA");
    // A link to a regular file is one too.
    fs::create_symlink(name, Path("link.nmea"));
    EXPECT_EQ(TRegularFile(Path("link.nmea")).ReadAll(), "$GPGGA,1\r\n$GPGGA,2\r\n");
}

// Each is refused at once, by a message that begins with its name; a FIFO
// without a writer is never waited on (its guard would have to come).
TEST_F(RegularFile, WhatIsNoRegularFileIsRefusedByItsName) {
    test::TFifoGuard fifo(Path("fifo.nmea"));
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink("/dev/zero", Path("zero.nmea"));
    const std::string socketName = Path("socket");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketName.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(Path("ordner.nmea"));

    const std::string notAFile = " ist keine Datei (Ger\xE4t, FIFO, \x85)";
    struct Case {
        std::string Name;
        TFileKind Kind;
        int Code;
        std::string Message;
    };
    const Case cases[] = {
        {fifo.Path(), TFileKind::Other, EINVAL, fifo.Path() + notAFile},
        {"/dev/null", TFileKind::Other, EINVAL, "/dev/null" + notAFile},
        {"/dev/urandom", TFileKind::Other, EINVAL, "/dev/urandom" + notAFile},
        {Path("zero.nmea"), TFileKind::Other, EINVAL, Path("zero.nmea") + notAFile},
        {socketName, TFileKind::Other, EINVAL, socketName + notAFile},
        {Path("ordner.nmea"), TFileKind::Folder, EISDIR, Path("ordner.nmea") + " ist ein Ordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FileKindOf(c.Name), c.Kind);
        EXPECT_EQ(NotAFileMessage(c.Name, c.Kind), c.Message);
        try {
            TRegularFile file(c.Name);
            ADD_FAILURE() << "opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code, c.Code);
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    ::close(listening);
    EXPECT_FALSE(fifo.ReaderWaited());
}

TEST_F(RegularFile, AMissingFileHasTheSystemsText) {
    EXPECT_EQ(FileKindOf(Path("fehlt.nmea")), TFileKind::Missing);
    EXPECT_EQ(FileKindOf(""), TFileKind::Missing);
    for (const auto& [name, code, text] :
         {std::tuple{Path("fehlt.nmea"), ENOENT, "Datei nicht gefunden"},
          std::tuple{Path("fehlt/log.nmea"), ENOENT, "Datei nicht gefunden"},
          std::tuple{std::string(), EINVAL, "Ung\xFCltiger Dateiname"}}) {
        SCOPED_TRACE(name);
        try {
            TRegularFile file(name);
            ADD_FAILURE() << "opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code, code);
            EXPECT_EQ(e.Message(), text);
        }
    }
}

// A name of Latin-1 bytes opens as the system gives it; in a message its
// stray byte shows as the character for "not shown" (0x81 decodes to U+FFFD).
TEST_F(RegularFile, ANameThatIsNoUtf8OpensAndIsShownInMessages) {
    const std::string name = Path("r\xE4" "der.nmea");
    std::ofstream(name, std::ios::binary) << "$GPGGA\r\n";
    EXPECT_EQ(TRegularFile(name).ReadAll(), "$GPGGA\r\n");
    test::TFifoGuard fifo(Path("k\xE4" "se.nmea"));
    try {
        TRegularFile file(fifo.Path());
        ADD_FAILURE() << "opened";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), Path("k\x81se.nmea") + " ist keine Datei (Ger\xE4t, FIFO, \x85)");
    }
}

}  // namespace
}  // namespace velomar
