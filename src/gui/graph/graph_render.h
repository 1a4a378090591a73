#pragma once
// Drawing of the profile graph, shared by the screen and the picture export:
// the main picture (white with the coloured curves), the axis layer and the
// cursor layer, all Format_ARGB32 of one size, and their composition.
//
// Everything is laid out in the graph's pixels (TGraphScale, the links, the
// mouse). A picture may hold more device pixels per graph pixel (its
// devicePixelRatio: the screen's, or more for a larger saved picture); the
// drawing then paints the same graph with finer lines and texts. At ratio 1
// a device pixel is a graph pixel.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>

#include <span>
#include <vector>

#include "colour/colour_scale.h"
#include "graph/axis_labels.h"
#include "graph/graph_scale.h"
#include "graph/point_links.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {

// The texts of both layers: DejaVu Sans at 11 pixels (8 points on the 96-dpi
// screens the layout was made for), not antialiased.
QFont GraphFont();
// Its metrics in graph pixels, as the layers measure their texts.
QFontMetrics GraphFontMetrics();

// Gives Picture Size graph pixels at Ratio (Size × Ratio device pixels,
// rounded; contents undefined) unless it has them already.
void SetPictureSize(QImage& picture, QSize size, double ratio);
// A picture's size in graph pixels.
QSize GraphSize(const QImage& picture);

// Main: cleared to opaque white, then every track as a line from the plot
// area's lower-left corner through its points (their values as Settings
// measure them), each segment in the colour of the point it ends at. Over time
// a pause of the log breaks the line: two points further apart than
// ColumnGapLimit (the signal chart's rule) are not joined, and a point with
// such a gap on both sides is drawn as a dot. Links describes the last track drawn,
// also when Main is empty (a graph without height): only the drawing is left out.
// TimeSteps: each track's MedianStep of its times (TimeSteps), found here for
// the tracks it leaves out.
void DrawCurves(QImage& main, const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings,
                TTrackColour& colour, TMesspunktLinkList& links, std::span<const double> timeSteps = {});
// The median steps of the tracks' times as DrawCurves takes them (empty unless S's x axis is the time).
std::vector<double> TimeSteps(const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings);

// The axis texts and their boxes in graph pixels; Rects[i].Shown says which are drawn.
struct TAxisLabels {
    TAxisTexts Texts;
    TAxisLabelRects Rects;
};
// The texts of S in a picture of Size, placed by PlaceAxisLabels around the obstacles (the cursor's texts).
TAxisLabels LayoutAxisLabels(const TGraphScale& s, QSize size, const TFormatSettings& fs, const TTimeAxisView& time,
                             std::span<const TLabelRect> obstacles);

// Axis layer of Size at Ratio: transparent with the two axes and the shown labels.
void DrawAxisLayer(QImage& layer, QSize size, double ratio, const TGraphScale& s, const TAxisLabels& labels);

// The boxes of the cursor's y and x texts for the cross at (X, Y).
std::array<TLabelRect, 2> CursorTextBoxes(const TGraphScale& s, double x, double y, const TFormatSettings& fs,
                                          const TTimeAxisView& time);

// Cursor layer of Size at Ratio: transparent with the blue cross at picture
// point (X, Y) (the caller limits it to the plot area) and its value texts.
void DrawCursorLayer(QImage& layer, QSize size, double ratio, const TGraphScale& s, double x, double y,
                     const TFormatSettings& fs, const TTimeAxisView& time);

// Master alpha of the cursor layer.
inline constexpr int kCursorMasterAlpha = 200;

// The main picture with the axis layer over it, as the screen keeps it between cursor moves.
QImage ComposeBase(const QImage& main, const QImage& axisLayer);
// The same again inside Area (graph pixels) of Base, after the axis layer changed there.
void RecomposeBase(QImage& base, const QImage& main, const QImage& axisLayer, const QRect& area);

// The device pixels of Picture that cover Area (graph pixels).
QRect DeviceRect(const QImage& picture, const QRect& area);

// Area (graph pixels) of Base with the cursor layer over it, as an image of
// the device pixels that cover Area, at Base's ratio.
QImage ComposeArea(const QImage& base, const QImage& cursorLayer, const QRect& area);

// The whole picture as it is saved: white, the main picture, the axis layer at
// master alpha 255, the cursor layer at 200.
QImage ComposePicture(const QImage& main, const QImage& axisLayer, const QImage& cursorLayer);

}  // namespace velomar
