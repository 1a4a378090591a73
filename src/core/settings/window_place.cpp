/*
 * Reads and writes a window's place through one table that pairs a key suffix with the struct
 * member it fills, so loading and saving walk the same four keys in the same order.
 */
#include "settings/window_place.h"

#include <array>
#include <string>

#include "platform/convert.h"
#include "platform/ini_file.h"

namespace velomar {

namespace {

struct TPlaceKey {
    std::string_view Suffix;
    std::int32_t TWindowPlace::*Field;
    bool Size;  // Width or Height
};

constexpr std::array<TPlaceKey, 4> kKeys{{
    {"PosX", &TWindowPlace::Left, false},
    {"PosY", &TWindowPlace::Top, false},
    {"SizeX", &TWindowPlace::Width, true},
    {"SizeY", &TWindowPlace::Height, true},
}};

std::string KeyName(std::string_view name, std::string_view suffix) {
    std::string key(name);
    key += suffix;
    return key;
}

}  // namespace

void LoadWindowPlace(const TIniFile& ini, std::string_view section, std::string_view name, TWindowPlace& place,
                     const TWindowPlaceRange& range) {
    for (const TPlaceKey& key : kKeys) {
        std::int32_t value = 0;
        // A key that fails here or in the range test below is skipped alone: a bad PosX still lets
        // a good PosY through, and the caller's values serve as defaults.
        if (!TryStrToInt(ini.ReadString(section, KeyName(name, key.Suffix), ""), value)) continue;
        const std::int32_t lowest = key.Size ? range.LowestSize : range.LowestPlace;
        const std::int32_t highest = key.Size ? range.HighestSize : range.HighestPlace;
        // Both bounds belong to the range.
        if (value >= lowest && value <= highest) place.*key.Field = value;
    }
}

void SaveWindowPlace(TIniFile& ini, std::string_view section, std::string_view name, const TWindowPlace& place) {
    for (const TPlaceKey& key : kKeys) ini.WriteInteger(section, KeyName(name, key.Suffix), place.*key.Field);
}

}  // namespace velomar
