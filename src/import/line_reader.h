#pragma once
// The lines of a log as an importer reads them, from the top. The lines of a
// mapped file that are read only once (see TLogLines::GivesPagesBack) come
// straight from the mapping, and the pages that the reading has left well
// behind are given back as it goes on: however large the file, the program's
// memory holds only the stretch of it being read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/log_lines.h"

namespace velomar {

class TLineReader {
public:
    static constexpr std::size_t kStep = std::size_t{512} << 10;
    // Pages are given back a Step at a time, a Step behind the line read.
    explicit TLineReader(std::size_t step = kStep) : step_(step) {}

    // Reads Lines from now on.
    void Start(const TLogLines& lines) {
        lines_ = &lines;
        giveBack_ = lines.GivesPagesBack();
        behind_ = SIZE_MAX;
    }
    // Line Index, the next line read.
    std::string_view Read(int index) {
        const std::size_t offset = lines_->Offset(index);
        const std::string_view line(lines_->RawBytes().data() + offset, lines_->Length(index));
        if (giveBack_) Passed(offset);
        return line;
    }
    // Line Index, at or a little ahead of the line read last (a look ahead gives nothing back).
    std::string_view Line(int index) const { return (*lines_)[index]; }

private:
    // The reading has come to byte Offset.
    void Passed(std::size_t offset) {
        if (behind_ == SIZE_MAX || offset < behind_) {
            behind_ = offset;  // the first line, or one before those given back
        } else if (offset - behind_ >= 2 * step_) {
            lines_->GiveBack(behind_, offset - step_);
            behind_ = offset - step_;
        }
    }

    const TLogLines* lines_ = nullptr;
    std::size_t step_;
    bool giveBack_ = false;
    std::size_t behind_ = SIZE_MAX;  // the first byte not given back; SIZE_MAX before the first line
};

}  // namespace velomar
