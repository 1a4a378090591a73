// Feeds arbitrary bytes to the tile sources' readers: as an MBTiles file
// (SQLite, untrusted) and as a tile server's address template. Whatever the
// input, opening either works or says why, and reading tiles never runs away.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "map/mbtiles_file.h"
#include "map/tile_url.h"
#include "platform/errors.h"

namespace {

void ReadAsTemplate(std::string_view text) {
    const velomar::TTileUrlProblem problem = velomar::CheckTileUrl(text);
    if (problem != velomar::TTileUrlProblem::None) {
        if (velomar::TileUrlProblemText(problem, text).empty()) __builtin_trap();
        return;
    }
    for (const velomar::TTileId tile : {velomar::TTileId{0, 0, 0}, velomar::TTileId{30, (1 << 30) - 1, 5}}) {
        // A checked template begins with its scheme, which no placeholder replaces.
        if (velomar::TileUrl(text, tile).substr(0, 4) != "http") __builtin_trap();
    }
}

void ReadAsMbTiles(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/velomar-fuzz-tiles-" + std::to_string(::getpid()) + ".mbtiles";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    try {
        velomar::TMbTilesFile tiles(file);
        const velomar::TTileSetInfo& info = tiles.Info();
        if (info.MinZoom < 0 || info.MaxZoom > 30 || info.MinZoom > info.MaxZoom) __builtin_trap();
        std::string bytes;
        for (int z = info.MinZoom; z <= info.MaxZoom && z <= info.MinZoom + 2; ++z) {
            for (int x = 0; x < 2; ++x) {
                const auto read = tiles.ReadTile({z, x, 0}, bytes);
                if (read == velomar::TMbTilesFile::TRead::Tile && bytes.size() > velomar::TMbTilesFile::kMaxTileBytes)
                    __builtin_trap();
            }
        }
    } catch (const velomar::EVelomarError& e) {
        if (e.Message().empty()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsTemplate(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadAsMbTiles(data, size);
    return 0;
}
