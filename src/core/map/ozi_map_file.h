#pragma once
// OziExplorer map files (".map"): the picture's datum and its calibration
// points, each a pixel of the picture with its latitude and longitude in
// degrees and minutes. Velomar fits its calibration to the points. No Qt here.

#include <string>
#include <string_view>
#include <vector>

#include "map/geo_fit.h"

namespace velomar {

enum class TOziProblem {
    None,
    NotAMapFile,  // the first line does not name OziExplorer
    NotWgs84,     // another datum: its coordinates would lie up to hundreds of metres off
    TooFewPoints, // fewer than two points with pixel, latitude and longitude
};

struct TOziMap {
    TOziProblem Problem = TOziProblem::NotAMapFile;
    std::string Datum;                    // as the file writes it
    std::vector<TReferencePoint> Points;  // pixel = the picture's pixel index, its centre
};

// Reads the text of a ".map" file. The points are the "PointNN" lines that
// give a pixel and latitude/longitude (points given in grid coordinates are
// skipped); a file with fewer than two such points falls back on its corner
// points ("MMPXY"/"MMPLL").
TOziMap ParseOziMap(std::string_view text);

}  // namespace velomar
