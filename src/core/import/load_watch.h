#pragma once
// What a caller can learn from a load besides the track: the lines as they
// were read, before an importer rewrites any of them, and which line made
// each position. The log check (src/check/) looks at a load this way.

#include <cstdint>
#include <vector>

#include "import/log_lines.h"
#include "import/scan_file_type.h"

namespace velomar {

class ILoadWatch {
public:
    virtual ~ILoadWatch() = default;
    // The lines as read, before the importer runs; Format is what the format
    // detection found (Unknown also when there were too few lines to ask).
    virtual void LinesRead(const TLogLines& lines, TLogFormat format) = 0;
    // Where the importer notes, for each position it adds to the track, the
    // index (in Lines) of the line that made it; null when nobody asks.
    virtual std::vector<std::int32_t>* PositionLines() = 0;
};

}  // namespace velomar
