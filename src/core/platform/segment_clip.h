#pragma once
// Cutting a line segment to a rectangle (Liang-Barsky), as the graph's curves
// and the map's tracks are cut to their pictures before they are drawn.

namespace velomar {

// Cuts the segment (X1, Y1)-(X2, Y2) to the box [XMin, XMax] x [YMin, YMax];
// an end inside the box keeps its value exactly. False when nothing of the
// segment lies inside, or a coordinate is not finite.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin, double xMax,
                 double yMax);

}  // namespace velomar
