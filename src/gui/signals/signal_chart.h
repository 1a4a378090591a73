#pragma once
// The picture of the signal chart: one row per satellite, grouped by system,
// one column per position along the profile graph's x axis, each cell in the
// colour of the satellite's signal-to-noise ratio on the sky view's scale,
// framed while the satellite is in use, empty where it was not reported.

#include <QImage>
#include <QSize>

#include <vector>

#include "platform/colour32.h"
#include "signals/signal_layout.h"
#include "track/gps.h"
#include "track/satellite_stats.h"

namespace velomar {

inline constexpr TColor32 kNoPositionColour = 0xFFE6E6E6u;  // a column without a position
inline constexpr TColor32 kLabelBackground = 0xFFF4F4F4u;
inline constexpr TColor32 kInUseFrame = 0xFF000000u;
inline constexpr TColor32 kChartSeparator = 0xFFA0A0A0u;  // between the labels and the cells

// What the picture shows, and which part of the whole chart.
struct TSignalScene {
    const TGPSPosList* Track = nullptr;
    const TSignalSummary* Summary = nullptr;
    const TSignalLayout* Layout = nullptr;
    const std::vector<int>* Columns = nullptr;  // the position each chart column shows, -1 for none
    int ScrollX = 0;  // the chart column at the left edge of the cells
    int ScrollY = 0;  // the chart's pixel row at the top of the picture
};

// The header text of a system's rows: its name and its number of satellites,
// "GPS (12)"; "Satelliten (12)" when the log did not tell the system.
QString SignalHeaderText(TGnssSystem system, int satellites);

// Picture becomes Size pixels (Format_ARGB32) at pixel ratio Ratio (Size times
// Ratio device pixels; texts drawn at the device's resolution, the frames of
// satellites in use one device pixel high): the labels' column,
// kSignalLabelWidth wide, on the left (it does not scroll sideways), the cells
// right of it. Columns beyond the chart and columns without a position are
// light grey.
void DrawSignalChart(QImage& picture, QSize size, const TSignalScene& scene, double ratio = 1.0);

// The chart column shown at picture column X of a scene scrolled to ScrollX;
// -1 left of the cells.
inline int ChartColumnAt(int x, int scrollX) { return x < kSignalLabelWidth ? -1 : scrollX + x - kSignalLabelWidth; }
// The picture column of chart column C.
inline int PictureColumnOf(int c, int scrollX) { return c - scrollX + kSignalLabelWidth; }

}  // namespace velomar
