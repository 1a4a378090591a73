/*
 * Leads from a position to its line and back by way of the ascending list of position lines, and
 * fetches a line's bytes from the text as read, so that a finding can carry both.
 */
#include "check/line_lookup.h"

#include <algorithm>

#include "check/sentence_check.h"
#include "import/byte_scan.h"

namespace velomar {

// Also -1 for every position once the list is empty; EditorLine then gives 0 and RawLine an empty
// view.
std::int32_t TLineLookup::LineIndexOfPosition(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < positionLines_.size()
               ? positionLines_[static_cast<std::size_t>(position)]
               : -1;
}

std::int32_t TLineLookup::PositionOfLine(int index) const {
    if (index < 0) return -1;
    const auto it = std::upper_bound(positionLines_.begin(), positionLines_.end(), index);
    return static_cast<std::int32_t>(it - positionLines_.begin()) - 1;
}

std::string_view TLineLookup::RawLine(int index) const {
    if (index < 0 || index >= lines_.Count()) return {};
    const std::string_view bytes = lines_.RawBytes();
    const std::size_t start = lines_.Offset(index);
    if (start >= bytes.size()) return {};
    const std::size_t most = std::min(bytes.size() - start, TFindings::kRawLength);
    const char* p = bytes.data() + start;
    // The bytes that end a line in reading: LF, CR, ESC and Ctrl-Z.
    const char* end = FindFirstOf4(p, p + most, '\n', '\r', 27, 26);
    return {p, static_cast<std::size_t>(end - p)};
}

TCheckFinding* TLineLookup::AddAtPosition(TFindings& findings, TCheckKind kind, int position) const {
    const std::int32_t index = LineIndexOfPosition(position);
    TCheckFinding* f = findings.Add(kind, index, EditorLine(index), position);
    // Add can answer null, which is passed on, so callers must test the result before writing the
    // text.
    if (f != nullptr) SetRaw(*f, RawLine(index));
    return f;
}

}  // namespace velomar
