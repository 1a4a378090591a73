#pragma once
// The lines of a log as an importer reads them, from the top. For a mapped
// file they come through a buffer of the importer's own, read beside the
// mapping a piece at a time: the mapping's pages are never touched, which
// costs far less than touching each of them for the first time, and they
// stay out of the program's memory. Lines in memory are passed through.

#include <cstddef>
#include <memory>
#include <string_view>

#include "import/log_lines.h"

namespace velomar {

class TLineWindow {
public:
    static constexpr std::size_t kSize = std::size_t{128} << 10;
    explicit TLineWindow(std::size_t size = kSize) : size_(size) {}

    // Reads Lines from now on, the window empty.
    void Start(const TLogLines& lines);
    // Line Index, the next line read: unless the window holds it and some
    // bytes beyond it, the window moves on to begin with it. Text given
    // before stays valid until the window moves.
    std::string_view Read(int index);
    // Line Index from the window when it holds it, else as the lines give it
    // (a look ahead never moves the window).
    std::string_view Line(int index) const;

private:
    const TLogLines* lines_ = nullptr;
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
    std::size_t from_ = 0;  // the bytes held: from_ to to_ of the file
    std::size_t to_ = 0;
};

}  // namespace velomar
