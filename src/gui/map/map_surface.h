#pragma once
// The map's drawing surface as a description rather than a picture: its size,
// the map picture under the brightness overlay, the tracks and the anchor
// crosses drawn since the last redraw. Any part of it is painted on demand,
// pixel for pixel as the whole surface would be, so a 16000 x 16000 map needs
// the map picture once and no more than the part on the screen besides.
//
// Zoomed out, the view shows one surface pixel per screen pixel (nearest) or
// blends the four around the point it shows (bilinear); the samples along each
// axis name which surface columns and rows to paint.

#include <QImage>
#include <QSize>

#include <vector>

#include "map/map_calibration.h"
#include "map/map_render.h"
#include "map/map_sampling.h"

namespace velomar {

struct TMapScene {
    QSize Size;                       // of the surface; not valid before the first redraw
    const QImage* Picture = nullptr;  // the map picture (not owned); null without one
    TBrightness Brightness;
    TTrackDrawing Track;
    std::vector<TPointD> Crosses;     // double-click crosses since the last redraw
};

// Paints Part of the scene's surface into Target (resized to the part); a null
// Target when the memory for it cannot be had.
void RenderPart(const TMapScene& scene, const TSurfacePart& part, QImage& target);

// Display pixel (i, j) from a part painted at the samples' pixels: the nearest
// sample, or the bilinear blend of four.
void Resample(const QImage& part, const TAxisSamples& xs, const TAxisSamples& ys, bool smooth, QImage& display);

}  // namespace velomar
