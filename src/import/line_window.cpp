#include "import/line_window.h"

#include <algorithm>

namespace velomar {

void TLineWindow::Start(const TLogLines& lines) {
    lines_ = &lines;
    from_ = to_ = 0;
}

std::string_view TLineWindow::Read(int index) {
    if (!lines_->ReadBesideMapping()) return (*lines_)[index];
    const std::size_t offset = lines_->Offset(index);
    const std::size_t length = lines_->Length(index);
    const std::size_t fileEnd = lines_->RawBytes().size();
    // Kept while it also holds the bytes a look ahead from this line reads
    // (the next messages of a GSV group), or the end of the file.
    if (offset >= from_ && offset + length <= to_ && (to_ - (offset + length) >= size_ / 32 || to_ == fileEnd)) {
        return {bytes_.get() + (offset - from_), length};
    }
    from_ = to_ = 0;
    const std::size_t size = std::min(size_, fileEnd - offset);
    // A line longer than the window is read as the lines give it.
    if (length > size) return (*lines_)[index];
    if (!bytes_) bytes_ = std::make_unique_for_overwrite<char[]>(size_);
    if (!lines_->CopyBeside(offset, bytes_.get(), size)) return (*lines_)[index];
    from_ = offset;
    to_ = offset + size;
    return {bytes_.get(), length};
}

std::string_view TLineWindow::Line(int index) const {
    if (!lines_->ReadBesideMapping()) return (*lines_)[index];
    const std::size_t offset = lines_->Offset(index);
    const std::size_t length = lines_->Length(index);
    if (offset >= from_ && offset + length <= to_) return {bytes_.get() + (offset - from_), length};
    return (*lines_)[index];
}

}  // namespace velomar
