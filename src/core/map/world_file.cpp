/*
 * Finds, names, reads and writes the small text file that places a picture in longitude and
 * latitude. Both name functions split off the extension the same way and build on what stands
 * before its dot. Reading fills a general affine placement and checks the picture's corners;
 * writing starts from a calibration, which has no turn.
 */
#include "map/world_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "export/text_out.h"

namespace velomar {

namespace {

// The extension of the name part, without the dot; empty when there is none.
std::string ExtensionOf(const std::string& name, std::size_t& dot) {
    // A dot before the last slash belongs to a directory: "a.b/map" has no extension, and Dot then
    // is the name's length, so that the base is the whole name.
    const std::size_t slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < start) {
        dot = name.size();
        return {};
    }
    return name.substr(dot + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One number of a world file; the whole trimmed line must be the number.
bool ParseNumber(std::string_view line, double& value) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    // from_chars accepts no leading plus sign.
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    if (line.empty()) return false;
    const char* end = line.data() + line.size();
    const std::from_chars_result r = std::from_chars(line.data(), end, value);
    // The end check refuses "1.5m", where from_chars stops at the m; the finite check refuses
    // "inf" and "nan", which it reads.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

}  // namespace

std::vector<std::string> WorldFileCandidates(const std::string& pictureName) {
    std::size_t dot = 0;
    // Only the extension is lowered; the base keeps its case, since it must match the file's name.
    const std::string ext = Lower(ExtensionOf(pictureName, dot));
    const std::string base = pictureName.substr(0, dot);
    std::vector<std::string> extensions;
    if (ext.size() >= 2) extensions.push_back(std::string{ext.front(), ext.back(), 'w'});
    if (!ext.empty()) extensions.push_back(ext + "w");
    if (ext == "jpg" || ext == "jpeg") {
        for (const char* e : {"jgw", "jpgw", "jpw"}) extensions.emplace_back(e);
    }
    extensions.emplace_back("wld");
    std::vector<std::string> names;
    for (const std::string& e : extensions) {
        const std::string name = base + "." + e;
        // The rules overlap for JPEG: "jpg" yields jgw and jpgw twice, and the first place of each
        // counts.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string WorldFileNameFor(const std::string& pictureName) {
    std::size_t dot = 0;
    const std::string ext = Lower(ExtensionOf(pictureName, dot));
    const std::string base = pictureName.substr(0, dot);
    if (ext == "jpg" || ext == "jpeg") return base + ".jgw";
    if (ext.size() >= 2) return base + "." + std::string{ext.front(), ext.back(), 'w'};
    return base + ".wld";
}

TWorldFileProblem ParseWorldFile(std::string_view text, int width, int height, TAffine& affine) {
    // A byte-order mark written by some editors.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    double v[6];
    int found = 0;
    while (found < 6 && !text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line feed empties the text and so ends the loop. A carriage return
        // before the line feed is trimmed as a blank.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (std::all_of(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
            continue;
        if (!ParseNumber(line, v[found])) return TWorldFileProblem::NotSixNumbers;
        ++found;
    }
    if (found < 6) return TWorldFileProblem::NotSixNumbers;
    // The file goes column by column, A, D, B, E, C, F, so the second number is D and not B.
    // Affine is already overwritten when the check below reports NotDegrees, but untouched on
    // NotSixNumbers.
    affine.A = v[0];
    affine.D = v[1];
    affine.B = v[2];
    affine.E = v[3];
    affine.C = v[4];
    affine.F = v[5];
    // Whole numbers are pixel centres, so the picture's outer edges lie half a pixel further out.
    // An affine placement has its extremes at the corners, so four points are enough.
    for (const double x : {-0.5, width - 0.5}) {
        for (const double y : {-0.5, height - 0.5}) {
            const double lon = affine.A * x + affine.B * y + affine.C;
            const double lat = affine.D * x + affine.E * y + affine.F;
            if (!(lon >= -180 && lon <= 360 && lat >= -90 && lat <= 90)) return TWorldFileProblem::NotDegrees;
        }
    }
    return TWorldFileProblem::None;
}

std::string WorldFileText(const TMapCalibration& c, int surfaceHeight) {
    // Row 0 of the picture is row 0 of the surface; the calibration counts its
    // latitude from the surface's bottom row.
    const double top = c.OffBreite + (surfaceHeight - 1) / c.ScaleY;
    std::string text;
    // The scales are pixels per degree and must not be zero; the file wants degrees per pixel.
    // With ScaleY 100 and a surface 101 high, the top row lies 100 / 100 = 1 degree above
    // OffBreite.
    for (const double v : {1 / c.ScaleX, 0.0, 0.0, -1 / c.ScaleY, c.OffLaenge, top}) {
        text += DecimalText(v);
        text += '\n';
    }
    return text;
}

}  // namespace velomar
