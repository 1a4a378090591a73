#pragma once
// The map window's side of other programs' calibrations: taking one over when
// a picture has no ".kal" file, and writing the world file beside the picture
// when the calibration is saved.

#include <QSize>
#include <QString>

#include "map/map_calibration.h"

class QWidget;

namespace velomar {

// Reads another program's calibration beside Picture into Calibration when
// there is a usable one (answers true). When Tell is set, a message box says
// why a file found is not used, or that it turns the picture.
bool TakeForeignCalibration(QWidget* parent, const QString& picture, QSize pictureSize, int surfaceHeight,
                            bool tell, TMapCalibration& calibration);

// Writes the world file for Calibration beside Picture (".jgw", ".bpw",
// ".pgw"), so that GIS programs place the picture where Velomar does. A world
// file there that turns the picture is replaced only when the user agrees. A
// file that cannot be written is reported in a warning; nothing is thrown.
void WriteWorldFileBeside(QWidget* parent, const QString& picture, QSize pictureSize, int surfaceHeight,
                          const TMapCalibration& calibration);

}  // namespace velomar
