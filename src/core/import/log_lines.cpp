/*
 * Loads a log from a file or from bytes in memory, or takes it line by line, and keeps its text as
 * one run of used_ bytes with the lines' places in spans_. The text lies either in the mapped file
 * or in bytes_; appending to a mapped log first copies it over. A file is mapped if possible, else
 * read, on several threads or in one stream, and then cut into lines. Both loads empty the object
 * first, so views of earlier lines end there.
 */
#include "import/log_lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <stdexcept>
#include <unistd.h>

#include "import/line_cutting.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regular_file.h"

namespace velomar {

// --- TLogLines -----------------------------------------------------------

void TLogLines::Clear() {
    bytes_.Release();
    mapped_.Release();
    used_ = 0;
    spans_.Clear();
}

void TLogLines::Reserve(std::size_t size) {
    // At least doubles the buffer, so that adding many short lines seldom resizes it. The size of
    // bytes_ is room; only used_ tells how much is filled.
    if (size > bytes_.size()) bytes_.Resize(std::max(size, bytes_.size() * 2));
}

void TLogLines::CopyMappedBytes() {
    if (mapped_.data() == nullptr) return;
    TBigBuffer copy(used_);
    if (used_ > 0) std::memcpy(copy.data(), mapped_.data(), used_);
    // The copy is complete before the mapping goes, and views into the mapping end with it.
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
    // Pushed before the bytes are appended, while used_ is still the offset at which this line
    // will begin.
    spans_.Push(used_, line.size());
    AppendBytes(line.data(), line.size());
}

// Only the noted length changes: the bytes stay, and so do the offsets of the lines behind. A
// longer length is ignored.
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
    const TRegularFile file(fileName);
    const int fd = file.Descriptor();
    const std::size_t size = file.Size();
    if (MapFile && size > 0 && LoadMapped(fd, size, ctrlZEndsFile)) {
        if (LostBytes()) {
            // Zeros in place of the lost bytes are no lines of the file.
            Clear();
            RaiseLostBytes(fileName);
        }
        return;
    }
    // One byte more than the file, so the read that meets the end needs no new room.
    if (size > 0) Reserve(size + 1);
    std::size_t cut = 0;  // bytes before it are cut into lines already
    int readError = 0;
    // When the threads do not finish the file, cut and used_ say how far they came, and the loop
    // below goes on from there.
    if (CuttingPieces(size) > 1 && ReadOnThreads(fd, size, ctrlZEndsFile, cut, readError)) return;
    if (used_ > 0 && ::lseek(fd, static_cast<off_t>(used_), SEEK_SET) < 0) RaiseFileError(errno);
    constexpr std::size_t kChunk = 1 << 20;
    for (;;) {
        // Without a known size the room grows from 1 MiB to 2, then 4, doubling from there.
        if (bytes_.size() == used_) Reserve(used_ + std::max(used_, kChunk));
        ssize_t got = ::read(fd, bytes_.data() + used_, bytes_.size() - used_);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Kept until the lines read so far are cut, then raised.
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

void RaiseLostBytes(const std::string& fileName) {
    throw EInOutError(FormatMessage(msg::CutWhileReading, FileNameToCp1252(fileName)), EIO);
}

bool TLogLines::LoadMapped(int fd, std::size_t size, bool ctrlZEndsFile) {
    if (!mapped_.Map(fd, size)) return false;
    std::size_t cut = 0;
    int readError = 0;
    if (CuttingPieces(size) > 1 && ReadOnThreads(fd, size, ctrlZEndsFile, cut, readError)) return true;
    // One pass, or the rest of one where the threads left off.
    TCutSource source(mapped_.data(), GivesPagesBack() ? &mapped_ : nullptr);
    // Must be set before the cutting, which ends at used_.
    used_ = ctrlZEndsFile ? source.FindEndOfFile(0, size) : size;
    source.Cut(cut, used_, !ctrlZEndsFile, spans_);
    return true;
}

void TLogLines::SplitLines(bool ctrlZEndsLine) { CutLines(Data(), 0, used_, ctrlZEndsLine, spans_); }

}  // namespace velomar
