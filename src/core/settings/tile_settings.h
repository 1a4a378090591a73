#pragma once
// What "Velomar.ini" keeps of the map's background, in a section [Tiles] of
// its own after all others: the picture or a tile map, the last MBTiles file,
// tile folder and tile server, and the tile servers the user added.

#include <cstdint>
#include <string>
#include <vector>

namespace velomar {

enum class TMapSource : std::int32_t { Picture = 0, MbTiles = 1, Folder = 2, Server = 3 };

struct TTileServerEntry {
    std::string Name;
    std::string Url;  // the address template: {z}, {x}, {y}, {-y}, {s}
    std::string Attribution;
    std::int32_t MaxZoom = 19;
};

struct TTileSettings {
    static constexpr int kMaxServers = 16;
    TMapSource Source = TMapSource::Picture;
    std::string MbTilesFile;
    std::string Folder;
    std::string Server;  // the name of the server last used; empty: the preset
    // Keys Server1Name, Server1Url, Server1Attribution, Server1MaxZoom, ...,
    // read up to the first number without a Url.
    std::vector<TTileServerEntry> Servers;
};

}  // namespace velomar
