#pragma once
// The sky chart of one position: where a satellite sits, the colour of its
// signal, the chart's circles, and the routine that draws all of it.

#include <QImage>
#include <QString>

class QPainter;

#include <vector>

#include "platform/colour32.h"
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

inline constexpr TColor32 kSkyWhite = 0xFFFFFFFFu;
inline constexpr TColor32 kSkyBlack = 0xFF000000u;
inline constexpr TColor32 kSignalNone = 0xFFBFBFBFu;   // no signal-to-noise ratio logged
inline constexpr TColor32 kSignalRed = 0xFFFF0000u;    // 0
inline constexpr TColor32 kSignalYellow = 0xFFFFFF00u; // 25
inline constexpr TColor32 kSignalGreen = 0xFF007F00u;  // 50 and more
// The opacity of the background picture over white.
inline constexpr int kBackgroundOpacity = 150;
// Half the size of a satellite's disc.
inline constexpr double kDiscRadius = 9.0;

// The centre of a satellite on a chart W x H pixels: the zenith in the centre,
// the horizon on the circle of radius W / 2, north up and east to the right.
// Elevations outside 0..90 are not limited.
TSkyPoint SatellitePlace(double elevation, double azimuth, int w, int h);

// Grey when no ratio was logged (below 0); red at 0 over yellow at 25 to green
// at 50; anything above 50 is green.
TColor32 SignalColour(double snr);

// The three circles: 0 the horizon (elevation 0), 1 elevation 30, 2 elevation 60.
// The inner two take both extents from W.
TSkyBox ChartCircleBox(int ring, int w, int h);

// The disc (and the ring of a used satellite) around a satellite's centre.
TSkyBox SatelliteBox(TSkyPoint centre);

// The label of a satellite: its left edge and its baseline, for a text
// TextWidth x TextHeight pixels, centred on the satellite.
TSkyPoint LabelOrigin(TSkyPoint centre, int textWidth, int textHeight);

// The label of a satellite: its number, with its system's letter before it
// when the log told the system (G12, R65); the number alone otherwise.
QString SatelliteLabel(const TSatellit& sat);

// The systems of a list's satellites, in the order of TGnssSystem, each once;
// empty when none has a system (a log read GPS-only).
std::vector<TGnssSystem> LegendSystems(const TSatellitList* sats);

// The legend of a chart: each of Systems, its letter and its name ("G GPS"),
// in the corners at LegendOrigin, in the surface's small font; drawn by
// Painter, which paints on Surface.
void DrawSkyLegend(QPainter& painter, const QImage& surface, const std::vector<TGnssSystem>& systems);

// Where legend entry Slot (from 0) of a chart W x H goes: the corners outside
// the horizon, top left, top right, bottom left, bottom right, then a second
// line in each. Answers the text's left edge and baseline for a text
// TextWidth wide whose lines are LineHeight apart and rise Ascent above their
// baseline.
TSkyPoint LegendOrigin(int slot, int textWidth, int lineHeight, int ascent, int w, int h);

// The picture that shows a position: Surface becomes W x H, opaque white with
// Background laid over it at opacity 150, the three circles, and the
// satellites of Sats in list order (later ones cover earlier ones), with a
// legend of their systems in the corners when they have any. A null
// Sats draws the chart without satellites. W or H below 1 leaves an empty
// surface.
void DrawSkyChart(QImage& surface, int w, int h, const QImage& background,
                  const TSatellitList* sats);

// The two steps of DrawSkyChart. The chart without satellites depends only on
// the size, so a view draws it once per size and lays each position's
// satellites over a copy.
void DrawChartBase(QImage& surface, int w, int h, const QImage& background);
void DrawSatellites(QImage& surface, const TSatellitList* sats);

}  // namespace velomar
