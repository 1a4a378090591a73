#pragma once
// The surface pixels a zoomed view shows: along one axis, for each view pixel
// the surface pixel under its middle (nearest) or the two around it and their
// blend (bilinear). No Qt here.

#include <vector>

namespace velomar {

// Which surface pixels the view pixels ViewFirst .. ViewFirst + Count - 1 of one
// axis show, the surface's first pixel lying at view coordinate Origin and one
// surface pixel being Scale view pixels.
struct TAxisSamples {
    // The surface pixels needed, ascending: the columns (or rows) of the part to paint.
    std::vector<int> Pixels;
    // For each view pixel: the index in Pixels of the pixel it shows, or of the
    // two it blends, and the weight (0 .. 256) of the second.
    std::vector<int> Lower;
    std::vector<int> Upper;
    std::vector<int> Weight;
};
TAxisSamples SampleAxis(int viewFirst, int count, double origin, double scale, int surfaceExtent, bool smooth);

}  // namespace velomar
