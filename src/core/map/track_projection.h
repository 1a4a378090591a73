#pragma once
// The tracks as the map draws them: each drawn position placed on the drawing
// surface, with its colour. No Qt here.

#include <cstddef>
#include <vector>

#include "colour/colour_scale.h"
#include "map/map_calibration.h"
#include "platform/colour32.h"
#include "track/gps.h"

namespace velomar {

// What a track drawing needs besides the surface.
struct TTrackScene {
    const TVelomarList* Tracks = nullptr;
    TMapCalibration Calibration;
    int PenWidth = 1;
    int Step = 1;  // 1 for a full drawing, FastStep for a fast one
    TTrackColour* Colours = nullptr;
};

// The tracks as they are drawn: for every drawn position its surface pixel
// and colour, track after track. Kept with the surface, so that any part of
// it is painted from the redraw's data, whatever happens to the tracks later.
struct TTrackPoint {
    double X = 0;
    double Y = 0;
    TColor32 Colour = 0;
};
struct TTrackDrawing {
    std::vector<TTrackPoint> Points;
    std::vector<std::size_t> Starts;  // where each track's points begin
    int PenWidth = 1;
};

// The valid positions at the scene's step, placed on a surface of height SurfaceHeight.
TTrackDrawing ProjectTracks(const TTrackScene& scene, int surfaceHeight);

}  // namespace velomar
