#pragma once
// The non-empty lines of a log file, in file order, kept as raw bytes.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/big_buffer.h"

namespace velomar {

// All lines share one byte store: the file is read in one piece and each line
// is a range of it, so loading allocates nothing per line.
class TLogLines {
public:
    int Count() const { return static_cast<int>(spanCount_); }
    std::string_view operator[](int index) const {
        const std::uint64_t span = Spans()[index];
        std::size_t length = static_cast<std::size_t>(span >> kOffsetBits);
        if (length == kLongLine) length = LongLineLength(index);
        return {bytes_.data() + (span & kOffsetMask), length};
    }
    // Where line Index begins in RawBytes. Truncate leaves it where it was.
    std::size_t Offset(int index) const { return static_cast<std::size_t>(Spans()[index] & kOffsetMask); }
    // The bytes as read, line ends and empty lines included; Truncate changes none of them.
    std::string_view RawBytes() const { return {bytes_.data(), used_}; }
    void Clear();
    // Appends one line as it is (tests and callers that build lines by hand).
    void Add(std::string_view line);
    // Replaces line Index by its first NewLength characters.
    void Truncate(int index, std::size_t newLength);

    // Reads a file by the line rule: CR, LF and ESC end a line and are dropped,
    // the first Ctrl-Z (26) ends the file, empty lines are not kept. Throws
    // EInOutError when the file cannot be opened or read ("%s ist ein Ordner"
    // for a folder); the lines read before a read error are kept. With
    // CtrlZEndsFile false a Ctrl-Z ends only its line (binary data between the
    // lines of today's receivers holds any byte).
    void LoadFromFile(const std::string& fileName, bool ctrlZEndsFile = true);
    // The same rule on bytes already in memory.
    void LoadFromBytes(std::string_view bytes, bool ctrlZEndsFile = true);

private:
    // A line is one word: its offset in the low 40 bits, its length in the high
    // 24. Longer lines keep their length in LongLines_.
    static constexpr int kOffsetBits = 40;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
    static constexpr std::size_t kLongLine = (std::size_t{1} << (64 - kOffsetBits)) - 1;

    void PushSpan(std::size_t offset, std::size_t length);
    void SetLength(int index, std::size_t length);
    std::size_t LongLineLength(int index) const;
    // Cuts the byte store into lines.
    void SplitLines(bool ctrlZEndsLine);

    // Appends raw bytes to the store, growing it in steps.
    void AppendBytes(const char* data, std::size_t size);
    // Room for at least Size bytes in the store.
    void Reserve(std::size_t size);

    TBigBuffer bytes_;
    std::size_t used_ = 0;  // bytes of bytes_ in use
    // One word per line, in a store that grows without copying.
    TBigBuffer spans_;
    std::size_t spanCount_ = 0;
    std::uint64_t* Spans() { return reinterpret_cast<std::uint64_t*>(spans_.data()); }
    const std::uint64_t* Spans() const { return reinterpret_cast<const std::uint64_t*>(spans_.data()); }
    std::vector<std::pair<int, std::size_t>> longLines_;  // by line index, ascending
};

}  // namespace velomar
