#include "settings/signal_settings.h"

#include <array>
#include <limits>

#include "platform/convert.h"
#include "platform/ini_file.h"

namespace velomar {

namespace {

constexpr const char* kSection = "Signals";

struct TIntegerKey {
    const char* Key;
    std::int32_t TSignalSettings::*Field;
    std::int32_t Lowest;
};

constexpr std::array<TIntegerKey, 4> kIntegerKeys{{
    {"ChartPosX", &TSignalSettings::ChartPosX, std::numeric_limits<std::int32_t>::min()},
    {"ChartPosY", &TSignalSettings::ChartPosY, std::numeric_limits<std::int32_t>::min()},
    {"ChartSizeX", &TSignalSettings::ChartSizeX, 1},
    {"ChartSizeY", &TSignalSettings::ChartSizeY, 1},
}};

struct TFlagKey {
    const char* Key;
    bool TSignalSettings::*Field;
};

constexpr std::array<TFlagKey, 2> kFlagKeys{{
    {"ChartVisible", &TSignalSettings::ChartVisible},
    {"SkyWholeLog", &TSignalSettings::SkyWholeLog},
}};

}  // namespace

void LoadSignalSettings(const TIniFile& ini, TSignalSettings& settings) {
    for (const TIntegerKey& item : kIntegerKeys) {
        std::int32_t value = 0;
        if (TryStrToInt(ini.ReadString(kSection, item.Key, ""), value) && value >= item.Lowest) {
            settings.*item.Field = value;
        }
    }
    for (const TFlagKey& item : kFlagKeys) {
        std::int32_t value = 0;
        if (TryStrToInt(ini.ReadString(kSection, item.Key, ""), value)) settings.*item.Field = value != 0;
    }
}

void SaveSignalSettings(TIniFile& ini, const TSignalSettings& settings) {
    for (const TIntegerKey& item : kIntegerKeys) ini.WriteInteger(kSection, item.Key, settings.*item.Field);
    for (const TFlagKey& item : kFlagKeys) ini.WriteBool(kSection, item.Key, settings.*item.Field);
}

}  // namespace velomar
