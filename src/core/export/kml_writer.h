#pragma once
// A track as a KML 2.2 file: the track as a LineString with its heights, and
// the map picture laid under it as a GroundOverlay when the picture is
// calibrated.

#include <optional>
#include <string>

#include "export/gpx_writer.h"
#include "export/text_out.h"
#include "platform/colour32.h"

namespace velomar {

// Where the picture lies: its outer edges in degrees (WGS 84).
struct TGroundOverlay {
    std::string Href;  // UTF-8: the picture, relative to the KML file where it can be
    std::string Name;  // UTF-8
    double North = 0, South = 0, East = 0, West = 0;
};

struct TKmlExport {
    TTrackExport Track;
    TColor32 LineColour = 0xFF0000FFu;  // opaque blue
    int LineWidth = 2;
    std::optional<TGroundOverlay> Overlay;
};

void WriteKml(const TKmlExport& kml, TTextOut& out);

}  // namespace velomar
