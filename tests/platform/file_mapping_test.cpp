// Files mapped read-only, and the end of a program whose mapped file is cut
// short under it: a word and exit code 2 instead of a crash.
#include "platform/file_mapping.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
    // Read beside the mapping: any part of it, nothing beyond its end.
    std::string beside(bytes.size(), ' ');
    ASSERT_TRUE(mapping.ReadBeside(0, beside.data(), bytes.size()));
    EXPECT_EQ(beside, bytes);
    ASSERT_TRUE(mapping.ReadBeside(4090, beside.data(), 20));
    EXPECT_EQ(beside.substr(0, 20), bytes.substr(4090, 20));
    EXPECT_FALSE(mapping.ReadBeside(bytes.size() - 3, beside.data(), 4));
    EXPECT_FALSE(mapping.ReadBeside(bytes.size() + 1, beside.data(), 0));
    // A file cut short: the bytes it no longer holds are not to be had.
    ASSERT_EQ(::ftruncate(file.fd(), 4096), 0);
    EXPECT_TRUE(mapping.ReadBeside(0, beside.data(), 4096));
    EXPECT_FALSE(mapping.ReadBeside(4000, beside.data(), 200));
    mapping.Release();
    EXPECT_EQ(mapping.data(), nullptr);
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
