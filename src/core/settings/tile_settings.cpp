/*
 * Moves the map background's settings between the options' Tiles member and section [Tiles].
 * Loading overlays single values on what the fields already hold, but builds the server list apart
 * and swaps it in whole. Servers are numbered from 1 without gaps, because loading stops at the
 * first number that has no Url.
 */
#include "settings/tile_settings.h"

#include <string>

#include "platform/convert.h"
#include "platform/ini_file.h"
#include "settings/options.h"

namespace velomar {

namespace {

constexpr const char* kSection = "Tiles";

// Key(2, "Url") gives "Server2Url".
std::string Key(int i, const char* what) { return "Server" + std::to_string(i) + what; }

}  // namespace

void TVelomarOptions::LoadTilesFromIni(const TIniFile& ini) {
    TTileSettings& t = Tiles;
    std::int32_t source = 0;
    // The range check keeps the cast within the four values of TMapSource; a 4 leaves Source as it
    // was.
    if (TryStrToInt(ini.ReadString(kSection, "Source", ""), source) && source >= 0 && source <= 3)
        t.Source = static_cast<TMapSource>(source);
    t.MbTilesFile = ini.ReadString(kSection, "MbTiles", t.MbTilesFile);
    t.Folder = ini.ReadString(kSection, "Folder", t.Folder);
    t.Server = ini.ReadString(kSection, "Server", t.Server);
    std::vector<TTileServerEntry> servers;
    for (int i = 1; i <= TTileSettings::kMaxServers; ++i) {
        TTileServerEntry entry;
        entry.Url = ini.ReadString(kSection, Key(i, "Url"), "");
        if (entry.Url.empty()) break;
        entry.Name = ini.ReadString(kSection, Key(i, "Name"), "");
        if (entry.Name.empty()) entry.Name = entry.Url;
        entry.Attribution = ini.ReadString(kSection, Key(i, "Attribution"), "");
        std::int32_t zoom = 0;
        // A zoom outside 0 to 30 is dropped and the entry keeps its default of 19.
        if (TryStrToInt(ini.ReadString(kSection, Key(i, "MaxZoom"), ""), zoom) && zoom >= 0 && zoom <= 30)
            entry.MaxZoom = zoom;
        servers.push_back(std::move(entry));
    }
    // Without a Server1Url nothing was collected, and the list already in Tiles stays.
    if (!servers.empty()) t.Servers = std::move(servers);
}

void TVelomarOptions::SaveTilesToIni(TIniFile& ini) const {
    const TTileSettings& t = Tiles;
    ini.WriteInteger(kSection, "Source", static_cast<std::int32_t>(t.Source));
    ini.WriteString(kSection, "MbTiles", t.MbTilesFile);
    ini.WriteString(kSection, "Folder", t.Folder);
    ini.WriteString(kSection, "Server", t.Server);
    for (std::size_t i = 0; i < t.Servers.size() && i < TTileSettings::kMaxServers; ++i) {
        const TTileServerEntry& entry = t.Servers[i];
        // Index 0 is written as Server1, the number loading starts from.
        const int n = static_cast<int>(i) + 1;
        ini.WriteString(kSection, Key(n, "Name"), entry.Name);
        ini.WriteString(kSection, Key(n, "Url"), entry.Url);
        ini.WriteString(kSection, Key(n, "Attribution"), entry.Attribution);
        ini.WriteInteger(kSection, Key(n, "MaxZoom"), entry.MaxZoom);
    }
}

}  // namespace velomar
