#pragma once
// A track on the drawing surface without a map picture, in its true shape,
// and whether a track lies on a map picture at all. No Qt here.

#include "map/map_calibration.h"

namespace velomar {

// The calibration that puts the box LonMin..LonMax x LatMin..LatMax into a
// surface of Width x Height pixels with the same metres per pixel east and
// north (the metres of the track's distances; longitude measured at the
// box's middle latitude), as large as fits and centred: the box's middle lands
// on pixel ((Width - 1) / 2, (Height - 1) / 2). A range of exactly 0 leaves the
// other axis to decide; a single point is shown as the middle of a box one
// degree of latitude high.
TMapCalibration FitTrackShape(double lonMin, double lonMax, double latMin, double latMax, int width, int height);

// Metres that one surface column spans east at latitude Lat (the track's
// measure of distance); 0 for a calibration without a scale.
double MetresPerColumn(const TMapCalibration& calibration, double lat);

// The box LonMin..LonMax x LatMin..LatMax placed by Calibration on a surface
// SurfaceHeight high lies wholly beside the picture of PictureWidth x
// PictureHeight pixels at the surface's top-left corner: not one of its pixels
// (centred on the whole numbers 0 .. size - 1) is reached.
bool BoxBesidePicture(const TMapCalibration& calibration, int surfaceHeight, int pictureWidth, int pictureHeight,
                      double lonMin, double lonMax, double latMin, double latMax);

}  // namespace velomar
