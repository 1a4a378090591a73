#pragma once
// Reading a stretch of a UBX stream into positions: the whole log in one
// pass, or one part of it on a thread of its own. A part that does not begin
// at the start of the log notes what it took from the state it began with
// (the receiver's week, leap seconds and monitor state), so that the parts can
// be joined into exactly what one pass makes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "import/log_lines.h"
#include "import/progress.h"
#include "import/ubx_epoch.h"
#include "import/ubx_stream.h"
#include "track/gps.h"

namespace velomar {

struct TUbxPart {
    std::unique_ptr<TGPSPosList> Track = std::make_unique<TGPSPosList>();
    std::vector<std::int32_t> Lines;  // the line of each position
    // Positions made before the part's first monitor message (and not given
    // one behind their NAV-EOE): their monitor values are those of the start.
    std::vector<int> PendingMonitor;
    // A position's time took the week or leap seconds of the start.
    bool TimeUsedStart = false;
    TUbxReceiver End;  // the receiver's state where the part ended
    TStreamCounts Counts;
    int NmeaLines = 0, GgaLines = 0, ShortFrames = 0, UnknownFrames = 0;
    std::size_t Begin = 0;  // where its first piece began
    // It ended at the end, or on a NAV frame at Stop that opens a new epoch.
    bool StoppedExactly = true;
};

// Reads the pieces from byte Begin (a piece's start) up to the first piece at
// or after Stop, with the receiver's state Start; Progress (may be null)
// gets the position in KiB, GiveBack the pages behind the reading.
void ReadUbxPart(const TLogLines& lines, std::size_t begin, std::size_t stop, const TUbxReceiver& start,
                 TUbxPart& part, IProgress* progress, bool giveBack);

// Where a part that begins near From may begin: the first UBX frame at or
// after From, then the first NAV frame that opens an epoch (its iTOW differs
// from the NAV frame before, or NAV-EOE came between); npos when there is
// none before Limit.
std::size_t UbxEpochStartAfter(std::string_view bytes, std::size_t from, std::size_t limit);

}  // namespace velomar
