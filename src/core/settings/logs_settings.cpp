// Section [Logs] of Velomar.ini: the window "Logs" and the colouring of the
// logs beside the main log.
#include "platform/convert.h"
#include "platform/ini_file.h"
#include "settings/options.h"

namespace velomar {
namespace {

constexpr const char* kLogsSection = "Logs";
constexpr TWindowPlaceRange kLogsRange{-(1 << 20), 1 << 20, 0, 1 << 20};

}  // namespace

void TVelomarOptions::LoadLogsFromIni(const TIniFile& ini) {
    LoadWindowPlace(ini, kLogsSection, "", LogsPlace, kLogsRange);
    std::int32_t value = 0;
    if (TryStrToInt(ini.ReadString(kLogsSection, "Visible", ""), value)) LogsVisible = value != 0;
    if (TryStrToInt(ini.ReadString(kLogsSection, "EachByValue", ""), value)) LogsEachByValue = value != 0;
}

void TVelomarOptions::SaveLogsToIni(TIniFile& ini) const {
    if (LogsPlace.Width <= 0 && !LogsVisible && !LogsEachByValue) return;
    SaveWindowPlace(ini, kLogsSection, "", LogsPlace);
    ini.WriteBool(kLogsSection, "Visible", LogsVisible);
    ini.WriteBool(kLogsSection, "EachByValue", LogsEachByValue);
}

}  // namespace velomar
