#pragma once
// The sky chart of one position: the routine that draws it, its satellites'
// labels and the legend of their systems (where things stand on the chart:
// satview/sky_geometry.h; the colour of a signal: colour/signal_colour.h).

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

#include "colour/signal_colour.h"
#include "platform/colour32.h"
#include "satview/sky_geometry.h"
#include "track/gps.h"

class QPainter;

namespace velomar {

inline constexpr TColor32 kSkyWhite = 0xFFFFFFFFu;
inline constexpr TColor32 kSkyBlack = 0xFF000000u;
// The opacity of the background picture over white.
inline constexpr int kBackgroundOpacity = 150;

// The compass letters' size in points (bold).
inline constexpr double kCompassPoints = 7.0;

// How a chart sits on its surface: its horizon circle inset by Margin pixels
// on every side (with the compass letters in that band; none without one),
// drawn at PixelRatio device pixels a pixel. Lines of the chart are one device
// pixel wide at every ratio; discs, texts and sizes are in pixels.
struct TChartFrame {
    int Margin = 0;
    double PixelRatio = 1.0;
};

// The size of Surface in pixels (its device pixels over its pixel ratio).
QSize LogicalSize(const QImage& surface);

// The width of a chart's lines on Surface: one device pixel.
double HairlineWidth(const QImage& surface);

// Where compass letter Point (0 N, 1 O, 2 S, 3 W) is inked on a surface W x H
// with Margin, in pixels; the font is resolved for Surface.
QRectF CompassLetterBox(int point, int margin, int w, int h, const QImage& surface);

// The label of a satellite: its number, with its system's letter before it
// when the log told the system (G12, R65); the number alone otherwise.
QString SatelliteLabel(const TSatellit& sat);

// The legend of a chart: each of Systems, its letter and its name ("G GPS"),
// in the corners at LegendOrigin, in the surface's small font; drawn by
// Painter, which paints on Surface.
void DrawSkyLegend(QPainter& painter, const QImage& surface, const std::vector<TGnssSystem>& systems);

// The picture that shows a position: Surface becomes W x H pixels (times
// Frame's ratio in device pixels), opaque white with
// Background laid over it at opacity 150, the three circles, and the
// satellites of Sats in list order (later ones cover earlier ones), with a
// legend of their systems in the corners when they have any. A null
// Sats draws the chart without satellites. W or H below 1 leaves an empty
// surface. The background covers the whole surface, margin included.
void DrawSkyChart(QImage& surface, int w, int h, const QImage& background,
                  const TSatellitList* sats, const TChartFrame& frame = {});

// The two steps of DrawSkyChart. The chart without satellites depends only on
// the size, so a view draws it once per size and lays each position's
// satellites over a copy.
// DrawSatellites draws at the surface's own pixel ratio, inset by Margin.
void DrawChartBase(QImage& surface, int w, int h, const QImage& background, const TChartFrame& frame = {});
void DrawSatellites(QImage& surface, const TSatellitList* sats, int margin = 0);

}  // namespace velomar
