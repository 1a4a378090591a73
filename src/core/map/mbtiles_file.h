#pragma once
// MBTiles files: a SQLite database of map tiles (table or view "tiles" with
// zoom_level, tile_column, tile_row counted from the south, tile_data) and
// its "metadata" (name, format, bounds, minzoom, maxzoom, attribution). The
// file is opened read-only and treated as untrusted: its schema may not call
// unsafe functions, and a statement that runs too long is stopped. One file
// object serves one thread at a time. No Qt here.

#include <memory>
#include <string>

#include "map/web_mercator.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velomar {

enum class TTileImageFormat { Unknown, Png, Jpeg, Webp, Vector };

// What a set of tiles says of itself; what its metadata leaves out is found
// from the tiles (zoom levels, format).
struct TTileSetInfo {
    std::string Name;         // as the metadata gives it (UTF-8); may be empty
    std::string Attribution;  // likewise
    TTileImageFormat Format = TTileImageFormat::Unknown;
    int MinZoom = 0;
    int MaxZoom = 0;
    bool HasBounds = false;   // West .. East, South .. North in degrees
    double West = -180, South = -kMercatorMaxLatitude, East = 180, North = kMercatorMaxLatitude;
};

// The metadata's "format" word (png, jpg, jpeg, webp, pbf, any case), or the
// format the first bytes of a tile show; Unknown for anything else.
TTileImageFormat TileFormatOfName(const std::string& name);
TTileImageFormat TileFormatOfBytes(const std::string& bytes);

class TMbTilesFile {
public:
    // Tiles larger than this are taken as damaged.
    static constexpr std::size_t kMaxTileBytes = std::size_t{16} << 20;

    // Opens FileName (its bytes as the system gives them). Throws EInOutError
    // for a file that cannot be opened or is no regular file, and
    // EVelomarError with a message naming the file when it is no MBTiles
    // file, is damaged or holds vector tiles.
    explicit TMbTilesFile(const std::string& fileName);
    ~TMbTilesFile();
    TMbTilesFile(const TMbTilesFile&) = delete;
    TMbTilesFile& operator=(const TMbTilesFile&) = delete;

    const TTileSetInfo& Info() const { return info_; }

    enum class TRead {
        Tile,    // Bytes holds the tile
        None,    // the file has no such tile
        Failed,  // the tile cannot be read (damaged, too large, the file gone)
    };
    // Tile (Z, X, Y) with rows counted from the north, as the map counts them.
    TRead ReadTile(const TTileId& tile, std::string& bytes);

private:
    void Prepare(const std::string& shown);
    void ReadMetadata();
    void FindZoomLevels(const std::string& shown);
    void FindFormat(const std::string& shown);
    // Steps Statement once under the time limit: SQLITE_ROW, SQLITE_DONE or an error.
    int Step(sqlite3_stmt* statement);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* tileQuery_ = nullptr;
    TTileSetInfo info_;
    long long steps_ = 0;  // of the statement being stepped, for the time limit
};

}  // namespace velomar
