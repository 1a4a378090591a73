#pragma once
// World files: the six lines beside a picture that GIS programs (GDAL, QGIS)
// read to place it. Line by line: the pixel width in degrees of longitude,
// two terms that turn the picture, the pixel height in degrees of latitude
// (negative: rows run southwards), then longitude and latitude of the centre
// of the top-left pixel. No Qt here.

#include <string>
#include <string_view>
#include <vector>

#include "map/geo_fit.h"

namespace velomar {

// The world files that may lie beside a picture, in the order they are looked
// for: the extension's first and last letter with "w" (".jgw", ".bpw",
// ".pgw"), the extension with "w" (".jpgw", ".bmpw", ".pngw"), for JPEG also
// ".jgw", ".jpgw" and ".jpw", and ".wld".
std::vector<std::string> WorldFileCandidates(const std::string& pictureName);

// The world file Velomar writes beside a picture: ".jgw" for JPEG, ".bpw" for
// a bitmap, ".pgw" for PNG, and the first-and-last-letter rule for others.
std::string WorldFileNameFor(const std::string& pictureName);

enum class TWorldFileProblem { None, NotSixNumbers, NotDegrees };

// Reads the six numbers (C locale; blank lines and blanks around the numbers
// are skipped, lines after the sixth ignored) into Affine. NotDegrees when the
// picture of Width x Height pixels would not lie within longitude -180..360
// and latitude -90..90, as a world file in metres would not.
TWorldFileProblem ParseWorldFile(std::string_view text, int width, int height, TAffine& affine);

// The six lines for Calibration on a surface SurfaceHeight pixels high, each
// number exact (the shortest form that reads back to the same double).
std::string WorldFileText(const TMapCalibration& calibration, int surfaceHeight);

}  // namespace velomar
