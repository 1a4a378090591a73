#pragma once
// The geometry of the accuracy window's scatter plot of horizontal errors:
// east to the right, north up, both in metres around the reference and on one
// scale; a metric grid of 1, 2 or 5 times a power of ten; the circles of
// CEP50, CEP95 and 2DRMS (compare/error_stats.h).

#include <array>
#include <span>

#include "compare/error_stats.h"

namespace velomar {

// The smallest 1, 2 or 5 times a power of ten that is at least Least (> 0).
double NiceStep(double least);

// Half the side of the square of metres the plot shows: the largest circle
// with a fifth to spare, or more to take in the 99th percentile (nearest rank)
// of Reach, each point's larger of |east| and |north| (reordered here); at
// least a millimetre.
double ScatterExtent(std::span<float> reach, std::span<const double> radii);

struct TScatterFrame {
    double MetresPerPixel = 1;
    double CentreX = 0, CentreY = 0;  // pixel of the reference (0 east, 0 north)
    double GridStep = 1;              // m between grid lines
    double ToX(double east) const { return CentreX + east / MetresPerPixel; }
    double ToY(double north) const { return CentreY - north / MetresPerPixel; }
};

// The frame of a plot Width × Height pixels that shows Extent metres to each
// side of the reference in its smaller dimension, Margin pixels kept free on
// each side; grid lines at least MinGridPixels apart.
TScatterFrame ScatterFrameOf(double extent, int width, int height, int margin = 8, int minGridPixels = 40);

struct TScatterCircle {
    const char* Name;  // "CEP50", "CEP95", "2DRMS"
    double Radius;     // m; NaN when the figure cannot be had
};
std::array<TScatterCircle, 3> ScatterCircles(const TErrorStats& stats);

}  // namespace velomar
