#include "check/editor_lines.h"

#include <algorithm>

namespace velomar {

std::int32_t LineBreaksIn(std::string_view gap) {
    std::int32_t breaks = 0;
    for (std::size_t i = 0; i < gap.size(); ++i) {
        if (gap[i] == '\n' || (gap[i] == '\r' && (i + 1 == gap.size() || gap[i + 1] != '\n'))) ++breaks;
    }
    return breaks;
}

void TEditorLines::Clear() {
    steps_.clear();
    delta_ = 0;
    breaks_ = 0;
    end_ = 0;
    next_ = 0;
}

std::int32_t TEditorLines::Begin(std::string_view bytes, std::size_t start, int index) {
    if (index != next_) {
        // Only the next line can be numbered from the bytes between.
        return Of(index);
    }
    if (start == end_ + 1 && bytes[end_] == '\n') {
        ++breaks_;  // the common case
    } else if (start == end_ + 2 && bytes[end_] == '\r' && bytes[end_ + 1] == '\n') {
        ++breaks_;
    } else if (index == 0 || start > end_) {
        breaks_ += LineBreaksIn(bytes.substr(std::min(end_, bytes.size()), start - std::min(end_, start)));
    } else {
        // Lines added by hand, with nothing between them: each is a line of its own.
        ++breaks_;
    }
    end_ = start;
    ++next_;
    const std::int32_t number = breaks_ + 1;
    const std::int32_t delta = number - (index + 1);
    if (delta != delta_) {
        steps_.push_back({index, delta});
        delta_ = delta;
    }
    return number;
}

std::int32_t TEditorLines::Of(int index) const {
    if (index < 0) return 0;
    auto it = std::upper_bound(steps_.begin(), steps_.end(), index,
                               [](int i, const TStep& s) { return i < s.Index; });
    const std::int32_t delta = it == steps_.begin() ? 0 : std::prev(it)->Delta;
    return index + 1 + delta;
}

std::int32_t TEditorLines::Count(std::string_view bytes) const {
    const std::size_t from = std::min(end_, bytes.size());
    std::int32_t count = breaks_ + LineBreaksIn(bytes.substr(from));
    // A last line without a line end is a line all the same.
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++count;
    return count;
}

}  // namespace velomar
