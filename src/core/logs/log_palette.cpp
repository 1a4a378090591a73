/*
 * Counts the uses of each palette colour in order and keeps the lowest count; the strict
 * comparison leaves ties with the earlier colour.
 */
#include "logs/log_palette.h"

#include <algorithm>

namespace velomar {

TColor32 NextLogColour(std::span<const TColor32> used) {
    std::size_t best = 0;
    std::ptrdiff_t bestCount = -1;
    for (std::size_t i = 0; i < kLogColours.size(); ++i) {
        const std::ptrdiff_t count = std::count(used.begin(), used.end(), kLogColours[i]);
        if (bestCount < 0 || count < bestCount) {
            best = i;
            bestCount = count;
        }
    }
    return kLogColours[best];
}

}  // namespace velomar
