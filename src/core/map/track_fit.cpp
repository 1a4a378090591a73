#include "map/track_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/geo_fit.h"

namespace velomar {

namespace {

// Towards the poles a degree of longitude shrinks to nothing; below this share
// of a degree of latitude it is held, so that the scale stays finite.
constexpr double kLeastEastShare = 1e-3;

double MetresPerDegreeNorth() { return DistanceM(0, 0, 0, 1); }

double MetresPerDegreeEast(double lat) {
    return std::max(DistanceM(0, lat, 1, lat), kLeastEastShare * MetresPerDegreeNorth());
}

}  // namespace

TMapCalibration FitTrackShape(double lonMin, double lonMax, double latMin, double latMax, int width, int height) {
    const double midLat = (latMin + latMax) / 2;
    const double northPerDegree = MetresPerDegreeNorth();
    const double eastPerDegree = MetresPerDegreeEast(midLat);
    const double eastM = (lonMax - lonMin) * eastPerDegree;
    double northM = (latMax - latMin) * northPerDegree;
    if (eastM == 0 && northM == 0) northM = northPerDegree;
    // The last column and row are the box's far edges, as in the stretched fit.
    const double columns = std::max(1, width - 1);
    const double rows = std::max(1, height - 1);
    constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    const double pixelsPerMetre = std::min(eastM > 0 ? columns / eastM : kNoLimit, northM > 0 ? rows / northM : kNoLimit);
    TMapCalibration c;
    c.ScaleX = pixelsPerMetre * eastPerDegree;
    c.ScaleY = pixelsPerMetre * northPerDegree;
    c.OffLaenge = (lonMin + lonMax) / 2 - columns / 2 / c.ScaleX;
    c.OffBreite = midLat - rows / 2 / c.ScaleY;
    return c;
}

double MetresPerColumn(const TMapCalibration& calibration, double lat) {
    if (!(calibration.ScaleX > 0)) return 0;
    return DistanceM(0, lat, 1, lat) / calibration.ScaleX;
}

bool BoxBesidePicture(const TMapCalibration& calibration, int surfaceHeight, int pictureWidth, int pictureHeight,
                      double lonMin, double lonMax, double latMin, double latMax) {
    // The placement keeps east right and north up: the box's corners bound it.
    const TPointD lowerLeft = GeoToPixel(calibration, surfaceHeight, lonMin, latMin);
    const TPointD upperRight = GeoToPixel(calibration, surfaceHeight, lonMax, latMax);
    const double left = std::min(lowerLeft.X, upperRight.X), right = std::max(lowerLeft.X, upperRight.X);
    const double top = std::min(lowerLeft.Y, upperRight.Y), bottom = std::max(lowerLeft.Y, upperRight.Y);
    // Not-a-number compares false everywhere: such a box counts as beside.
    const bool meetsColumns = right >= -0.5 && left <= pictureWidth - 0.5;
    const bool meetsRows = bottom >= -0.5 && top <= pictureHeight - 0.5;
    return !(meetsColumns && meetsRows);
}

}  // namespace velomar
