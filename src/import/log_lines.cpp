#include "import/log_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace velomar {
namespace {

constexpr char kEndOfFile = 26;

class TFileHandle {
public:
    explicit TFileHandle(int fd) : fd_(fd) {}
    ~TFileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void TLogLines::Clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    spans_.clear();
    spans_.shrink_to_fit();
}

void TLogLines::Add(std::string_view line) {
    spans_.push_back({bytes_.size(), line.size()});
    bytes_.append(line);
}

void TLogLines::Truncate(int index, std::size_t newLength) {
    Span& s = spans_[static_cast<std::size_t>(index)];
    if (newLength < s.Length) s.Length = newLength;
}

void TLogLines::LoadFromBytes(std::string bytes) {
    Clear();
    bytes_ = std::move(bytes);
    std::size_t end = bytes_.find(kEndOfFile);
    if (end != std::string::npos) bytes_.resize(end);
    SplitFrom(0);
}

void TLogLines::LoadFromFile(const std::string& fileName) {
    Clear();
    if (fileName.empty() || fileName.find('\0') != std::string::npos) RaiseFileError(EINVAL);
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileError(errno);
    TFileHandle file(fd);

    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // One byte more than the file, so the read that meets the end needs no new room.
        bytes_.reserve(static_cast<std::size_t>(st.st_size) + 1);
    }
    constexpr std::size_t kChunk = 1 << 20;
    int readError = 0;
    for (;;) {
        std::size_t old = bytes_.size();
        if (bytes_.capacity() == old) bytes_.reserve(old + std::max(old, kChunk));
        std::size_t room = bytes_.capacity() - old;
        bytes_.resize(old + room);
        ssize_t got = ::read(fd, bytes_.data() + old, room);
        if (got < 0) {
            if (errno == EINTR) {
                bytes_.resize(old);
                continue;
            }
            readError = errno;
            bytes_.resize(old);
            break;
        }
        bytes_.resize(old + static_cast<std::size_t>(got));
        if (got == 0) break;
        // Nothing after a Ctrl-Z is ever read.
        if (std::memchr(bytes_.data() + old, kEndOfFile, static_cast<std::size_t>(got)) != nullptr) break;
    }
    std::size_t end = bytes_.find(kEndOfFile);
    if (end != std::string::npos) bytes_.resize(end);
    SplitFrom(0);
    if (readError != 0) RaiseFileError(readError);
}

void TLogLines::SplitFrom(std::size_t from) {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    // A good guess at the line count keeps the span list from growing in steps.
    if (spans_.empty() && size > 0) spans_.reserve(size / 48 + 16);
    std::size_t start = from;
    std::size_t i = from;
    while (i < size) {
        // Find the next line end: LF, CR or ESC.
        const char* nl = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
        std::size_t stop = nl ? static_cast<std::size_t>(nl - data) : size;
        for (std::size_t k = i; k < stop; ++k) {
            char c = data[k];
            if (c == '\r' || c == 27) {
                stop = k;
                break;
            }
        }
        if (stop > start) spans_.push_back({start, stop - start});
        start = i = stop + 1;
    }
}

}  // namespace velomar
