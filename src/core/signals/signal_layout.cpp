#include "signals/signal_layout.h"

#include <algorithm>

namespace velomar {

namespace {

// A log of nonsense numbers can name millions of satellites: rows beyond this
// height are not laid out (their top lies at the chart's end, never shown).
constexpr int kMaxHeight = 1 << 30;

}  // namespace

TSignalLayout LayoutSignalRows(const std::vector<TSatelliteStats>& satellites) {
    TSignalLayout layout;
    layout.RowTop.reserve(satellites.size());
    int y = 0;
    for (std::size_t i = 0; i < satellites.size(); ++i) {
        if (y > kMaxHeight) {
            layout.RowTop.push_back(y);
            continue;
        }
        const TGnssSystem system = satellites[i].Key.System;
        if (layout.Headers.empty() || layout.Headers.back().System != system) {
            layout.Headers.push_back({system, y, static_cast<int>(i), 0});
            y += kSignalHeaderHeight;
        }
        ++layout.Headers.back().Rows;
        layout.RowTop.push_back(y);
        y += kSignalRowHeight;
    }
    layout.Height = y;
    return layout;
}

int TSignalLayout::RowAt(int y) const {
    if (y < 0 || y >= Height || RowTop.empty()) return -1;
    // The last row starting at or above Y.
    const auto after = std::upper_bound(RowTop.begin(), RowTop.end(), y);
    if (after == RowTop.begin()) return -1;
    const int row = static_cast<int>(after - RowTop.begin()) - 1;
    return y < RowTop[static_cast<std::size_t>(row)] + kSignalRowHeight ? row : -1;
}

}  // namespace velomar
