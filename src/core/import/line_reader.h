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
    void Start(TLogLines& lines) {
        lines_ = &lines;
        giveBack_ = lines.GivesPagesBack();
        behind_ = SIZE_MAX;
        run_ = {};
    }
    // Line Index, the next line read.
    std::string_view Read(int index) {
        const auto i = static_cast<std::size_t>(index);
        if (!run_.Holds(i)) run_ = lines_->Spans().RunOf(i);
        const std::string_view line = InRun(i);
        if (giveBack_) Passed(static_cast<std::size_t>(line.data() - lines_->RawBytes().data()));
        return line;
    }
    // Replaces line Index, the line read last (of Length bytes), by its first NewLength bytes.
    void Truncate(int index, std::size_t length, std::size_t newLength) {
        const auto i = static_cast<std::size_t>(index);
        if (newLength < length) lines_->Spans().SetLengthAt(i, i + run_.Shift, newLength);
    }
    // Line Index, at or a little ahead of the line read last (a look ahead gives nothing back).
    std::string_view Line(int index) const {
        const auto i = static_cast<std::size_t>(index);
        return run_.Holds(i) ? InRun(i) : (*lines_)[index];
    }

private:
    // Line I, which lies in Run_.
    std::string_view InRun(std::size_t i) const {
        const TLineSpans& spans = lines_->Spans();
        const std::size_t slot = i + run_.Shift;
        return {lines_->RawBytes().data() + spans.OffsetAt(i, slot), spans.LengthAt(i, slot)};
    }

    // The reading has come to byte Offset.
    void Passed(std::size_t offset) {
        if (behind_ == SIZE_MAX || offset < behind_) {
            behind_ = offset;  // the first line, or one before those given back
        } else if (offset - behind_ >= 2 * step_) {
            lines_->GiveBack(behind_, offset - step_);
            behind_ = offset - step_;
        }
    }

    TLogLines* lines_ = nullptr;
    TLineSpans::TRun run_;  // of the line read last
    std::size_t step_;
    bool giveBack_ = false;
    std::size_t behind_ = SIZE_MAX;  // the first byte not given back; SIZE_MAX before the first line
};

}  // namespace velomar
