/*
 * Reads calibration points from the text of a map file. ParseOziMap splits it into lines, checks
 * the heading and the datum, then collects points and corners in one pass, using the corners only
 * when the points are too few. Number and Angle refuse what they cannot read, and a line so
 * refused is skipped without failing the file.
 */
#include "map/ozi_map_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace velomar {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Gives at least one field, even for an empty line, so callers may read the first without a check.
// Empty fields are kept, as the positions carry the meaning: "a,,b" gives three.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return fields;
}

bool Number(std::string_view text, double& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Degrees and minutes with a hemisphere letter; Negative names S or W.
bool Angle(std::string_view degrees, std::string_view minutes, std::string_view hemisphere, char negative,
           double& value) {
    double d = 0, m = 0;
    if (!Number(degrees, d)) return false;
    if (!Trim(minutes).empty() && !Number(minutes, m)) return false;
    if (m < 0 || m >= 60) return false;
    // Minutes add to the size of the angle and the sign comes last: -12 degrees 30 minutes is
    // -12.5, not -11.5.
    value = std::abs(d) + m / 60;
    const std::string_view h = Trim(hemisphere);
    const bool south = !h.empty() && std::toupper(static_cast<unsigned char>(h.front())) == negative;
    // A minus sign and the letter S or W together negate once. The text is looked at for "-0",
    // whose value equals 0: with 15 minutes it means -0.25.
    if (south || d < 0 || (d == 0 && Trim(degrees).front() == '-')) value = -value;
    return true;
}

bool IsWgs84(std::string_view datum) {
    std::string compact;
    for (char c : datum) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return compact == "WGS84";
}

}  // namespace

TOziMap ParseOziMap(std::string_view text) {
    TOziMap map;
    std::vector<std::string_view> lines;
    // The lines are views into the caller's text; only the datum is copied into the result.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // The map still has its initial problem, NotAMapFile.
    if (lines.empty() || !StartsWithNoCase(Trim(lines[0]), "OziExplorer Map Data File")) return map;
    // Line 5: the datum, first of its fields.
    map.Datum = lines.size() > 4 ? std::string(Fields(lines[4]).front()) : std::string();
    // The datum is kept as written even when refused, so that a message can name it.
    if (!IsWgs84(map.Datum)) {
        map.Problem = TOziProblem::NotWgs84;
        return map;
    }
    std::map<int, std::pair<double, double>> cornerPixels, cornerPlaces;
    for (std::string_view line : lines) {
        const std::vector<std::string_view> f = Fields(line);
        if (StartsWithNoCase(f[0], "Point") && f.size() >= 12) {
            // Point01,xy,X,Y,in,deg,LatDeg,LatMin,N,LonDeg,LonMin,E,grid,...
            TReferencePoint p;
            // An unused point has empty fields, which Number refuses.
            if (!Number(f[2], p.X) || !Number(f[3], p.Y)) continue;
            if (!Angle(f[6], f[7], f[8], 'S', p.Lat) || !Angle(f[9], f[10], f[11], 'W', p.Lon)) continue;
            map.Points.push_back(p);
        } else if ((f[0] == "MMPXY" || f[0] == "MMPLL") && f.size() >= 4) {
            double n = 0, a = 0, b = 0;
            if (!Number(f[1], n) || !Number(f[2], a) || !Number(f[3], b)) continue;
            // Checked before the conversion to int, which is undefined for a double out of range.
            // A repeated corner number replaces the earlier entry.
            if (!(n >= 0 && n <= 1000)) continue;
            (f[0] == "MMPXY" ? cornerPixels : cornerPlaces)[static_cast<int>(n)] = {a, b};
        }
    }
    // A single good point is dropped rather than mixed with the corners.
    if (map.Points.size() < 2) {
        map.Points.clear();
        // A corner counts only if both its pixel and its place were read; they are matched by
        // number, whatever the order of the lines.
        for (const auto& [n, pixel] : cornerPixels) {
            const auto place = cornerPlaces.find(n);
            if (place == cornerPlaces.end()) continue;
            // MMPLL gives the longitude first.
            map.Points.push_back({pixel.first, pixel.second, place->second.first, place->second.second});
        }
    }
    map.Problem = map.Points.size() >= 2 ? TOziProblem::None : TOziProblem::TooFewPoints;
    return map;
}

}  // namespace velomar
