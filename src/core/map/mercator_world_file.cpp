/*
 * Writes the texts that place a map picture in Web Mercator: the world file from zoom and top-left
 * corner, and one fixed projection text, given plain for the ".prj" and wrapped in XML for the
 * side file.
 */
#include "map/mercator_world_file.h"

#include <charconv>

namespace velomar {

namespace {

std::string Shortest(double value) {
    char text[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code is not looked at.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

constexpr std::string_view kPrj =
    "PROJCS[\"WGS 84 / Pseudo-Mercator\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,"
    "AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
    "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Mercator_1SP\"],PARAMETER[\"central_meridian\",0],"
    "PARAMETER[\"scale_factor\",1],PARAMETER[\"false_easting\",0],PARAMETER[\"false_northing\",0],"
    "UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH],"
    "EXTENSION[\"PROJ4\",\"+proj=merc +a=6378137 +b=6378137 +lat_ts=0 +lon_0=0 +x_0=0 +y_0=0 +k=1 +units=m "
    "+nadgrids=@null +wktext +no_defs\"],AUTHORITY[\"EPSG\",\"3857\"]]";

}  // namespace

std::string MercatorWorldFileText(double zoom, TWorldPoint topLeft) {
    const double world = WorldPixels(zoom);
    const double size = 2 * kMercatorHalfWorld / world;
    // The half pixel moves from the corner to the pixel's centre. With a world 256 pixels wide,
    // size is about 156543.03 m, and a corner at X 0 gives about -19959236.82.
    const double x = -kMercatorHalfWorld + (topLeft.X * world + 0.5) * size;
    const double y = kMercatorHalfWorld - (topLeft.Y * world + 0.5) * size;
    return Shortest(size) + "\n0\n0\n" + Shortest(-size) + "\n" + Shortest(x) + "\n" + Shortest(y) + "\n";
}

std::string_view MercatorPrjText() { return kPrj; }

std::string MercatorAuxXmlText() {
    std::string text = "<PAMDataset>\n  <SRS dataAxisToSRSAxisMapping=\"1,2\">";
    for (char c : kPrj) {
        // The projection text holds no & or <; if one were added, it would need escaping here too.
        if (c == '"') text += "&quot;";
        else text += c;
    }
    return text + "</SRS>\n</PAMDataset>\n";
}

std::string PrjFileNameFor(const std::string& pictureName) {
    const std::size_t slash = pictureName.find_last_of('/');
    const std::size_t dot = pictureName.find_last_of('.');
    // A dot in a folder name is no extension: "maps.v2/tour" becomes "maps.v2/tour.prj",
    // "maps/tour.png" becomes "maps/tour.prj".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? pictureName.substr(0, dot) : pictureName) + ".prj";
}

}  // namespace velomar
