#pragma once
// The non-empty lines of a log file, in file order, kept as raw bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velomar {

// All lines share one byte store: the file is read in one piece and each line
// is a range of it, so loading allocates nothing per line.
class TLogLines {
public:
    int Count() const { return static_cast<int>(spans_.size()); }
    std::string_view operator[](int index) const {
        const Span& s = spans_[static_cast<std::size_t>(index)];
        return {bytes_.data() + s.Offset, s.Length};
    }
    void Clear();
    // Appends one line as it is (tests and callers that build lines by hand).
    void Add(std::string_view line);
    // Replaces line Index by its first NewLength characters.
    void Truncate(int index, std::size_t newLength);

    // Reads a file by the line rule: CR, LF and ESC end a line and are dropped,
    // the first Ctrl-Z (26) ends the file, empty lines are not kept. Throws
    // EInOutError when the file cannot be opened or read; the lines read before
    // a read error are kept.
    void LoadFromFile(const std::string& fileName);
    // The same rule on bytes already in memory.
    void LoadFromBytes(std::string bytes);

private:
    struct Span {
        std::size_t Offset;
        std::size_t Length;
    };
    // Cuts Bytes_ from From on into lines.
    void SplitFrom(std::size_t from);

    std::string bytes_;
    std::vector<Span> spans_;
};

}  // namespace velomar
