#pragma once
// Where things stand on the sky chart of W x H pixels: the zenith in the
// centre, the horizon on the circle of radius W / 2, north up and east to the
// right; the satellites' discs and labels, the chart's circles and the legend
// of the systems in the corners outside the horizon.

#include <vector>

#include "track/gnss_system.h"
#include "track/gps.h"

namespace velomar {

// A point of the chart in pixels (sub-pixel precision; (0, 0) is the top left
// corner of the top left pixel).
struct TSkyPoint {
    double X = 0;
    double Y = 0;
};

// The bounding box of an ellipse: the ellipse is inscribed in it.
struct TSkyBox {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// Half the size of a satellite's disc.
inline constexpr double kDiscRadius = 9.0;

// The band the sky view leaves around its horizon circle: a satellite on the
// horizon keeps its whole disc and label inside the picture, and the compass
// letters stand between the disc and the edge, where no disc reaches.
inline constexpr int kSkyMargin = 22;
// The letters of the four points of the compass, north, east, south, west.
inline constexpr char kCompassLetters[4] = {'N', 'O', 'S', 'W'};

// The centre of compass letter Point (0 north, 1 east, 2 south, 3 west) on a
// surface W x H whose chart is inset by Margin on every side: halfway between
// the edge and the outermost reach of a horizon satellite's disc.
TSkyPoint CompassCentre(int point, int margin, int w, int h);

// The centre of a satellite on a chart W x H pixels. Elevations outside 0..90
// are not limited.
TSkyPoint SatellitePlace(double elevation, double azimuth, int w, int h);

// The three circles: 0 the horizon (elevation 0), 1 elevation 30, 2 elevation 60.
// The inner two take both extents from W.
TSkyBox ChartCircleBox(int ring, int w, int h);

// The disc (and the ring of a used satellite) around a satellite's centre.
TSkyBox SatelliteBox(TSkyPoint centre);

// The label of a satellite: its left edge and its baseline, for a text
// TextWidth x TextHeight pixels, centred on the satellite.
TSkyPoint LabelOrigin(TSkyPoint centre, int textWidth, int textHeight);

// The systems of a list's satellites, in the order of TGnssSystem, each once;
// empty when none has a system (a log read GPS-only).
std::vector<TGnssSystem> LegendSystems(const TSatellitList* sats);

// Where legend entry Slot (from 0) of a chart W x H goes: the corners outside
// the horizon, top left, top right, bottom left, bottom right, then a second
// line in each. Answers the text's left edge and baseline for a text
// TextWidth wide whose lines are LineHeight apart and rise Ascent above their
// baseline.
TSkyPoint LegendOrigin(int slot, int textWidth, int lineHeight, int ascent, int w, int h);

}  // namespace velomar
