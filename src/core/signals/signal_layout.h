#pragma once
// Where the rows of the signal chart lie: the satellites in the summary's
// order (system, then number), each system's rows under a header of its own.
// Pixels are counted from the top of the whole chart, before scrolling.

#include <vector>

#include "track/satellite_stats.h"

namespace velomar {

inline constexpr int kSignalLabelWidth = 44;   // the labels' column left of the cells
inline constexpr int kSignalRowHeight = 12;    // one satellite
inline constexpr int kSignalHeaderHeight = 16; // the name of a system above its rows

struct TSignalHeader {
    TGnssSystem System = TGnssSystem::None;
    int Top = 0;       // first pixel row of the header
    int FirstRow = 0;  // the system's first satellite row
    int Rows = 0;      // its number of satellites
};

struct TSignalLayout {
    std::vector<int> RowTop;  // first pixel row of each satellite row
    std::vector<TSignalHeader> Headers;
    int Height = 0;  // of the whole chart

    // The satellite row at pixel row Y; -1 on a header or outside the chart.
    int RowAt(int y) const;
};

TSignalLayout LayoutSignalRows(const std::vector<TSatelliteStats>& satellites);

// Where a satellite's cell lies in its row (height kSignalRowHeight, from
// RowTop): the coloured band from row 2 up to row 9, and the frame of a
// satellite in use on rows 1 and 10; rows 0 and 11 stay free.
inline constexpr int kCellBandTop = 2;
inline constexpr int kCellBandBottom = 9;
inline constexpr int kCellFrameTop = 1;
inline constexpr int kCellFrameBottom = 10;

}  // namespace velomar
