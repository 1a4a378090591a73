#pragma once
// The GroundOverlay of a KML file that lays a picture on the earth: its
// LatLonBox (north, south, east, west and a rotation) or the four corners of
// a gx:LatLonQuad. Read with Qt's XML stream reader.

#include <QByteArray>
#include <QString>

#include "map/geo_fit.h"

namespace velomar {

struct TKmlOverlay {
    QString Href;
    bool Quad = false;  // the corners below instead of the box
    double North = 0, South = 0, East = 0, West = 0;
    double Rotation = 0;  // degrees, counter-clockwise
    // gx:LatLonQuad: lower left, lower right, upper right, upper left.
    double QuadLon[4] = {}, QuadLat[4] = {};
};

enum class TKmlProblem { None, NoOverlay, Damaged };

// Finds the first GroundOverlay whose Icon names the picture PictureFileName
// (compared by file name, case ignored, with %-escapes decoded).
TKmlProblem FindGroundOverlay(const QByteArray& kml, const QString& pictureFileName, TKmlOverlay& overlay);

// The placement of a Width x Height picture by the overlay. False when the box
// or the corners make none (an empty box, corners on a line).
bool OverlayAffine(const TKmlOverlay& overlay, int width, int height, TAffine& affine);

}  // namespace velomar
