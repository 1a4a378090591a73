#pragma once
// What "Velomar.ini" keeps of the profile graph besides [Desktop]'s keys, in
// a section of its own after all others: the graph panel's share of the
// splitter, what the time axis counts, how large a saved picture is, and the
// format the pictures' save dialogs (the graph's and the map's) offer first.

#include <cstdint>

namespace velomar {

class TIniFile;

struct TGraphSettings {
    // The graph panel's share of the splitter's height, 0 < Share < 1; 0 until
    // one is known (the panel then takes GraphHeight of [Desktop]).
    double Share = 0;
    std::int32_t TimeAxis = 0;      // 0 time since the first position, 1 time of day UTC, 2 local
    std::int32_t PictureScale = 1;  // a saved picture is 1 to 3 times the picture on the screen
    bool PngFirst = false;          // the user last saved a picture as PNG
};

// Section [Graph]: keys Share (a decimal of at most six places, written with
// DecimalSeparator), TimeAxis, PictureScale and PictureFormat ("bmp" or
// "png"). A key that is missing or out of range leaves its field as it was.
void LoadGraphSettings(const TIniFile& ini, TGraphSettings& settings, char decimalSeparator);
void SaveGraphSettings(TIniFile& ini, const TGraphSettings& settings, char decimalSeparator);

}  // namespace velomar
