#pragma once
// Under the curve of "Satelliten je System": the satellites in use of each
// system stacked as pale bands from the value 0 upwards (systems in the order
// of TGnssSystem), one position per picture column, and a legend of the
// systems at the top left of the plot area.

#include <QImage>

#include <vector>

#include "graph/graph_scale.h"
#include "track/gps.h"

namespace velomar {

// Draws the bands of Track (its positions placed as Settings measure them)
// onto Main; answers the systems that have a band.
std::vector<TGnssSystem> DrawSystemBands(QImage& main, const TGraphScale& s, const TGPSPosList& track,
                                         const TTrackSettings& settings);

// A coloured square and the system's letter for each of Systems, left to right.
void DrawSystemLegend(QImage& main, const TGraphScale& s, const std::vector<TGnssSystem>& systems);

}  // namespace velomar
