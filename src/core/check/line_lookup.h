#pragma once
// Where a finding stands: the line that made a position, the position whose
// second a line belongs to, a line's editor number and its bytes as read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "check/editor_lines.h"
#include "import/log_lines.h"

namespace velomar {

class TLineLookup {
public:
    // PositionLines: for each position the index of the line that made it, ascending.
    TLineLookup(const TLogLines& lines, const TEditorLines& editor, const std::vector<std::int32_t>& positionLines)
        : lines_(lines), editor_(editor), positionLines_(positionLines) {}

    // -1 when the load did not say.
    std::int32_t LineIndexOfPosition(int position) const;
    // The last position made at or before line Index; -1 when none was.
    std::int32_t PositionOfLine(int index) const;
    std::int32_t EditorLine(int index) const { return index < 0 ? 0 : editor_.Of(index); }
    // Line Index as it was read, also after an importer shortened it (at most
    // TFindings::kRawLength bytes are looked at).
    std::string_view RawLine(int index) const;
    // Adds a finding of Kind at Position, with the line that made the position.
    TCheckFinding* AddAtPosition(TFindings& findings, TCheckKind kind, int position) const;

private:
    const TLogLines& lines_;
    const TEditorLines& editor_;
    const std::vector<std::int32_t>& positionLines_;
};

}  // namespace velomar
