#pragma once
// The world file and the ".prj" beside a picture of a tile map, so that GIS
// programs place it in Web Mercator (EPSG:3857). No Qt here.

#include <string>
#include <string_view>

#include "map/web_mercator.h"

namespace velomar {

// The six lines for a picture at zoom level Zoom whose top-left corner is
// world point TopLeft: pixel size in metres, no turn, the negative pixel
// height, and the EPSG:3857 metres of the top-left pixel's centre; each
// number the shortest text that reads back to the same double.
std::string MercatorWorldFileText(double zoom, TWorldPoint topLeft);

// EPSG:3857 as WKT, the text of a ".prj" file.
std::string_view MercatorPrjText();

// The ".prj" beside a picture: its extension replaced (or ".prj" appended).
// QGIS and ESRI programs read it; GDAL reads the projection from
// "PICTURE.aux.xml" (its own side file), whose text this is.
std::string PrjFileNameFor(const std::string& pictureName);
std::string MercatorAuxXmlText();

}  // namespace velomar
