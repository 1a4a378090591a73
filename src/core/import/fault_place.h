#pragma once
// Where a faulty-line entry stands in its log.

#include <cstdint>

namespace velomar {

// Line: the index of the line the entry quotes (or whose field it quotes),
// counted as the lines were read, from 0. Position: the last position made at
// or before that line, the position of the line's second (its index in the
// track). -1 when there is none.
struct TFaultPlace {
    std::int32_t Line = -1;
    std::int32_t Position = -1;

    bool operator==(const TFaultPlace&) const = default;
};

}  // namespace velomar
