#pragma once
// A file that is read as a whole (a log, a map picture, a calibration beside
// it) is a regular file: a FIFO would keep the program waiting for a writer,
// a device (/dev/zero, a receiver's serial port) would never end. Anything
// else is refused, by its name, before it is opened, and once more by what
// was opened, so that nothing put in its place meanwhile is read; the opening
// itself never waits.

#include <cstddef>
#include <string>

namespace velomar {

enum class TFileKind {
    Missing,  // nothing by that name, or a name that cannot be looked up
    Regular,
    Folder,
    Other,    // a FIFO, a device, a socket
};

// What FileName (its bytes as the system gives them) names now, links followed.
TFileKind FileKindOf(const std::string& fileName);

// The message (Windows-1252) that refuses FileName of kind Folder
// (msg::IsAFolder) or Other (msg::NotAFile).
std::string NotAFileMessage(const std::string& fileName, TFileKind kind);
// Throws it as EInOutError, with EISDIR for a folder and EINVAL otherwise.
[[noreturn]] void RaiseNotAFile(const std::string& fileName, TFileKind kind);

class TRegularFile {
public:
    // Opens FileName for reading. Throws EInOutError: RaiseNotAFile for a
    // folder or anything else that is no regular file, otherwise the
    // system's text for a failed open (RaiseFileError).
    explicit TRegularFile(const std::string& fileName);
    ~TRegularFile();
    TRegularFile(TRegularFile&& other) noexcept;
    TRegularFile& operator=(TRegularFile&&) = delete;
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    int Descriptor() const { return fd_; }
    // The size when it was opened.
    std::size_t Size() const { return size_; }
    // All of its bytes from the start, at most MaxBytes; throws EInOutError
    // when they cannot be read.
    std::string ReadAll(std::size_t maxBytes = static_cast<std::size_t>(-1)) const;

private:
    TRegularFile() = default;

    int fd_ = -1;
    std::size_t size_ = 0;
};

}  // namespace velomar
