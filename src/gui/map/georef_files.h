#pragma once
// The calibrations other programs keep beside a map picture, read when the
// picture has no ".kal" file of its own: a world file, an OziExplorer ".map"
// file, or a KML file whose GroundOverlay names the picture, the first one
// found in this order.

#include <QSize>
#include <QString>

#include "map/geo_fit.h"

namespace velomar {

struct TForeignCalibration {
    QString FileName;  // the file read; empty when none was found
    bool Usable = false;
    TMapCalibration Calibration;
    // For the user: why the file is not used, or that it turns the picture and
    // only its nearest north-up calibration is used. Empty when it fits as it is.
    QString Message;
};

// Looks beside PictureName (a picture of PictureSize pixels) for another
// program's calibration and turns it into Velomar's for a surface
// SurfaceHeight pixels high.
TForeignCalibration ReadForeignCalibration(const QString& pictureName, QSize pictureSize, int surfaceHeight);

// Deviation, in pixels at the picture's corners, that a ".map" file's points
// may show against a north-up calibration before the map counts as rotated:
// its points were clicked by hand.
double MeasuredTolerancePx(QSize pictureSize);

}  // namespace velomar
