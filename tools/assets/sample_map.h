#pragma once
// The sample map: an invented landscape around the sample log, whose road
// follows the logged track, and the calibration that lays the track on it.

#include <QImage>

#include "map/map_calibration.h"
#include "track/gps.h"

namespace velomar {

// Taller than the map view of a maximised window on a common screen: the
// viewer lays the track on a drawing surface as high as the picture only
// while the picture is at least as high as the view.
inline constexpr int SampleMapWidth = 1600;
inline constexpr int SampleMapHeight = 1100;

// Where the picture lies on the earth, for a drawing surface as high as the
// picture. About 26 m per pixel; a degree of longitude is shorter than one of
// latitude by cos 47.95°, so the map is not stretched. The sample log lies in
// the top-left corner, inside what the map view of a first start shows at
// 100 % (about 860 x 400 pixels): from x 373 to 487 and y 24 to 364.
inline constexpr TMapCalibration SampleMapCalibration{
    7.7196,   // OffLaenge
    47.7399,  // OffBreite
    2813.0,   // ScaleX
    4200.0,   // ScaleY
};

// Draws the map, with the road under every position of Track. Needs a
// QGuiApplication for its lettering. The picture is opaque (Format_RGB32).
QImage DrawSampleMap(const TGPSPosList& track);

}  // namespace velomar
