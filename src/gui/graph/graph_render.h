#pragma once
// Drawing of the profile graph, shared by the screen and the picture export:
// the main picture (white with the coloured curves), the axis layer and the
// cursor layer, all Format_ARGB32 of one size, and their composition.

#include <QFont>
#include <QImage>
#include <QRect>

#include "colour/colour_scale.h"
#include "graph/graph_scale.h"
#include "graph/point_links.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {

// The texts of both layers: DejaVu Sans at 11 pixels (8 points on the 96-dpi
// screens the layout was made for), not antialiased.
QFont GraphFont();

// Main: the picture's size as it was given; cleared to opaque white, then every
// track as a line from the plot area's lower-left corner through its points
// (their values as Settings measure them), each segment in the colour of the
// point it ends at. Links describes the last track drawn.
void DrawCurves(QImage& main, const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings,
                TTrackColour& colour, TMesspunktLinkList& links);

// Axis layer of the given size: transparent with the two axes, their end values and the y unit.
void DrawAxisLayer(QImage& layer, QSize size, const TGraphScale& s, const TFormatSettings& fs);

// Cursor layer of the given size: transparent with the blue cross at picture
// point (X, Y) (the caller limits it to the plot area) and its value texts.
void DrawCursorLayer(QImage& layer, QSize size, const TGraphScale& s, double x, double y,
                     const TFormatSettings& fs);

// Master alpha of the cursor layer.
inline constexpr int kCursorMasterAlpha = 200;

// The main picture with the axis layer over it, as the screen keeps it between cursor moves.
QImage ComposeBase(const QImage& main, const QImage& axisLayer);

// Area (picture coordinates) of Base with the cursor layer over it, as an image of Area's size.
QImage ComposeArea(const QImage& base, const QImage& cursorLayer, const QRect& area);

// The whole picture as it is saved: white, the main picture, the axis layer at
// master alpha 255, the cursor layer at 200.
QImage ComposePicture(const QImage& main, const QImage& axisLayer, const QImage& cursorLayer);

}  // namespace velomar
