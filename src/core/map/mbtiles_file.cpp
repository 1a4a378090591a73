/*
 * Opens an SQLite tile database, checks it and hands out single tiles. The constructor does the
 * checking: it compiles the tile query, reads the metadata, then settles zoom levels and image
 * format from the tiles where the metadata does not serve. The later ReadTile calls share that
 * compiled query. Statements are stepped through Step, which restarts the counter that
 * ProgressHandler compares with the budget. Problems met while opening become exceptions, those of
 * a single tile a TRead value.
 */
#include "map/mbtiles_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regular_file.h"

namespace velomar {

namespace {

// Every thousand steps of SQLite's machine the handler counts one; a
// statement that takes more than this many is stopped (a view of the file's
// own making could run for ever).
constexpr long long kStepBudget = 50'000;
// The longest text or blob a statement may give (tiles and metadata alike).
constexpr int kMaxValueBytes = static_cast<int>(TMbTilesFile::kMaxTileBytes) + 1;
// The metadata keeps what is shown; longer values are cut.
constexpr std::size_t kMaxMetadataText = 4096;
constexpr int kHighestZoom = 30;

// The literal is split because a hex escape takes in all hex digits that follow: without the
// break, the d of "digt" would join \xE4.
constexpr std::string_view kDamaged = "Die Kachelkarte %s ist besch\xE4" "digt.";
constexpr std::string_view kEndless = "Die Kachelkarte %s ist besch\xE4" "digt: Die Suche nach ihren Kacheln endet nicht.";

// A nonzero return makes SQLite abandon the statement with SQLITE_INTERRUPT, which the callers
// report as a search without end. At 1000 machine steps a call, the budget is about 50 million
// steps.
int ProgressHandler(void* steps) { return ++*static_cast<long long*>(steps) > kStepBudget ? 1 : 0; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ParseDouble(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "5x" is caught only by comparing
    // the end; it also reads "inf" and "nan", which isfinite refuses.
    return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

bool ParseZoom(const std::string& text, int& zoom) {
    double v = 0;
    // Read as a double so that "12.0" passes as 12 while "12.5" fails. On failure zoom keeps its
    // former value.
    if (!ParseDouble(text, v) || v != std::floor(v) || v < 0 || v > kHighestZoom) return false;
    zoom = static_cast<int>(v);
    return true;
}

// "West,South,East,North" within the world.
bool ParseBounds(const std::string& text, TTileSetInfo& info) {
    double v[4];
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        // The first three numbers must be followed by a comma and the fourth must not, so both too
        // few and too many fields are refused.
        if ((i < 3) == (comma == std::string_view::npos)) return false;
        if (!ParseDouble(rest.substr(0, comma), v[i])) return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // West must be less than East, so a box across the 180th meridian, such as 170 to -170, is
    // refused. Up to here info is untouched.
    if (!(v[0] >= -180 && v[2] <= 180 && v[0] < v[2] && v[1] >= -90 && v[3] <= 90 && v[1] < v[3])) return false;
    info.West = v[0];
    // Latitudes are cut to what the Mercator map can show. A box lying wholly beyond that limit
    // ends with South not below North and HasBounds false, though its four edges have been stored;
    // read them only when HasBounds is set.
    info.South = std::max(v[1], -kMercatorMaxLatitude);
    info.East = v[2];
    info.North = std::min(v[3], kMercatorMaxLatitude);
    info.HasBounds = info.South < info.North;
    return info.HasBounds;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before its length: the call may convert the value, and the byte count
    // is then that of the converted text. The pointer lasts only until the next step, hence the
    // copy.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return std::string(text, std::min(size, kMaxMetadataText));
}

class TStatement {
public:
    // A failed prepare leaves the statement null, which sqlite3_finalize accepts. Objects of this
    // class must be gone before the database is closed, since sqlite3_close refuses while
    // statements are open.
    TStatement(sqlite3* db, const char* sql) { result_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~TStatement() { sqlite3_finalize(statement_); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    int Result() const { return result_; }
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int result_ = SQLITE_OK;
};

}  // namespace

TTileImageFormat TileFormatOfName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "png") return TTileImageFormat::Png;
    if (lower == "jpg" || lower == "jpeg") return TTileImageFormat::Jpeg;
    if (lower == "webp") return TTileImageFormat::Webp;
    if (lower == "pbf" || lower == "mvt") return TTileImageFormat::Vector;
    return TTileImageFormat::Unknown;
}

TTileImageFormat TileFormatOfBytes(const std::string& bytes) {
    const std::string_view b(bytes);
    if (b.substr(0, 8) == "\x89PNG\r\n\x1A\n") return TTileImageFormat::Png;
    if (b.substr(0, 3) == "\xFF\xD8\xFF") return TTileImageFormat::Jpeg;
    // RIFF is a container for other formats as well; bytes 4 to 7 hold a length, and only the word
    // at byte 8 tells WebP.
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return TTileImageFormat::Webp;
    // Vector tiles are protocol buffers, mostly gzip-compressed.
    if (b.substr(0, 2) == "\x1F\x8B") return TTileImageFormat::Vector;
    return TTileImageFormat::Unknown;
}

TMbTilesFile::TMbTilesFile(const std::string& fileName) {
    // Only a regular file: SQLite would wait on a FIFO.
    { const TRegularFile check(fileName); }
    const std::string shown = FileNameToCp1252(fileName);
    const int opened = sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and it has to be closed all the
        // same.
        sqlite3_close(db_);
        db_ = nullptr;
        throw EVelomarError(FormatMessage("Die Kachelkarte %s kann nicht ge\xF6" "ffnet werden.", shown));
    }
    // The file is not ours: its schema may call no function that could do harm,
    // nothing is written, no value grows beyond a tile's size, and no statement runs for ever.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // SQLite keeps the address of steps_, so the object must stay where it is; copying is deleted.
    sqlite3_progress_handler(db_, 1000, ProgressHandler, &steps_);
    try {
        sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
        // The order matters: FindZoomLevels compares the tiles with the levels ReadMetadata
        // stored, and FindFormat takes its sample at the MinZoom that results.
        Prepare(shown);
        ReadMetadata();
        FindZoomLevels(shown);
        FindFormat(shown);
    } catch (...) {
        // The destructor does not run when a constructor throws, so both handles are released
        // here, the statement before its database.
        sqlite3_finalize(tileQuery_);
        sqlite3_close(db_);
        throw;
    }
}

TMbTilesFile::~TMbTilesFile() {
    sqlite3_finalize(tileQuery_);
    sqlite3_close(db_);
}

int TMbTilesFile::Step(sqlite3_stmt* statement) {
    // The budget holds for one step, not for a whole result, so loops over rows need a limit of
    // their own, as ReadMetadata has.
    steps_ = 0;
    return sqlite3_step(statement);
}

void TMbTilesFile::Prepare(const std::string& shown) {
    steps_ = 0;
    // Opening a database hardly looks at its content; a foreign or damaged file shows itself when
    // a statement is compiled against its schema.
    const int result = sqlite3_prepare_v2(
        db_, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3", -1,
        &tileQuery_, nullptr);
    if (result == SQLITE_OK) return;
    const std::string prefix = FormatMessage("Die Datei %s ist keine Kachelkarte (MBTiles): ", shown);
    // The low byte is the primary result code; extended codes carry details above it, such as 267,
    // which is SQLITE_CORRUPT (11) plus 256.
    switch (result & 0xFF) {
    case SQLITE_NOTADB: throw EVelomarError(prefix + "Sie ist keine SQLite-Datenbank.");
    case SQLITE_CORRUPT: throw EVelomarError(FormatMessage(kDamaged, shown));
    case SQLITE_INTERRUPT: throw EVelomarError(FormatMessage(kEndless, shown));
    default: throw EVelomarError(prefix + "Ihr fehlt die Tabelle \x84tiles\x93 mit den Spalten der Kacheln.");
    }
}

void TMbTilesFile::ReadMetadata() {
    const TStatement query(db_, "SELECT name, value FROM metadata");
    // Without metadata the tiles say what they are.
    if (query.Result() != SQLITE_OK) return;
    int rows = 0;
    // An error ends the loop like the last row does, and what was read so far is kept. A later row
    // of the same name overwrites the earlier one's text.
    while (Step(query.Get()) == SQLITE_ROW && ++rows <= 1000) {
        const std::string name = Lower(ColumnText(query.Get(), 0));
        const std::string value = ColumnText(query.Get(), 1);
        if (name == "name") info_.Name = value;
        else if (name == "attribution") info_.Attribution = value;
        else if (name == "format") info_.Format = TileFormatOfName(value);
        else if (name == "bounds") ParseBounds(value, info_);
        else if (name == "minzoom") ParseZoom(value, info_.MinZoom);
        else if (name == "maxzoom") ParseZoom(value, info_.MaxZoom);
    }
}

void TMbTilesFile::FindZoomLevels(const std::string& shown) {
    // Each level looked at through the index of zoom levels, not by reading all tiles.
    const TStatement query(db_, "SELECT 1 FROM tiles WHERE zoom_level = ?1 LIMIT 1");
    if (query.Result() != SQLITE_OK) {
        throw EVelomarError(FormatMessage(kDamaged, shown));
    }
    int lowest = -1, highest = -1;
    // Gaps between levels are allowed: tiles at 5, 6 and 9 give lowest 5 and highest 9.
    for (int z = 0; z <= kHighestZoom; ++z) {
        // A statement that has been stepped takes new bindings only after a reset.
        sqlite3_reset(query.Get());
        sqlite3_bind_int(query.Get(), 1, z);
        const int result = Step(query.Get());
        if (result == SQLITE_ROW) {
            if (lowest < 0) lowest = z;
            highest = z;
        } else if (result != SQLITE_DONE) {
            throw EVelomarError(FormatMessage(result == SQLITE_INTERRUPT ? kEndless : kDamaged, shown));
        }
    }
    if (lowest < 0) throw EVelomarError(FormatMessage("Die Kachelkarte %s enth\xE4lt keine Kacheln.", shown));
    // The metadata's levels where they agree with the tiles, else the tiles'.
    const bool metadataFits = info_.MinZoom <= info_.MaxZoom && info_.MinZoom >= lowest && info_.MaxZoom <= highest &&
                              !(info_.MinZoom == 0 && info_.MaxZoom == 0);
    // With tiles at 5 to 14, metadata of 6 to 12 stays, while 3 to 12 is replaced by 5 to 14. A
    // pair of zeros is also what absent metadata leaves, so it never counts as a statement.
    if (!metadataFits) {
        info_.MinZoom = lowest;
        info_.MaxZoom = highest;
    }
}

void TMbTilesFile::FindFormat(const std::string& shown) {
    // A format word that was recognised is believed without looking at a tile.
    if (info_.Format == TTileImageFormat::Unknown) {
        const TStatement query(db_, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 LIMIT 1");
        if (query.Result() == SQLITE_OK) {
            sqlite3_bind_int(query.Get(), 1, info_.MinZoom);
            if (Step(query.Get()) == SQLITE_ROW) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(query.Get(), 0));
                const int size = sqlite3_column_bytes(query.Get(), 0);
                // Sixteen bytes are enough, as the longest signature test needs twelve. A null
                // blob gives an empty head and so Unknown.
                const std::string head(data != nullptr ? data : "", data != nullptr ? std::min(size, 16) : 0);
                info_.Format = TileFormatOfBytes(head);
            }
        }
    }
    if (info_.Format == TTileImageFormat::Vector) {
        throw EVelomarError(FormatMessage("Die Kachelkarte %s enth\xE4lt Vektorkacheln (pbf); Velomar zeigt nur "
                                          "Rasterkacheln (PNG, JPEG, WebP).",
                                          shown));
    }
    if (info_.Format == TTileImageFormat::Unknown) {
        throw EVelomarError(
            FormatMessage("Die Kacheln der Kachelkarte %s sind keine Bilder (PNG, JPEG, WebP).", shown));
    }
}

TMbTilesFile::TRead TMbTilesFile::ReadTile(const TTileId& tile, std::string& bytes) {
    bytes.clear();
    if (!IsValidTile(tile)) return TRead::None;
    // Reset at the start as well, because the returns for None and Failed leave the query as it
    // was stepped.
    sqlite3_reset(tileQuery_);
    sqlite3_bind_int(tileQuery_, 1, tile.Z);
    sqlite3_bind_int(tileQuery_, 2, tile.X);
    // The file counts rows from the south: at zoom 3, row 2 from the north is stored as 8 - 1 - 2
    // = 5.
    sqlite3_bind_int(tileQuery_, 3, FlippedRow(tile.Z, tile.Y));
    const int result = Step(tileQuery_);
    if (result == SQLITE_DONE) return TRead::None;
    if (result != SQLITE_ROW) return TRead::Failed;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(tileQuery_, 0));
    const int size = sqlite3_column_bytes(tileQuery_, 0);
    // SQLite gives a null pointer for an empty blob, so an empty tile counts as none.
    if (data == nullptr || size <= 0) return TRead::None;
    if (static_cast<std::size_t>(size) > kMaxTileBytes) return TRead::Failed;
    bytes.assign(data, static_cast<std::size_t>(size));
    // Only after the copy, since the reset makes data invalid; it also ends the read the query
    // held open.
    sqlite3_reset(tileQuery_);
    return TRead::Tile;
}

}  // namespace velomar
