#pragma once
// The sample map: an invented landscape around the sample log, whose road
// follows the logged track, and the calibration that lays the track on it.

#include <QImage>

#include "map/map_calibration.h"
#include "track/gps.h"

namespace velomar {

inline constexpr int SampleMapWidth = 2000;
inline constexpr int SampleMapHeight = 1400;

// Where the picture lies on the earth, for a drawing surface as high as the
// picture. About 11 m per pixel; a degree of longitude is shorter than one of
// latitude by cos 48°, so the map is not stretched.
inline constexpr TMapCalibration SampleMapCalibration{
    7.723,    // OffLaenge
    47.8855,  // OffBreite
    6691.0,   // ScaleX
    10000.0,  // ScaleY
};

// Draws the map, with the road under every position of Track. Needs a
// QGuiApplication for its lettering. The picture is opaque (Format_RGB32).
QImage DrawSampleMap(const TGPSPosList& track);

}  // namespace velomar
