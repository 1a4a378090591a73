#pragma once
// Fitting the map calibration to points whose place is known both on the
// picture and on the earth, and turning the general (affine) placements of
// other programs into the calibration, which keeps north up and east right.
// Pixel coordinates are those of the drawing surface: pixel (x, y) centred on
// the whole numbers, row 0 at the top; the picture lies at its top-left corner.
// No Qt here.

#include <string>
#include <vector>

#include "map/map_calibration.h"

namespace velomar {

// A place on the picture and where it lies on the earth.
struct TReferencePoint {
    double X = 0, Y = 0;      // surface pixels
    double Lon = 0, Lat = 0;  // degrees, east and north positive
};

// Why a fit has no result.
enum class TFitProblem {
    None,
    TooFewPoints,  // fewer than two points, or all in one column or one row
    Mirrored,      // east would lie left or north below
    ZeroScale,     // a pixel spans no longitude or no latitude (all points in one place)
    OutOfRange,    // a scale outside kMinCalibrationScale .. kMaxCalibrationScale
    Unusable,      // the numbers make no calibration (not finite)
};

struct TReferenceFit {
    TFitProblem Problem = TFitProblem::TooFewPoints;
    TMapCalibration Calibration;
    // For each point: how far the fitted calibration puts its pixel from where
    // the point says it lies, in metres.
    std::vector<double> ResidualsM;
    double RmsM = 0;  // root mean square of the residuals
    bool Ok() const { return Problem == TFitProblem::None; }
};

// Least-squares fit of the two scales and offsets (longitude over x, latitude
// over y, each axis on its own) for a surface SurfaceHeight pixels high.
TReferenceFit FitReferencePoints(const std::vector<TReferencePoint>& points, int surfaceHeight);

// Metres between two places close to each other, measured as the track's
// distances are (TGPSPos::DistanceTo).
double DistanceM(double lon1, double lat1, double lon2, double lat2);

// A general placement of a picture: Lon = A x + B y + C, Lat = D x + E y + F,
// with x, y picture pixels (centred on whole numbers, row 0 at the top).
struct TAffine {
    double A = 0, B = 0, C = 0;
    double D = 0, E = 0, F = 0;
};

// Least-squares affine placement through three or more points that do not lie
// on one line; false otherwise.
bool FitAffine(const std::vector<TReferencePoint>& points, TAffine& affine);

struct TAffineCalibration {
    TFitProblem Problem = TFitProblem::None;
    TMapCalibration Calibration;
    // The placement turns or shears the picture: the calibration then only
    // comes close to it. DeviationPx is the largest distance, in pixels,
    // between the two at the picture's corners.
    bool Rotated = false;
    double DeviationPx = 0;
};

// The calibration closest to Affine over a picture of Width x Height pixels
// (the terms that turn or shear it are dropped about the picture's centre),
// for a surface SurfaceHeight pixels high. A deviation above TolerancePx at a
// corner counts as rotated.
TAffineCalibration CalibrationFromAffine(const TAffine& affine, int width, int height, int surfaceHeight,
                                         double tolerancePx);

// The largest distance, in pixels, between Affine and Calibration at the
// corners of a Width x Height picture on a surface SurfaceHeight pixels high.
double DeviationPx(const TAffine& affine, const TMapCalibration& calibration, int width, int height,
                   int surfaceHeight);

// A calibration that can be used: finite numbers and scales in the range a
// ".kal" file holds.
bool IsUsableCalibration(const TMapCalibration& calibration);

// Why Calibration cannot be used (None when it can).
TFitProblem CalibrationProblem(const TMapCalibration& calibration);

}  // namespace velomar
