/*
 * Writes a track as GPX text, straight into the output, one position after another.
 * ExportsPosition decides which positions go in, and the helpers for the fix type and the time
 * return an empty text where there is nothing to say, on which WriteGpx leaves the element out.
 * Missing values thus shorten a trkpt instead of filling it with zeros.
 */
#include "export/gpx_writer.h"

#include <cmath>
#include <cstdio>

#include "platform/date_time.h"

namespace velomar {

// Even when invalid positions are wanted, one without finite coordinates in range stays out, since
// a trkpt cannot do without its lat and lon.
bool ExportsPosition(const TGPSPos& pos, bool useInvalid) {
    if (!pos.IsValid() && !useInvalid) return false;
    return std::isfinite(pos.Lat) && std::isfinite(pos.Lon) && pos.Lat >= -90 && pos.Lat <= 90 &&
           pos.Lon >= -180 && pos.Lon <= 180;
}

const char* GpxFixType(const TGPSPos& pos) {
    // The fix quality of the NMEA GGA sentence; the other formats write 0 or 1.
    if (!pos.IsValid()) return "none";
    const double q = pos.Quality;
    if (q == 2 || q == 4 || q == 5) return "dgps";  // differential, RTK fixed and float
    if (q == 3) return "pps";
    // Tested after 2 to 5 and before the satellite count, so that an estimated or simulated
    // position does not pass for a 2d or 3d fix. Qualities 0 and 1 of a valid position go on to
    // the count: 4 satellites give 3d, 3 or an unknown number 2d.
    if (q >= 6) return "";  // estimated, manual input, simulation: no fix of the receiver
    // A plain fix: three dimensions from four satellites on.
    return pos.SatsInUse > 3 ? "3d" : "2d";
}

std::string IsoUtcTime(const TGPSPos& pos) {
    if (pos.Date == 0) return {};
    // Date and time are joined before decoding, so both halves of the text come from one value.
    const TDateTime when = pos.Date + pos.Time;
    const TDateParts d = DecodeDate(when);
    const TTimeParts t = DecodeTime(when);
    // The pattern has four digits for the year; other years give no time at all.
    if (d.Year < 1 || d.Year > 9999) return {};
    char text[40];
    if (t.MSec == 0) {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.Year, d.Month, d.Day, t.Hour, t.Min,
                      t.Sec);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.Year, d.Month, d.Day, t.Hour,
                      t.Min, t.Sec, t.MSec);
    }
    return text;
}

namespace {

// The schema allows longitudes from -180 up to, not including, 180.
double GpxLongitude(double lon) { return lon == 180 ? -180.0 : lon; }

}  // namespace

void WriteGpx(const TTrackExport& track, TTextOut& out) {
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"Velomar\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
            "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
            "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
            "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
            "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
            "  <trk>\n");
    if (!track.Name.empty()) {
        out.Put("    <name>");
        out.PutXmlText(track.Name);
        out.Put("</name>\n");
    }
    out.Put("    <trkseg>\n");
    const TGPSPosList* list = track.Track;
    // Without a list the loop does not run and a complete file with an empty trkseg is written.
    const int count = list != nullptr ? list->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TGPSPos& p = *list->Get(i);
        if (!ExportsPosition(p, track.Settings.UseInvalid)) continue;
        out.Put("      <trkpt lat=\"");
        out.PutDecimal(p.Lat);
        out.Put("\" lon=\"");
        out.PutDecimal(GpxLongitude(p.Lon));
        out.Put("\">");
        // The order from here on, ele, time, fix, sat, hdop, extensions, is the one the GPX schema
        // demands within a trkpt. A new element has to go in at its place in that sequence, not
        // simply at the end.
        const double ele = p.CorrectedHeight(track.Settings, list->HeightReading());
        if (std::isfinite(ele)) {
            out.Put("<ele>");
            out.PutDecimal(ele);
            out.Put("</ele>");
        }
        const std::string time = IsoUtcTime(p);
        if (!time.empty()) {
            out.Put("<time>");
            out.Put(time);
            out.Put("</time>");
        }
        const char* fix = GpxFixType(p);
        if (*fix != '\0') {
            out.Put("<fix>");
            out.Put(fix);
            out.Put("</fix>");
        }
        // A negative count stands for unknown; 0 satellites is a value and is written.
        if (p.SatsInUse >= 0) {
            out.Put("<sat>");
            out.PutInt(p.SatsInUse);
            out.Put("</sat>");
        }
        // HDOP 0 means the log gave none.
        if (p.HDOP > 0 && std::isfinite(p.HDOP)) {
            out.Put("<hdop>");
            out.PutDecimal(p.HDOP);
            out.Put("</hdop>");
        }
        if (std::isfinite(p.Speed)) {
            out.Put("<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>");
            // From km/h to m/s: 90 becomes 25.
            out.PutDecimal(p.Speed / 3.6);
            out.Put("</gpxtpx:speed></gpxtpx:TrackPointExtension></extensions>");
        }
        out.Put("</trkpt>\n");
    }
    out.Put("    </trkseg>\n"
            "  </trk>\n"
            "</gpx>\n");
}

}  // namespace velomar
