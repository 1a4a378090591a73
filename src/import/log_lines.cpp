#include "import/log_lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "import/byte_scan.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

namespace velomar {
namespace {

constexpr char kEndOfFile = 26;
constexpr char kEscape = 27;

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

// Cuts Size bytes of Data into lines and pushes them to Spans.
void CutLines(const char* data, std::size_t size, bool ctrlZEndsLine, TLineSpans& spans) {
    const char* start = data;
    const char* const end = data + size;
    while (start < end) {
        const char* stop = ctrlZEndsLine ? FindFirstOf4(start, end, '\n', '\r', kEscape, kEndOfFile)
                                         : FindFirstOf3(start, end, '\n', '\r', kEscape);
        if (stop > start) spans.Push(static_cast<std::size_t>(start - data), static_cast<std::size_t>(stop - start));
        start = stop + 1;
    }
}

}  // namespace

// --- TLineSpans ----------------------------------------------------------

void TLineSpans::Grow(std::size_t count) {
    if (count <= capacity_) return;
    const std::size_t capacity = std::max({count, capacity_ * 2, std::size_t{64} * 1024});
    offsets_.Resize(capacity * sizeof(std::uint32_t));
    lengths_.Resize(capacity);
    capacity_ = capacity;
}

void TLineSpans::Push(std::size_t offset, std::size_t length) {
    // Past a terabyte, or past the line count an int holds, a file is too large.
    if ((offset >> 40) != 0 || count_ >= static_cast<std::size_t>(INT32_MAX)) RaiseFileError(EFBIG);
    if (count_ == capacity_) Grow(count_ + 1);
    while ((offset >> 32) > highStarts_.size()) highStarts_.push_back(count_);
    Offsets()[count_] = static_cast<std::uint32_t>(offset);
    Lengths()[count_] = 0;
    ++count_;
    SetLength(count_ - 1, length);
}

void TLineSpans::SetLength(std::size_t index, std::size_t length) {
    std::atomic_ref<std::uint8_t> byte(Lengths()[index]);
    if (length < kLongLine) {
        byte.store(static_cast<std::uint8_t>(length), std::memory_order_relaxed);
        return;
    }
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
    if (it != longLines_.end() && it->first == index) {
        // A line only ever gets shorter: a long line's entry exists already.
        std::atomic_ref<std::size_t>(it->second).store(length, std::memory_order_relaxed);
        byte.store(static_cast<std::uint8_t>(kLongLine), std::memory_order_relaxed);
    } else {
        byte.store(static_cast<std::uint8_t>(kLongLine), std::memory_order_relaxed);
        longLines_.insert(it, {index, length});
    }
}

std::size_t TLineSpans::LongLength(std::size_t index) const {
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
    return std::atomic_ref<std::size_t>(const_cast<std::size_t&>(it->second)).load(std::memory_order_relaxed);
}

TLineSpans::TLengths TLineSpans::CopyLengths(std::size_t from) const {
    TLengths copy;
    copy.From = std::min(from, count_);
    copy.Bytes.assign(Lengths() + copy.From, Lengths() + count_);
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(copy.From, std::size_t{0}));
    copy.Long.assign(it, longLines_.end());
    return copy;
}

void TLineSpans::RestoreLengths(const TLengths& copy, std::size_t from) {
    from = std::max(from, copy.From);
    for (std::size_t i = from; i < count_ && i - copy.From < copy.Bytes.size(); ++i) {
        std::atomic_ref<std::uint8_t>(Lengths()[i]).store(copy.Bytes[i - copy.From], std::memory_order_relaxed);
    }
    for (const auto& [index, length] : copy.Long) {
        if (index < from) continue;
        auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
        if (it != longLines_.end() && it->first == index) it->second = length;
    }
}

void TLineSpans::Clear() {
    offsets_.Release();
    lengths_.Release();
    count_ = 0;
    capacity_ = 0;
    longLines_.clear();
    highStarts_.clear();
}

// --- TLogLines -----------------------------------------------------------

void TLogLines::Clear() {
    bytes_.Release();
    used_ = 0;
    spans_.Clear();
}

void TLogLines::Reserve(std::size_t size) {
    if (size > bytes_.size()) bytes_.Resize(std::max(size, bytes_.size() * 2));
}

void TLogLines::AppendBytes(const char* data, std::size_t size) {
    if (size == 0) return;
    Reserve(used_ + size);
    std::memcpy(bytes_.data() + used_, data, size);
    used_ += size;
}

void TLogLines::Add(std::string_view line) {
    spans_.Push(used_, line.size());
    AppendBytes(line.data(), line.size());
}

void TLogLines::Truncate(int index, std::size_t newLength) {
    if (newLength < (*this)[index].size()) spans_.SetLength(static_cast<std::size_t>(index), newLength);
}

void TLogLines::LoadFromBytes(std::string_view bytes, bool ctrlZEndsFile) {
    Clear();
    std::size_t end = ctrlZEndsFile ? bytes.find(kEndOfFile) : std::string_view::npos;
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    AppendBytes(bytes.data(), bytes.size());
    SplitLines(!ctrlZEndsFile);
}

void TLogLines::LoadFromFile(const std::string& fileName, bool ctrlZEndsFile) {
    Clear();
    if (fileName.empty() || fileName.find('\0') != std::string::npos) RaiseFileError(EINVAL);
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileError(errno);
    TFileHandle file(fd);

    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    // Reading a folder would fail with a bare error number.
    if (known && S_ISDIR(st.st_mode)) throw EInOutError(FormatMessage(msg::IsAFolder, Utf8ToCp1252(fileName)), EISDIR);
    if (known && S_ISREG(st.st_mode) && st.st_size > 0) {
        // One byte more than the file, so the read that meets the end needs no new room.
        Reserve(static_cast<std::size_t>(st.st_size) + 1);
    }
    constexpr std::size_t kChunk = 1 << 20;
    int readError = 0;
    for (;;) {
        if (bytes_.size() == used_) Reserve(used_ + std::max(used_, kChunk));
        ssize_t got = ::read(fd, bytes_.data() + used_, bytes_.size() - used_);
        if (got < 0) {
            if (errno == EINTR) continue;
            readError = errno;
            break;
        }
        if (got == 0) break;
        const char* fresh = bytes_.data() + used_;
        used_ += static_cast<std::size_t>(got);
        // Nothing after a Ctrl-Z is ever read.
        if (const void* eof = ctrlZEndsFile ? std::memchr(fresh, kEndOfFile, static_cast<std::size_t>(got)) : nullptr) {
            used_ = static_cast<std::size_t>(static_cast<const char*>(eof) - bytes_.data());
            break;
        }
    }
    SplitLines(!ctrlZEndsFile);
    if (readError != 0) RaiseFileError(readError);
}

void TLogLines::SplitLines(bool ctrlZEndsLine) { CutLines(Data(), used_, ctrlZEndsLine, spans_); }

}  // namespace velomar
