/*
 * Writes a track as a KML line, with an optional picture on the ground ahead of it. The positions
 * pass the same test as in the GPX export, so equal settings put the same ones into both files.
 * Everything goes to the output in document order, so the calls must keep each element closed
 * before the next begins.
 */
#include "export/kml_writer.h"

#include <cmath>
#include <cstdio>

namespace velomar {

namespace {

// KML colours are aabbggrr in hexadecimal.
std::string KmlColour(TColor32 c) {
    char text[9];
    // Red and blue change places: the opaque blue 0xFF0000FF becomes ffff0000. Eight digits and
    // the closing zero fill the buffer exactly.
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", (c >> 24) & 0xFF, c & 0xFF, (c >> 8) & 0xFF,
                  (c >> 16) & 0xFF);
    return text;
}

// The name goes into both tags as it stands, so it has to be a plain element name.
void PutElement(TTextOut& out, const char* indent, const char* name, double value) {
    out.Put(indent);
    out.Put('<');
    out.Put(name);
    out.Put('>');
    out.PutDecimal(value);
    out.Put("</");
    out.Put(name);
    out.Put(">\n");
}

}  // namespace

void WriteKml(const TKmlExport& kml, TTextOut& out) {
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
            "<Document>\n");
    if (!kml.Track.Name.empty()) {
        out.Put("  <name>");
        out.PutXmlText(kml.Track.Name);
        out.Put("</name>\n");
    }
    // The overlay is a sibling of the Placemark within the Document; without one the file holds
    // the line alone.
    if (kml.Overlay) {
        const TGroundOverlay& o = *kml.Overlay;
        out.Put("  <GroundOverlay>\n");
        if (!o.Name.empty()) {
            out.Put("    <name>");
            out.PutXmlText(o.Name);
            out.Put("</name>\n");
        }
        out.Put("    <Icon><href>");
        // Href and names are free text and go through PutXmlText, unlike the fixed markup around
        // them.
        out.PutXmlText(o.Href);
        out.Put("</href></Icon>\n"
                "    <LatLonBox>\n");
        PutElement(out, "      ", "north", o.North);
        PutElement(out, "      ", "south", o.South);
        PutElement(out, "      ", "east", o.East);
        PutElement(out, "      ", "west", o.West);
        out.Put("      <rotation>0</rotation>\n"
                "    </LatLonBox>\n"
                "  </GroundOverlay>\n");
    }
    out.Put("  <Placemark>\n");
    if (!kml.Track.Name.empty()) {
        out.Put("    <name>");
        out.PutXmlText(kml.Track.Name);
        out.Put("</name>\n");
    }
    out.Put("    <Style><LineStyle><color>");
    out.Put(KmlColour(kml.LineColour));
    out.Put("</color><width>");
    out.PutInt(kml.LineWidth);
    out.Put("</width></LineStyle></Style>\n"
            "    <LineString>\n"
            "      <altitudeMode>absolute</altitudeMode>\n"
            "      <coordinates>\n");
    const TGPSPosList* list = kml.Track.Track;
    const int count = list != nullptr ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TGPSPos& p = *list->Get(i);
        if (!ExportsPosition(p, kml.Track.Settings.UseInvalid)) continue;
        out.Put("        ");
        // KML wants longitude before latitude, the reverse of the lat and lon in the GPX export.
        // White space separates one position from the next, so none may stand inside a position:
        // 13.4,52.5,35 is one.
        out.PutDecimal(p.Lon);
        out.Put(',');
        out.PutDecimal(p.Lat);
        const double ele = p.CorrectedHeight(kml.Track.Settings, list->HeightReading());
        // A position without a height (made by an RMC or GLL) gets none: no 0 pretending to be one.
        if (ele == ele) {
            out.Put(',');
            out.PutDecimal(std::isfinite(ele) ? ele : 0.0);
        }
        out.Put('\n');
    }
    out.Put("      </coordinates>\n"
            "    </LineString>\n"
            "  </Placemark>\n"
            "</Document>\n"
            "</kml>\n");
}

}  // namespace velomar
