#pragma once
// Where a window stands on the desktop and how large it is, as "Velomar.ini"
// keeps it: four integer keys a window, its name followed by PosX, PosY,
// SizeX and SizeY ("MainPosX", ..., "ChartSizeY").

#include <cstdint>
#include <limits>
#include <string_view>

namespace velomar {

class TIniFile;

// The left and top of the window's frame and its outer width and height, in
// pixels of the desktop.
struct TWindowPlace {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TWindowPlace&, const TWindowPlace&) = default;
};

// What a section accepts of a place; a key outside its range is not read.
struct TWindowPlaceRange {
    std::int32_t LowestPlace = std::numeric_limits<std::int32_t>::min();  // of Left and Top
    std::int32_t HighestPlace = std::numeric_limits<std::int32_t>::max();
    std::int32_t LowestSize = std::numeric_limits<std::int32_t>::min();  // of Width and Height
    std::int32_t HighestSize = std::numeric_limits<std::int32_t>::max();
};

// Reads Name + "PosX", "PosY", "SizeX" and "SizeY" of Section; a key that is
// missing, no whole number or out of Range leaves its field as it was.
void LoadWindowPlace(const TIniFile& ini, std::string_view section, std::string_view name, TWindowPlace& place,
                     const TWindowPlaceRange& range = {});
// Writes the four keys in that order.
void SaveWindowPlace(TIniFile& ini, std::string_view section, std::string_view name, const TWindowPlace& place);

}  // namespace velomar
