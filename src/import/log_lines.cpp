#include "import/log_lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "import/line_cutting.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

namespace velomar {
namespace {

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

// Reads Size bytes of Fd from Offset into Data; false when the file gave fewer.
bool ReadAt(int fd, char* data, std::size_t size, std::size_t offset, int& error) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (got == 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::size_t>(got);
    }
    return true;
}

// The second half of a file read and cut on a thread of its own.
struct THalf {
    std::size_t From = 0;      // the half's first byte
    std::size_t End = 0;       // its end: the file's size, or the Ctrl-Z that ends the file
    std::size_t LinesFrom = 0; // after the half's first line end; End when it has none
    bool Read = false;         // all of the half was read (a failure is met again when read as a stream)
    TLineSpans::TWriter Lines; // the lines from LinesFrom on
    const TFileMapping* Mapping = nullptr;  // the file's bytes when it is mapped
    const TFileMapping* GiveBack = nullptr; // the mapping when its pages are given back
};

// Reads bytes From to To of Fd into Into + From; a mapped file is cut
// straight from its mapping (TCutSource).
bool ReadUnlessMapped(int fd, char* into, const TFileMapping* mapping, std::size_t from, std::size_t to, int& error) {
    return mapping != nullptr || ReadAt(fd, into + from, to - from, from, error);
}

void ReadHalf(int fd, char* into, const char* data, std::size_t size, bool ctrlZEndsFile, THalf& half) {
    half.End = size;
    int error = 0;
    half.Read = ReadUnlessMapped(fd, into, half.Mapping, half.From, size, error);
    if (!half.Read) return;
    TCutSource source(data, half.GiveBack);
    if (!ctrlZEndsFile) {
        half.LinesFrom = std::min(size, source.FindFirstLineEnd(half.From, size, true) + 1);
        source.Cut(half.LinesFrom, size, true, half.Lines);
        return;
    }
    // The half's lines begin after its first line end, unless a Ctrl-Z before it ends the file.
    const std::size_t first = std::min(size, source.FindFirstLineEnd(half.From, size, false) + 1);
    half.End = source.FindEndOfFile(half.From, first);
    half.LinesFrom = half.End < first ? half.End : first;
    if (half.End == first) source.CutToEndOfFile(first, size, half.Lines, true, half.End);
}

// Spans that take at most Limit lines.
struct TLimitedSpans {
    struct TFull {};
    TLineSpans& Spans;
    std::size_t Limit;
    void Push(std::size_t offset, std::size_t length) {
        if (Spans.Count() >= Limit) throw TFull{};
        Spans.Push(offset, length);
    }
};

// Gives back the whole pages of [From, To).
void DropPages(void* from, void* to) {
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + kPage - 1) / kPage * kPage;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / kPage * kPage;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

// --- TLineSpans ----------------------------------------------------------

void TLineSpans::Grow(std::size_t slots) {
    if (slots <= capacity_) return;
    const std::size_t capacity = std::max({slots, capacity_ * 2, std::size_t{64} * 1024});
    bases_.Resize((capacity + kGroupLines - 1) / kGroupLines * sizeof(std::uint64_t));
    steps_.Resize(capacity * sizeof(std::uint16_t));
    lengths_.Resize(capacity);
    capacity_ = capacity;
}

void TLineSpans::Push(std::size_t offset, std::size_t length) {
    // Past a terabyte, or past the line count an int holds, a file is too large.
    if ((offset >> 40) != 0 || count_ >= static_cast<std::size_t>(INT32_MAX)) RaiseFileError(EFBIG);
    const std::size_t slot = Slot(count_);
    if (slot >= capacity_) Grow(slot + 1);
    Place(Bases(), Steps(), slot, count_, offset, farLines_);
    Lengths()[slot] = 0;
    ++count_;
    SetLength(count_ - 1, length);
}

void TLineSpans::SetLength(std::size_t index, std::size_t length) {
    std::atomic_ref<std::uint8_t> byte(Lengths()[Slot(index)]);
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

void TLineSpans::Place(std::uint64_t* bases, std::uint16_t* steps, std::size_t slot, std::size_t index,
                       std::size_t offset, std::vector<std::pair<std::size_t, std::size_t>>& farLines) {
    std::uint64_t& base = bases[slot / kGroupLines];
    if (slot % kGroupLines == 0) base = offset;
    if (offset >= base && offset - base < kFar) {
        steps[slot] = static_cast<std::uint16_t>(offset - base);
    } else {
        steps[slot] = kFar;
        farLines.emplace_back(index, offset);
    }
}

std::size_t TLineSpans::FarOffset(std::size_t index) const {
    auto it = std::lower_bound(farLines_.begin(), farLines_.end(), std::make_pair(index, std::size_t{0}));
    return it->second;
}

std::size_t TLineSpans::LongLength(std::size_t index) const {
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
    return std::atomic_ref<std::size_t>(const_cast<std::size_t&>(it->second)).load(std::memory_order_relaxed);
}

TLineSpans::TLengths TLineSpans::CopyLengths(std::size_t from) const {
    TLengths copy;
    copy.From = std::min(from, count_);
    copy.Bytes.resize(count_ - copy.From);
    for (std::size_t i = copy.From; i < count_; ++i) copy.Bytes[i - copy.From] = Lengths()[Slot(i)];
    auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(copy.From, std::size_t{0}));
    copy.Long.assign(it, longLines_.end());
    return copy;
}

void TLineSpans::RestoreLengths(const TLengths& copy, std::size_t from) {
    from = std::max(from, copy.From);
    for (std::size_t i = from; i < count_ && i - copy.From < copy.Bytes.size(); ++i) {
        std::atomic_ref<std::uint8_t>(Lengths()[Slot(i)]).store(copy.Bytes[i - copy.From], std::memory_order_relaxed);
    }
    for (const auto& [index, length] : copy.Long) {
        if (index < from) continue;
        auto it = std::lower_bound(longLines_.begin(), longLines_.end(), std::make_pair(index, std::size_t{0}));
        if (it != longLines_.end() && it->first == index) it->second = length;
    }
}

void TLineSpans::TWriter::Push(std::size_t offset, std::size_t length) {
    // The room holds every line its bytes can make: it never runs out.
    if (count_ == room_) throw std::length_error("line room");
    Place(bases_, steps_, count_, count_, offset, farLines_);
    lengths_[count_] = static_cast<std::uint8_t>(std::min(length, kLongLine));
    if (length >= kLongLine) longLines_.emplace_back(count_, length);
    ++count_;
}

TLineSpans::TWriter TLineSpans::WriterAt(std::size_t first) {
    if (first % kGroupLines != 0) throw std::logic_error("line writer off a group's start");
    TWriter writer;
    writer.bases_ = Bases() + first / kGroupLines;
    writer.steps_ = Steps() + first;
    writer.lengths_ = Lengths() + first;
    writer.room_ = capacity_ > first ? capacity_ - first : 0;
    return writer;
}

void TLineSpans::DropWritten(const TWriter& writer, std::size_t first) {
    const std::size_t from = std::max(first, count_);
    const std::size_t to = first + writer.count_;
    DropPages(Bases() + (from + kGroupLines - 1) / kGroupLines, Bases() + (to + kGroupLines - 1) / kGroupLines);
    DropPages(Steps() + from, Steps() + to);
    DropPages(Lengths() + from, Lengths() + to);
}

void TLineSpans::TakeWritten(const TWriter& writer, std::size_t first) {
    // The slots between the last pushed line and First stay empty: never
    // touched, they take no memory.
    for (const auto& [index, length] : writer.longLines_) longLines_.emplace_back(count_ + index, length);
    for (const auto& [index, offset] : writer.farLines_) farLines_.emplace_back(count_ + index, offset);
    if (writer.count_ > 0 && first > count_) {
        gapAt_ = count_;
        gapSize_ = first - count_;
    }
    count_ += writer.count_;
}

void TLineSpans::Clear() {
    gapAt_ = SIZE_MAX;
    gapSize_ = 0;
    bases_.Release();
    steps_.Release();
    lengths_.Release();
    count_ = 0;
    capacity_ = 0;
    longLines_.clear();
    farLines_.clear();
}

// --- TLogLines -----------------------------------------------------------

void TLogLines::Clear() {
    bytes_.Release();
    mapped_.Release();
    used_ = 0;
    spans_.Clear();
}

void TLogLines::Reserve(std::size_t size) {
    if (size > bytes_.size()) bytes_.Resize(std::max(size, bytes_.size() * 2));
}

void TLogLines::CopyMappedBytes() {
    if (mapped_.data() == nullptr) return;
    TBigBuffer copy(used_);
    if (used_ > 0) std::memcpy(copy.data(), mapped_.data(), used_);
    bytes_ = std::move(copy);
    mapped_.Release();
}

void TLogLines::AppendBytes(const char* data, std::size_t size) {
    if (size == 0) return;
    CopyMappedBytes();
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
    if (MapFile && known && S_ISREG(st.st_mode) && st.st_size > 0 &&
        LoadMapped(fd, static_cast<std::size_t>(st.st_size), ctrlZEndsFile)) {
        return;
    }
    if (known && S_ISREG(st.st_mode) && st.st_size > 0) {
        // One byte more than the file, so the read that meets the end needs no new room.
        Reserve(static_cast<std::size_t>(st.st_size) + 1);
    }
    std::size_t cut = 0;  // bytes before it are cut into lines already
    int readError = 0;
    if (known && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) >= TwoThreadsFromBytes &&
        ReadOnTwoThreads(fd, static_cast<std::size_t>(st.st_size), ctrlZEndsFile, cut, readError)) {
        return;
    }
    if (used_ > 0 && ::lseek(fd, static_cast<off_t>(used_), SEEK_SET) < 0) RaiseFileError(errno);
    constexpr std::size_t kChunk = 1 << 20;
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
    CutLines(Data(), cut, used_, !ctrlZEndsFile, spans_);
    if (readError != 0) RaiseFileError(readError);
}

bool TLogLines::LoadMapped(int fd, std::size_t size, bool ctrlZEndsFile) {
    if (!mapped_.Map(fd, size)) return false;
    std::size_t cut = 0;
    int readError = 0;
    if (size >= TwoThreadsFromBytes && ReadOnTwoThreads(fd, size, ctrlZEndsFile, cut, readError)) return true;
    // One pass, or the rest of one where the two threads left off.
    TCutSource source(mapped_.data(), GivesPagesBack() ? &mapped_ : nullptr);
    used_ = ctrlZEndsFile ? source.FindEndOfFile(0, size) : size;
    source.Cut(cut, used_, !ctrlZEndsFile, spans_);
    return true;
}

bool TLogLines::ReadOnTwoThreads(int fd, std::size_t size, bool ctrlZEndsFile, std::size_t& cut, int& readError) {
    // Each thread reads and cuts its half; the second half's lines begin after
    // its first line end, the line across the middle is the first half's.
    THalf half;
    half.From = size / 2;
    const TFileMapping* mapping = mapped_.data() != nullptr ? &mapped_ : nullptr;
    half.Mapping = mapping;
    const char* data = Data();
    char* into = mapping != nullptr ? nullptr : bytes_.data();
    const TFileMapping* giveBack = GivesPagesBack() ? mapping : nullptr;
    half.GiveBack = giveBack;
    TCutSource source(data, giveBack);
    // The first megabyte tells how many lines the first half will have: the
    // second half's lines are kept from a little beyond that on, so the room
    // between the two stays small (and the pages around it are shared).
    const std::size_t head = std::min<std::size_t>(half.From, std::size_t{1} << 20);
    if (!ReadUnlessMapped(fd, into, mapping, 0, head, readError)) {
        readError = 0;
        return false;
    }
    used_ = head;
    if (ctrlZEndsFile) {
        if (const std::size_t eof = source.FindEndOfFile(0, head); eof < head) {
            used_ = eof;
            source.Cut(0, used_, false, spans_);
            return true;
        }
    }
    cut = source.Cut(0, head, !ctrlZEndsFile, spans_, false);
    // A line takes at least two bytes but the last: the first thread never has
    // more lines than Most (those of the first half and the one across the middle).
    const std::size_t most = (half.From + 1) / 2 + 2;
    const double perByte = static_cast<double>(spans_.Count() + 1) / static_cast<double>(std::max<std::size_t>(cut, 1));
    const std::size_t foretold =
        std::min(most, static_cast<std::size_t>(perByte * static_cast<double>(half.From) * 1.125) + 4096);
    constexpr std::size_t kGroup = TLineSpans::kGroupLines;
    const std::size_t second = (foretold + kGroup - 1) / kGroup * kGroup;  // a writer starts a group
    try {
        spans_.Reserve(second + (size - half.From + 1) / 2 + 1);
        half.Lines = spans_.WriterAt(second);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::thread reader;
    try {
        reader = std::thread([&] {
            try {
                ReadHalf(fd, into, data, size, ctrlZEndsFile, half);
            } catch (...) {
                half.Read = false;
            }
        });
    } catch (...) {
        return false;  // no thread to be had: one thread reads it all
    }
    struct TJoin {
        std::thread& Thread;
        ~TJoin() {
            if (Thread.joinable()) Thread.join();
        }
    } join{reader};
    const bool read = ReadUnlessMapped(fd, into, mapping, head, half.From, readError);
    // The first half's lines stay before the second's: with more lines than
    // the first megabyte foretold, the file is cut again as one stream.
    TLimitedSpans first{spans_, second};
    std::size_t end = half.From;  // of the first half: a Ctrl-Z may end the file in it
    try {
        if (read) {
            used_ = half.From;
            cut = ctrlZEndsFile ? source.CutToEndOfFile(cut, half.From, first, false, end)
                                : source.Cut(cut, half.From, true, first, false);
        }
    } catch (const TLimitedSpans::TFull&) {
        reader.join();
        spans_.Clear();
        cut = 0;
        if (ctrlZEndsFile) {
            // A Ctrl-Z in the first half ends the file there: it is cut in one pass.
            end = source.FindEndOfFile(head, half.From);
            if (end < half.From) {
                used_ = end;
                source.Cut(0, end, false, spans_);
                return true;
            }
        }
        return false;
    }
    reader.join();
    if (end < half.From) {
        // A Ctrl-Z ends the file in the first half: the second half's lines go.
        used_ = end;
        spans_.DropWritten(half.Lines, second);
        return true;
    }
    if (!read || !half.Read) {
        // A short or failed read: the rest is read as a stream, from where this half stopped.
        readError = 0;
        spans_.Clear();
        cut = 0;
        if (!read) used_ = head;
        return false;
    }
    try {
        cut = source.Cut(cut, half.LinesFrom, !ctrlZEndsFile, first);
    } catch (const TLimitedSpans::TFull&) {
        spans_.Clear();
        cut = 0;
        used_ = half.From;
        return false;
    }
    spans_.TakeWritten(half.Lines, second);
    used_ = half.End;
    if (used_ < size || mapping != nullptr) return true;  // a Ctrl-Z ended the file, or the mapping holds what it had
    // A log still being written may have grown since its size was taken: then
    // all is cut again as one stream.
    char more = 0;
    int error = 0;
    if (!ReadAt(fd, &more, 1, size, error) && error == 0) return true;
    spans_.Clear();
    cut = 0;
    return false;
}

void TLogLines::SplitLines(bool ctrlZEndsLine) { CutLines(Data(), 0, used_, ctrlZEndsLine, spans_); }

}  // namespace velomar
