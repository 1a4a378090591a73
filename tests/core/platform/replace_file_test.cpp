// Replacing a file in one step: what is refused, what the refusal says, and
// that no temporary file outlives a failure, an exception or an ending signal.
// Whose right to write counts is tried in a child that has become the user
// "nobody" when the tests run as root.
#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_lock.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velomar-replace-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::function<bool(int)> Text(const std::string& text) {
        return [text](int fd) { return WriteAllBytes(fd, text.data(), text.size()); };
    }

    fs::path dir_;
};

// Runs Check in a child process, as the user nobody when the tests run as
// root; answers what Check found wrong ("" when nothing).
std::string InChild(bool asNobody, const std::function<std::string()>& check) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string found;
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            found = "cannot become nobody";
        } else {
            found = check();
        }
        (void)WriteAllBytes(out[1], found.data(), found.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string found;
    char block[256];
    for (ssize_t got; (got = ::read(out[0], block, sizeof block)) > 0;) {
        found.append(block, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) found += " (the child ended abnormally)";
    return found;
}

std::string Expect(bool ok, const std::string& what) { return ok ? std::string() : what + "; "; }

TEST_F(ReplaceFileTest, AFileMadeReadOnlyIsNotReplacedAlsoByRoot) {
    const std::string path = Put("Velomar.ini", "alt\n", 0444);
    EXPECT_FALSE(UserMayWrite(path));
    EXPECT_EQ(ReplaceFile(path, Text("neu\n")), EACCES);
    EXPECT_EQ(Get(path), "alt\n");
    EXPECT_EQ(WriteFailureReason(EACCES, path), "Die Datei ist schreibgesch\xFCtzt.");
    // One write bit is enough for root, the owner's for its owner.
    const std::string writable = Put("b.ini", "alt\n", 0644);
    EXPECT_TRUE(UserMayWrite(writable));
    EXPECT_EQ(ReplaceFile(writable, Text("neu\n")), 0);
    EXPECT_EQ(Get(writable), "neu\n");
    // Through a link: the target decides, and the link stays.
    fs::create_symlink("Velomar.ini", dir_ / "link.ini");
    EXPECT_EQ(ReplaceFile((dir_ / "link.ini").string(), Text("neu\n")), EACCES);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Velomar.ini", "b.ini", "link.ini"}));
}

// The files of another user: as root, a child that is nobody tries them.
TEST_F(ReplaceFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user can be made only by root";
    fs::permissions(dir_, fs::perms::all);  // the folder open to everybody
    const std::string roots = Put("root.ini", "alt\n", 0644);
    const std::string own = Put("own.ini", "alt\n", 0644);
    ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
    const fs::path closed = dir_ / "closed";
    fs::create_directories(closed);
    fs::permissions(closed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string inClosed = (closed / "neu.gpx").string();
    EXPECT_EQ(InChild(true,
                      [&] {
                          return Expect(!UserMayWrite(roots), "root's file writable") +
                                 Expect(ReplaceFile(roots, Text("neu\n")) == EACCES, "root's file replaced") +
                                 Expect(UserMayWrite(own), "own file not writable") +
                                 Expect(ReplaceFile(own, Text("neu\n")) == 0, "own file not replaced") +
                                 Expect(ReplaceFile(inClosed, Text("neu\n")) == EACCES, "closed folder written") +
                                 Expect(WriteFailureReason(EACCES, inClosed) ==
                                            "Keine Berechtigung, im Ordner \"" + closed.string() + "\" zu schreiben.",
                                        "reason: " + WriteFailureReason(EACCES, inClosed)) +
                                 Expect(WriteFailureReason(EACCES, roots) == "Die Datei ist schreibgesch\xFCtzt.",
                                        "reason: " + WriteFailureReason(EACCES, roots));
                      }),
              "");
    EXPECT_EQ(Get(roots), "alt\n");
    EXPECT_EQ(Get(own), "neu\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"closed", "own.ini", "root.ini"}));
    EXPECT_TRUE(fs::is_empty(closed));
}

TEST_F(ReplaceFileTest, AnExceptionWhileWritingLeavesNoTemporaryFile) {
    const std::string path = Put("aus.gpx", "alt\n");
    EXPECT_THROW(ReplaceFile(path,
                             [](int fd) -> bool {
                                 WriteAllBytes(fd, "halb", 4);
                                 throw std::runtime_error("kaputt");
                             }),
                 std::runtime_error);
    EXPECT_EQ(Get(path), "alt\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"aus.gpx"});
}

// A signal that ends the program in the middle of the writing: its handler
// removes the file being filled, and only that.
TEST_F(ReplaceFileTest, RemoveTemporaryFilesTakesTheFileBeingFilled) {
    const std::string path = Put("aus.csv", "alt\n");
    const std::string other = Put("aus.csv.tmp1-1", "fremd\n");
    const std::string found = InChild(false, [&] {
        ::signal(SIGTERM, [](int) {
            RemoveTemporaryFiles();
            ::_exit(0);
        });
        ReplaceFile(path, [](int fd) {
            WriteAllBytes(fd, "halb", 4);
            ::raise(SIGTERM);
            return true;
        });
        return std::string("the handler did not end the child");
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(Get(path), "alt\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"aus.csv", "aus.csv.tmp1-1"}));
    // Done, a replacement leaves nothing for a later signal to remove.
    ASSERT_EQ(ReplaceFile(path, Text("neu\n")), 0);
    RemoveTemporaryFiles();
    EXPECT_EQ(Get(path), "neu\n");
    EXPECT_EQ(Get(other), "fremd\n");
}

TEST_F(ReplaceFileTest, DevicesAndPipesAreWrittenStraightOnlyWhenAsked) {
    EXPECT_EQ(ReplaceFile("/dev/null", Text("x")), EINVAL);
    EXPECT_TRUE(IsDeviceOrPipe("/dev/null"));
    EXPECT_EQ(WriteStraight("/dev/null", Text("x")), 0);
    EXPECT_EQ(WriteStraight("/dev/full", Text("x")), ENOSPC);
    // A regular file is never written over in place.
    const std::string path = Put("a.gpx", "alt\n");
    EXPECT_FALSE(IsDeviceOrPipe(path));
    EXPECT_EQ(WriteStraight(path, Text("neu\n")), EINVAL);
    EXPECT_EQ(Get(path), "alt\n");
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(IsDeviceOrPipe(fifo));
    EXPECT_EQ(ReplaceFile(fifo, Text("x")), EINVAL);
    EXPECT_EQ(WriteFailureReason(EINVAL, fifo), "Das ist keine gew\xF6hnliche Datei, sondern eine Pipe (FIFO).");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ReplaceFileTest, AFileLockIsHeldByOneAtATime) {
    const std::string name = (dir_ / "Velomar.ini.lock").string();
    {
        const TFileLock first(name);
        EXPECT_TRUE(first.Held());
        const TFileLock second(name, std::chrono::milliseconds(30));
        EXPECT_FALSE(second.Held());
    }
    const TFileLock again(name, std::chrono::milliseconds(30));
    EXPECT_TRUE(again.Held());
    // Without a folder to put it in, the program goes on without it.
    EXPECT_FALSE(TFileLock((dir_ / "fehlt" / "x.lock").string(), std::chrono::milliseconds(0)).Held());
}

}  // namespace
}  // namespace velomar
