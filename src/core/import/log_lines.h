#pragma once
// The non-empty lines of a log file, in file order, kept as raw bytes.

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/line_spans.h"
#include "platform/big_buffer.h"
#include "platform/file_mapping.h"
#include "platform/processors.h"

namespace velomar {

// All lines share one byte store: the file is read in one piece and each line
// is a range of it, so loading allocates nothing per line.
class TLogLines {
public:
    int Count() const { return static_cast<int>(spans_.Count()); }
    std::string_view operator[](int index) const {
        const auto i = static_cast<std::size_t>(index);
        return {Data() + spans_.Offset(i), spans_.Length(i)};
    }
    // Where the lines lie, for readers that look them up themselves (TLineReader).
    const TLineSpans& Spans() const { return spans_; }
    TLineSpans& Spans() { return spans_; }
    // Where line Index begins in RawBytes. Truncate leaves it where it was.
    std::size_t Offset(int index) const { return spans_.Offset(static_cast<std::size_t>(index)); }
    std::size_t Length(int index) const { return spans_.Length(static_cast<std::size_t>(index)); }
    // The line that holds byte Offset of RawBytes (the line before it when the
    // byte lies between lines); -1 before the first line.
    int LineOfOffset(std::size_t offset) const {
        int lo = 0, hi = Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Offset(mid) <= offset) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo - 1;
    }
    // Whether the lines are ranges of a mapped file.
    bool Mapped() const { return mapped_.data() != nullptr; }
    // Whether bytes of the mapped file were lost under the reading (the file
    // cut short, a failing disk) and read as zeros: see ReadLostMappedBytesAsZeros.
    bool LostBytes() const { return mapped_.LostBytes(); }
    // Whether a mapped file's pages are given back behind its readers
    // (the cutting, an importer), its lines being read once (not LinesReadAgain).
    bool GivesPagesBack() const { return Mapped() && !LinesReadAgain; }
    // Gives the pages of bytes From to To of a mapped file back (see TFileMapping::GiveBack).
    void GiveBack(std::size_t from, std::size_t to) const { mapped_.GiveBack(from, to); }
    // The bytes as read, line ends and empty lines included; Truncate changes none of them.
    std::string_view RawBytes() const { return {Data(), used_}; }
    void Clear();
    // Appends one line as it is (tests and callers that build lines by hand).
    void Add(std::string_view line);
    // Replaces line Index by its first NewLength characters.
    void Truncate(int index, std::size_t newLength);
    // The lengths of lines From to To - 1 (at most Count-1), to undo truncations with RestoreLengths.
    TLineSpans::TLengths CopyLengths(int from, int to = INT_MAX) const {
        return spans_.CopyLengths(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
    void RestoreLengths(const TLineSpans::TLengths& copy, int from) {
        spans_.RestoreLengths(copy, static_cast<std::size_t>(from));
    }

    // Reads a file by the line rule: CR, LF and ESC end a line and are dropped,
    // the first Ctrl-Z (26) ends the file, empty lines are not kept. Only a
    // regular file is read (TRegularFile). Throws EInOutError when the file
    // cannot be opened or read; the lines read before a read error are kept,
    // none of a mapped file that lost bytes (RaiseLostBytes). With
    // CtrlZEndsFile false a Ctrl-Z ends only its line (binary data between the
    // lines of today's receivers holds any byte).
    void LoadFromFile(const std::string& fileName, bool ctrlZEndsFile = true);
    // The same rule on bytes already in memory.
    void LoadFromBytes(std::string_view bytes, bool ctrlZEndsFile = true);

    // A file is read and cut on as many threads as it has pieces of
    // ThreadBytes, at most Threads (log_lines_threads.cpp).
    int Threads = WorkThreads();
    std::size_t ThreadBytes = std::size_t{4} << 20;
    // Regular files are mapped instead of read, for a program that is done
    // with the lines long before anyone could cut the file short (see
    // platform/file_mapping.h); the lines are the same either way. The
    // cutting (line_cutting.h) and an importer (line_reader.h) read a mapped
    // file straight through the mapping and give its pages back behind them:
    // the program's memory never holds more than a few pieces of the file.
    bool MapFile = false;
    // With a mapped file: its lines will all be read again after the import
    // (the log check reads them), so its pages are kept, each touched once.
    bool LinesReadAgain = false;

private:
    const char* Data() const { return mapped_.data() != nullptr ? mapped_.data() : bytes_.data(); }
    // Cuts [0, used_) of the bytes into lines.
    void SplitLines(bool ctrlZEndsLine);
    // The pieces a file of Size bytes is cut in, each on a thread of its own.
    std::size_t CuttingPieces(std::size_t size) const;
    // Reads the Size bytes of a regular file and cuts them on several threads;
    // false when the rest is to be read as a stream from used_ (Cut: the
    // bytes before it are cut already). A mapped file is only cut.
    bool ReadOnThreads(int fd, std::size_t size, bool ctrlZEndsFile, std::size_t& cut, int& readError);
    // Maps a regular file of Size bytes and cuts it; false when it cannot be mapped.
    bool LoadMapped(int fd, std::size_t size, bool ctrlZEndsFile);
    // Lines added by hand after a mapped file go to a copy of its bytes.
    void CopyMappedBytes();
    // Appends raw bytes to the store, growing it in steps.
    void AppendBytes(const char* data, std::size_t size);
    // Room for at least Size bytes in the store.
    void Reserve(std::size_t size);

    TBigBuffer bytes_;
    TFileMapping mapped_;  // in place of bytes_ when the file is mapped
    std::size_t used_ = 0;  // bytes in use, of bytes_ or of the mapping
    TLineSpans spans_;
};

// Throws the EInOutError of a file whose mapped bytes were lost while it was read.
[[noreturn]] void RaiseLostBytes(const std::string& fileName);

}  // namespace velomar
