/*
 * Moves the graph's settings between their struct and the section [Graph]. Each value is checked
 * before it is stored, so a bad key cannot disturb the others, and the two whole-number keys share
 * ReadInt for that.
 */
#include "settings/graph_settings.h"

#include <cmath>
#include <string>

#include "platform/convert.h"
#include "platform/ini_file.h"

namespace velomar {

namespace {

constexpr const char* kSection = "Graph";

// Parses into a local, so that field changes only once both the text and the range have passed.
bool ReadInt(const TIniFile& ini, const char* key, std::int32_t low, std::int32_t high, std::int32_t& field) {
    std::int32_t value = 0;
    if (!TryStrToInt(ini.ReadString(kSection, key, ""), value) || value < low || value > high) return false;
    field = value;
    return true;
}

}  // namespace

void LoadGraphSettings(const TIniFile& ini, TGraphSettings& settings, char decimalSeparator) {
    double share = 0;
    // Both bounds are exclusive: a stored 0, which stands for a share not yet known, does not
    // replace a known one.
    if (TryStrToFloat(ini.ReadString(kSection, "Share", ""), share, decimalSeparator) && share > 0 && share < 1)
        settings.Share = share;
    ReadInt(ini, "TimeAxis", 0, 2, settings.TimeAxis);
    ReadInt(ini, "PictureScale", 1, 3, settings.PictureScale);
    const std::string format = ini.ReadString(kSection, "PictureFormat", "");
    // The match is exact, so "PNG" in capitals changes nothing.
    if (format == "png") settings.PngFirst = true;
    if (format == "bmp") settings.PngFirst = false;
}

void SaveGraphSettings(TIniFile& ini, const TGraphSettings& settings, char decimalSeparator) {
    // Six places give the panel's height again to the pixel on any screen.
    const double share = std::round(settings.Share * 1e6) / 1e6;
    ini.WriteFloat(kSection, "Share", share, decimalSeparator);
    ini.WriteInteger(kSection, "TimeAxis", settings.TimeAxis);
    ini.WriteInteger(kSection, "PictureScale", settings.PictureScale);
    ini.WriteString(kSection, "PictureFormat", settings.PngFirst ? "png" : "bmp");
}

}  // namespace velomar
