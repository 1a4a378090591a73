// Files mapped read-only, and a mapped file cut short under its program: a
// word (once) and exit code 2 instead of a crash, or zeros and the loss told
// afterwards for a program that goes on.
#include "platform/file_mapping.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "resident_memory.h"

namespace velomar {
namespace {

// A file of its own in the system's temp folder, removed at the end.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        char name[] = "/tmp/velomar-mapping-XXXXXX";
        fd_ = ::mkstemp(name);
        path_ = name;
        if (fd_ >= 0 && !bytes.empty()) {
            EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        }
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string path_;
};

TEST(FileMapping, MapsTheFileAsItIs) {
    std::string bytes(3 * 4096 + 17, 'x');
    bytes[0] = '\0';
    bytes[4096] = '\x1a';
    bytes.back() = '\xff';
    TempFile file(bytes);
    TFileMapping mapping;
    ASSERT_TRUE(mapping.Map(file.fd(), bytes.size()));
    EXPECT_EQ(std::string(mapping.data(), mapping.size()), bytes);
    mapping.Release();
    EXPECT_EQ(mapping.data(), nullptr);
}

// Pages given back leave the program's memory; their bytes read the same.
TEST(FileMapping, PagesGivenBackReadTheSame) {
    constexpr std::size_t kPage = 4096;
    std::string bytes(64 * kPage + 100, 'x');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / kPage) % 26);
    TempFile file(bytes);
    TFileMapping mapping;
    ASSERT_TRUE(mapping.Map(file.fd(), bytes.size()));
    const auto touchAll = [&] { return std::string(mapping.data(), mapping.size()); };
    ASSERT_EQ(touchAll(), bytes);
    const long all = test::ResidentKiBAround(mapping.data());
    ASSERT_EQ(all, 65 * 4);  // 64 pages and the last, partly filled one
    // From within page 3 to within page 20: pages 3 to 19, not the one that holds the end.
    mapping.GiveBack(3 * kPage + 10, 20 * kPage + 5);
    EXPECT_EQ(test::ResidentKiBAround(mapping.data()), all - 17 * 4);
    // Up to the end of the file: its last page too; a range past the end stops there.
    mapping.GiveBack(60 * kPage, bytes.size() + 5000);
    EXPECT_EQ(test::ResidentKiBAround(mapping.data()), all - 17 * 4 - 5 * 4);
    // Nothing for an empty range, or one within a page.
    mapping.GiveBack(30 * kPage + 1, 30 * kPage + 1);
    mapping.GiveBack(31 * kPage + 1, 31 * kPage + 4000);
    EXPECT_EQ(test::ResidentKiBAround(mapping.data()), all - 17 * 4 - 5 * 4);
    EXPECT_EQ(touchAll(), bytes);
    EXPECT_EQ(test::ResidentKiBAround(mapping.data()), all);
}

TEST(FileMapping, WhatCannotBeMappedSaysSo) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    TFileMapping mapping;
    EXPECT_FALSE(mapping.Map(ends[0], 4096));
    ::close(ends[0]);
    ::close(ends[1]);
    TempFile empty("");
    EXPECT_FALSE(mapping.Map(empty.fd(), 0));
}

TEST(FileMappingDeathTest, AFileCutShortEndsTheProgramWithAWord) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempFile file(std::string(3 * 4096, 'x'));
            TFileMapping mapping;
            if (!mapping.Map(file.fd(), 3 * 4096)) std::exit(1);
            EndProgramOnLostMappedBytes("Datei gekürzt\n");
            if (::ftruncate(file.fd(), 100) != 0) std::exit(1);
            volatile char c = mapping.data()[2 * 4096 + 5];
            (void)c;
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "Datei gekürzt");
}

// Several threads meet the loss at once (the cutting and the importer run
// on many): the word comes once. The pipe it goes to is full, so the first
// thread waits in its write until the others have met the loss too.
TEST(FileMapping, ThreadsMeetingTheLossTogetherEndTheProgramWithOneWord) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[0]);
        ::fcntl(STDERR_FILENO, F_SETFL, O_NONBLOCK);
        while (::write(STDERR_FILENO, "-", 1) == 1) {
        }
        ::fcntl(STDERR_FILENO, F_SETFL, 0);
        constexpr std::size_t kPage = 4096;
        TempFile file(std::string(16 * kPage, 'x'));
        TFileMapping mapping;
        if (!mapping.Map(file.fd(), 16 * kPage)) ::_exit(1);
        EndProgramOnLostMappedBytes("Datei gekürzt\n");
        if (::ftruncate(file.fd(), 0) != 0) ::_exit(1);
        std::atomic<bool> go{false};
        std::vector<std::thread> readers;
        for (std::size_t k = 0; k < 8; ++k) {
            readers.emplace_back([&, k] {
                while (!go.load()) {
                }
                volatile char c = mapping.data()[(2 * k + 1) * kPage];
                (void)c;
            });
        }
        go.store(true);
        for (std::thread& t : readers) t.join();
        ::_exit(0);
    }
    ::close(ends[1]);
    // Time for every thread to meet the loss, then the pipe is read empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string written;
    char block[4096];
    for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;) written.append(block, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::size_t words = 0;
    for (std::size_t at = written.find("Datei gekürzt"); at != std::string::npos; at = written.find("Datei gekürzt", at + 1))
        ++words;
    EXPECT_EQ(words, 1u);
}

// A program that goes on: the bytes lost read as zeros from the page touched
// on, those before stay, and the mapping tells of the loss.
TEST(FileMapping, BytesLostUnderAProgramThatGoesOnReadAsZeros) {
    constexpr std::size_t kPage = 4096;
    TempFile file(std::string(4 * kPage, 'x'));
    TFileMapping mapping;
    ASSERT_TRUE(mapping.Map(file.fd(), 4 * kPage));
    ReadLostMappedBytesAsZeros();
    EXPECT_EQ(mapping.data()[3 * kPage], 'x');
    EXPECT_FALSE(mapping.LostBytes());
    ASSERT_EQ(::ftruncate(file.fd(), kPage + 100), 0);
    EXPECT_EQ(mapping.data()[3 * kPage + 7], '\0');
    EXPECT_TRUE(mapping.LostBytes());
    EXPECT_EQ(mapping.data()[2 * kPage], '\0');
    EXPECT_EQ(std::string(mapping.data(), kPage + 100), std::string(kPage + 100, 'x'));
    // A mapping made anew knows of no loss.
    mapping.Release();
    ASSERT_TRUE(mapping.Map(file.fd(), kPage + 100));
    EXPECT_FALSE(mapping.LostBytes());
    EXPECT_EQ(mapping.data()[kPage + 99], 'x');
}

TEST(FileMappingDeathTest, AnyOtherBusErrorStaysFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempFile file(std::string(4096, 'x'));
            TFileMapping mapping;
            if (!mapping.Map(file.fd(), 4096)) std::exit(1);
            EndProgramOnLostMappedBytes("Datei gekürzt\n");
            ::raise(SIGBUS);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace velomar
