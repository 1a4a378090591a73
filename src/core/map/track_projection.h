#pragma once
// The tracks as the map draws them: each drawn position placed on the drawing
// surface, with its colour. No Qt here.

#include <cstddef>
#include <vector>

#include "colour/colour_scale.h"
#include "map/map_calibration.h"
#include "map/web_mercator.h"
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

// How a drawing places a coordinate on its surface.
class ITrackProjection {
public:
    virtual ~ITrackProjection() = default;
    // The surface point of longitude Lon and latitude Lat (degrees).
    virtual TPointD Project(double lon, double lat) const = 0;
};

// A map picture's linear calibration on a surface of height SurfaceHeight.
class TCalibrationProjection final : public ITrackProjection {
public:
    TCalibrationProjection(const TMapCalibration& calibration, int surfaceHeight)
        : calibration_(calibration), height_(surfaceHeight) {}
    TPointD Project(double lon, double lat) const override { return GeoToPixel(calibration_, height_, lon, lat); }

private:
    TMapCalibration calibration_;
    int height_;
};

// Web Mercator: the world square of WorldSize pixels a side (WorldPixels of a
// zoom level), north-west corner at (0, 0).
class TMercatorProjection final : public ITrackProjection {
public:
    explicit TMercatorProjection(double worldSize) : size_(worldSize) {}
    TPointD Project(double lon, double lat) const override;

private:
    double size_;
};

// The valid positions at the scene's step, placed on a surface of height
// SurfaceHeight by the scene's calibration.
TTrackDrawing ProjectTracks(const TTrackScene& scene, int surfaceHeight);
// The same placed by Projection (the scene's calibration unused).
TTrackDrawing ProjectTracks(const TTrackScene& scene, const ITrackProjection& projection);

// A drawing thinned for a coarser view: of each track its first and last
// point and, between them, each point at least MinStep (surface units) from
// the last one kept. A point left out passes its colour to nobody: each kept
// segment has the colour of its end point, as in the whole drawing.
TTrackDrawing ThinTracks(const TTrackDrawing& drawing, double minStep);

}  // namespace velomar
