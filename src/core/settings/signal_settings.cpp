/*
 * Moves the signal settings between the struct and section [Signals]. Loading and saving walk the
 * same flag table, so a flag's key name is the same both ways.
 */
#include "settings/signal_settings.h"

#include <array>

#include "platform/convert.h"
#include "platform/ini_file.h"

namespace velomar {

namespace {

constexpr const char* kSection = "Signals";

constexpr const char* kChart = "Chart";
// Any place; a size of at least 1.
constexpr TWindowPlaceRange kChartRange{.LowestSize = 1};

struct TFlagKey {
    const char* Key;
    bool TSignalSettings::*Field;
};

// A flag added here is both read and written; the array's size has to grow with it.
constexpr std::array<TFlagKey, 2> kFlagKeys{{
    {"ChartVisible", &TSignalSettings::ChartVisible},
    {"SkyWholeLog", &TSignalSettings::SkyWholeLog},
}};

}  // namespace

void LoadSignalSettings(const TIniFile& ini, TSignalSettings& settings) {
    LoadWindowPlace(ini, kSection, kChart, settings.ChartPlace, kChartRange);
    for (const TFlagKey& item : kFlagKeys) {
        std::int32_t value = 0;
        // Text that is not an integer leaves the flag as it was; any nonzero number, such as 2 or
        // -1, sets it.
        if (TryStrToInt(ini.ReadString(kSection, item.Key, ""), value)) settings.*item.Field = value != 0;
    }
}

void SaveSignalSettings(TIniFile& ini, const TSignalSettings& settings) {
    SaveWindowPlace(ini, kSection, kChart, settings.ChartPlace);
    for (const TFlagKey& item : kFlagKeys) ini.WriteBool(kSection, item.Key, settings.*item.Field);
}

}  // namespace velomar
