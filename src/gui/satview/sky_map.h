#pragma once
// The sky chart of a whole log: every cell of 5 degrees of elevation by 5 of
// azimuth that a satellite report reached, in the colour of the mean
// signal-to-noise ratio seen there (grey when none of its reports had one);
// cells never reached stay empty, so that what hid the sky shows as a gap.

#include <QImage>
#include <QPolygonF>

#include "platform/colour32.h"
#include "track/gps.h"
#include "track/sky_cells.h"

namespace velomar {

// The outline of cell (Ring, Sector) on a chart W x H: the part of the ring
// between its two elevations and two azimuths, both arcs in steps of at most
// 1.25 degrees.
QPolygonF SkyCellOutline(int ring, int sector, int w, int h);

// The colour of a reached cell: the sky view's signal colour of its mean ratio.
TColor32 SkyCellColour(const TSkyCell& cell);

// Lays the reached cells over a chart drawn by DrawChartBase (the circles are
// drawn again over them) and names the systems of the log in the corners.
// Surface's chart is inset by Margin (TChartFrame).
void DrawSkyCells(QImage& surface, const TSkyCells& cells, int margin = 0);

// Where the satellites of one position stand, as small rings over the map of
// the whole log.
void DrawSatelliteMarks(QImage& surface, const TSatellitList* sats, int margin = 0);

}  // namespace velomar
