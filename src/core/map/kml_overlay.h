#pragma once
// The GroundOverlay of a KML file that lays a picture on the earth: its
// LatLonBox (north, south, east, west and a rotation) or the four corners of
// a gx:LatLonQuad. Read with expat, as a stream; no Qt here.

#include <functional>
#include <string>
#include <string_view>

#include "map/geo_fit.h"

namespace velomar {

struct TKmlOverlay {
    std::string Href;  // UTF-8, as the Icon gives it
    bool Quad = false;  // the corners below instead of the box
    double North = 0, South = 0, East = 0, West = 0;
    double Rotation = 0;  // degrees, counter-clockwise
    // gx:LatLonQuad: lower left, lower right, upper right, upper left.
    double QuadLon[4] = {}, QuadLat[4] = {};
};

enum class TKmlProblem { None, NoOverlay, Damaged };

// The file name an Icon's href names: trimmed of white space, without a query
// ("?..."), with %-escapes decoded and without folders (up to the last "/" or
// "\"). UTF-8, but for the bytes that escapes make.
std::string HrefFileName(std::string_view href);

// Whether a file name (HrefFileName) is the picture's.
using TPictureNameTest = std::function<bool(std::string_view fileName)>;

// Finds the first GroundOverlay of the KML text whose Icon names the picture
// (IsPicture on the href's file name) and whose box or corners are complete.
// Only the overlay's own children count: Icon/href, LatLonBox/north, south,
// east, west, rotation, LatLonQuad/coordinates. The text is UTF-8 or UTF-16, or
// declares an encoding of kml_encoding.h. Damaged when the XML is damaged
// before such an overlay is found, or an element read holds an element.
TKmlProblem FindGroundOverlay(std::string_view kml, const TPictureNameTest& isPicture, TKmlOverlay& overlay);

// The placement of a Width x Height picture by the overlay. False when the box
// or the corners make none (an empty box, corners on a line).
bool OverlayAffine(const TKmlOverlay& overlay, int width, int height, TAffine& affine);

}  // namespace velomar
