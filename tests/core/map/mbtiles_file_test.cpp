// MBTiles files: a real one, and files that are damaged, empty, of vector
// tiles or no MBTiles at all, each with what it says.
#include "map/mbtiles_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "test_data.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

// Opens tile databases through TMbTilesFile and checks what they report, which tiles they hand out
// and how unusable files are refused. The fixture makes a randomly named folder and removes it
// afterwards; in between, Database builds SQLite files from SQL and Bytes writes raw content. A
// test then either opens the file and asks Info and ReadTile, or passes it to Refusal to get the
// message of the failed opening. Rows are the point to watch: the SQL counts them from the south,
// TTileId from the north.
class MbTilesFile : public ::testing::Test {
protected:
    MbTilesFile() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("velomar-mbtiles-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~MbTilesFile() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A database made of Statements (SQL, run in turn).
    std::string Database(const std::string& name, const std::vector<std::string>& statements) {
        const std::string file = (dir_ / name).string();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (const std::string& sql : statements) {
            // SQLite allocates this text only when a statement fails, and the caller has to free
            // it; sqlite3_free accepts the null pointer left after a success.
            char* error = nullptr;
            // An ASSERT cannot be used in a function that returns a string. With EXPECT a failed
            // statement is reported and the database is still closed below.
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
            sqlite3_free(error);
        }
        sqlite3_close(db);
        return file;
    }
    // The unnamed stream closes at the end of its statement, so the bytes are written out before a
    // test opens the file.
    std::string Bytes(const std::string& name, const std::string& bytes) {
        const std::string file = (dir_ / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // The message of the failed opening of File.
    static std::string Refusal(const std::string& file) {
        try {
            TMbTilesFile tiles(file);
        } catch (const EVelomarError& e) {
            return e.Message();
        }
        // Matches none of the expected messages, so a file that opens against expectation shows up
        // as a plain mismatch.
        return "(opened)";
    }

    fs::path dir_;
};

const std::string kTilesTable =
    "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB)";
const std::string kMetadataTable = "CREATE TABLE metadata (name TEXT, value TEXT)";
// Level 3, column 4, row 2 from the south, which is row 2^3 - 1 - 2 = 5 from the north. The ten
// bytes are a PNG signature and two zeros: enough to tell the format, but not a picture that could
// be drawn.
const std::string kPngTile = "INSERT INTO tiles VALUES (3, 4, 2, x'89504E470D0A1A0A0000')";

// plain_1.mbtiles: 285 PNG tiles of levels 0 to 4 behind a view; its metadata
// gives name and bounds but neither format nor levels. The sizes of its tiles
// were read with Python's sqlite3 (rows counted from the south there).
TEST_F(MbTilesFile, ARealFileSaysWhatItHoldsAndGivesItsTiles) {
    const std::string file = test::DataFile("tiles/plain_1.mbtiles");
    ASSERT_DATA_FILE(file);
    TMbTilesFile tiles(file);
    EXPECT_EQ(tiles.Info().Name, "plain_1");
    EXPECT_EQ(tiles.Info().Format, TTileImageFormat::Png);
    EXPECT_EQ(tiles.Info().MinZoom, 0);
    EXPECT_EQ(tiles.Info().MaxZoom, 4);
    EXPECT_TRUE(tiles.Info().HasBounds);
    EXPECT_NEAR(tiles.Info().West, -179.9999999749438, 1e-12);
    EXPECT_NEAR(tiles.Info().South, -69.99999999526695, 1e-12);
    EXPECT_NEAR(tiles.Info().North, 84.99999999782301, 1e-12);

    struct Case {
        TTileId Tile;  // row from the north
        std::size_t Bytes;
    };
    // The two tiles of level 1 share a column and differ in size, 7815 against 2450 bytes, so rows
    // counted from the wrong side would be noticed.
    const Case cases[] = {{{0, 0, 0}, 7072}, {{1, 1, 0}, 7815}, {{1, 1, 1}, 2450}, {{4, 3, 5}, 404}};
    std::string bytes;
    for (const Case& c : cases) {
        ASSERT_EQ(tiles.ReadTile(c.Tile, bytes), TMbTilesFile::TRead::Tile) << c.Tile.Z << "/" << c.Tile.X << "/" << c.Tile.Y;
        EXPECT_EQ(bytes.size(), c.Bytes);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
    }
    // Beyond its levels, and outside the world.
    EXPECT_EQ(tiles.ReadTile({5, 0, 0}, bytes), TMbTilesFile::TRead::None);
    // Level 1 has only the columns 0 and 1.
    EXPECT_EQ(tiles.ReadTile({1, 2, 0}, bytes), TMbTilesFile::TRead::None);
    // The string still held the last tile of the loop, so ReadTile has to clear it when there is
    // no tile.
    EXPECT_TRUE(bytes.empty());
}

TEST_F(MbTilesFile, TheMetadataGivesLevelsFormatAndAttribution) {
    const std::string file = Database(
        "meta.mbtiles",
        {kTilesTable, kMetadataTable, kPngTile, "INSERT INTO tiles VALUES (5, 0, 0, x'89504E470D0A1A0A')",
         "INSERT INTO metadata VALUES ('name', 'Rundfahrt'), ('format', 'PNG'), ('minzoom', '3'), ('maxzoom', '5'),"
         " ('attribution', '© OpenStreetMap contributors'), ('bounds', '7.8,47.9,8.0,48.0')"});
    TMbTilesFile tiles(file);
    EXPECT_EQ(tiles.Info().Name, "Rundfahrt");
    EXPECT_EQ(tiles.Info().Attribution, "\xC2\xA9 OpenStreetMap contributors");
    EXPECT_EQ(tiles.Info().MinZoom, 3);
    EXPECT_EQ(tiles.Info().MaxZoom, 5);
    // The bounds are given as west, south, east, north, so North is the fourth number.
    EXPECT_DOUBLE_EQ(tiles.Info().West, 7.8);
    EXPECT_DOUBLE_EQ(tiles.Info().North, 48.0);
    // Row 2 from the south of level 3 is row 5 from the north.
    std::string bytes;
    EXPECT_EQ(tiles.ReadTile({3, 4, 5}, bytes), TMbTilesFile::TRead::Tile);
    EXPECT_EQ(bytes.size(), 10u);
}

TEST_F(MbTilesFile, MetadataThatDisagreesWithTheTilesGivesWayToThem) {
    // The metadata claims levels 0 to 25 while the only tile is on level 3, and its bounds are not
    // four numbers. Neither stops the file from opening: the levels come from the tiles, and the
    // bounds count as absent.
    const std::string file =
        Database("levels.mbtiles", {kTilesTable, kMetadataTable, kPngTile,
                                    "INSERT INTO metadata VALUES ('minzoom', '0'), ('maxzoom', '25'), ('bounds', 'x')"});
    TMbTilesFile tiles(file);
    EXPECT_EQ(tiles.Info().MinZoom, 3);
    EXPECT_EQ(tiles.Info().MaxZoom, 3);
    EXPECT_FALSE(tiles.Info().HasBounds);
}

TEST_F(MbTilesFile, FilesThatAreNoUsableTileMapsSayWhy) {
    struct Case {
        const char* Name;
        std::string File;
        std::string Message;  // %s: the file
    };
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The messages are single-byte text: \x84 and \x93 are quotation marks in Windows-1252. One
    // literal is split after \xE4 because a hex escape would otherwise take in the d that follows.
    // The empty file is refused for its missing table, not as a foreign format, because SQLite
    // takes a file of zero bytes for an empty database.
    const Case cases[] = {
        {"random bytes", Bytes("noise.mbtiles", noise),
         "Die Datei %s ist keine Kachelkarte (MBTiles): Sie ist keine SQLite-Datenbank."},
        {"an empty file", Bytes("empty.mbtiles", ""),
         "Die Datei %s ist keine Kachelkarte (MBTiles): Ihr fehlt die Tabelle \x84tiles\x93 mit den Spalten der Kacheln."},
        {"a database of something else", Database("other.db", {"CREATE TABLE fahrten (name TEXT)"}),
         "Die Datei %s ist keine Kachelkarte (MBTiles): Ihr fehlt die Tabelle \x84tiles\x93 mit den Spalten der Kacheln."},
        {"no tiles", Database("none.mbtiles", {kTilesTable}), "Die Kachelkarte %s enth\xE4lt keine Kacheln."},
        {"vector tiles by the metadata", Database("pbf.mbtiles", {kTilesTable, kMetadataTable, kPngTile,
                                                                  "INSERT INTO metadata VALUES ('format', 'pbf')"}),
         "Die Kachelkarte %s enth\xE4lt Vektorkacheln (pbf); Velomar zeigt nur Rasterkacheln (PNG, JPEG, WebP)."},
        {"vector tiles by their bytes",
         Database("gzip.mbtiles", {kTilesTable, "INSERT INTO tiles VALUES (0, 0, 0, x'1F8B0800')"}),
         "Die Kachelkarte %s enth\xE4lt Vektorkacheln (pbf); Velomar zeigt nur Rasterkacheln (PNG, JPEG, WebP)."},
        {"tiles that are no pictures",
         Database("text.mbtiles", {kTilesTable, "INSERT INTO tiles VALUES (0, 0, 0, 'Hallo')"}),
         "Die Kacheln der Kachelkarte %s sind keine Bilder (PNG, JPEG, WebP)."},
        // A view of the file's own making that would run for ever is stopped.
        {"a view without end",
         Database("endless.mbtiles",
                  {"CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n) "
                   "SELECT 99 + i % 2 AS zoom_level, i AS tile_column, 0 AS tile_row, x'89504E47' AS tile_data FROM n"}),
         "Die Kachelkarte %s ist besch\xE4" "digt: Die Suche nach ihren Kacheln endet nicht."},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.File), FormatMessage(c.Message, c.File)) << c.Name;
}

TEST_F(MbTilesFile, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = (dir_ / "fifo.mbtiles").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
    // The kind of file has to be found out without such an open, or the test would hang.
    EXPECT_THROW(TMbTilesFile{fifo}, EInOutError);
    EXPECT_THROW(TMbTilesFile{dir_.string()}, EInOutError);
    // A plain sqlite3_open, as the fixture uses it, would create a missing file; here it has to be
    // an error.
    EXPECT_THROW(TMbTilesFile{(dir_ / "fehlt.mbtiles").string()}, EInOutError);
}

// A cut file: whatever of it is still there is read or fails, nothing worse.
TEST_F(MbTilesFile, ACutFileFailsTileByTile) {
    const std::string real = test::DataFile("tiles/plain_1.mbtiles");
    ASSERT_DATA_FILE(real);
    std::ifstream in(real, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first half keeps the start of the database, so opening may succeed and the damage show
    // only when single tiles are read. The test accepts both outcomes.
    const std::string file = Bytes("cut.mbtiles", all.substr(0, all.size() / 2));
    try {
        TMbTilesFile tiles(file);
        std::string bytes;
        int read = 0;
        for (int x = 0; x < 16; ++x) {
            // The comparison adds 1 for each tile that was read. All 16 x 16 places of level 4 are
            // asked for, and absent or damaged ones add nothing.
            for (int y = 0; y < 16; ++y) read += tiles.ReadTile({4, x, y}, bytes) == TMbTilesFile::TRead::Tile;
        }
        EXPECT_LT(read, 208);
    } catch (const EVelomarError& e) {
        // If opening itself is refused, the message has to name the file.
        EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
    }
}

TEST_F(MbTilesFile, ATileTooLargeIsNotRead) {
    // The large tile begins with the same PNG signature as a good one, so only its size of just
    // over 17 million bytes can be the reason to refuse it. Its row 0 from the south is row 7 from
    // the north.
    const std::string file =
        Database("huge.mbtiles", {kTilesTable, kPngTile,
                                  "INSERT INTO tiles VALUES (3, 0, 0, x'89504E470D0A1A0A' || zeroblob(17000000))"});
    TMbTilesFile tiles(file);
    std::string bytes;
    EXPECT_EQ(tiles.ReadTile({3, 0, 7}, bytes), TMbTilesFile::TRead::Failed);
    EXPECT_TRUE(bytes.empty());
    // A refused tile must not spoil the open file: the next one is still read.
    EXPECT_EQ(tiles.ReadTile({3, 4, 5}, bytes), TMbTilesFile::TRead::Tile);
}

TEST(TileFormat, ByNameAndByBytes) {
    EXPECT_EQ(TileFormatOfName("png"), TTileImageFormat::Png);
    EXPECT_EQ(TileFormatOfName("JPG"), TTileImageFormat::Jpeg);
    EXPECT_EQ(TileFormatOfName("jpeg"), TTileImageFormat::Jpeg);
    EXPECT_EQ(TileFormatOfName("webp"), TTileImageFormat::Webp);
    EXPECT_EQ(TileFormatOfName("pbf"), TTileImageFormat::Vector);
    EXPECT_EQ(TileFormatOfName("tiff"), TTileImageFormat::Unknown);
    EXPECT_EQ(TileFormatOfBytes("\x89PNG\r\n\x1A\n...."), TTileImageFormat::Png);
    EXPECT_EQ(TileFormatOfBytes("\xFF\xD8\xFF\xE0"), TTileImageFormat::Jpeg);
    using namespace std::string_literals;
    // The s suffix keeps the three zero bytes; as a plain literal the text would end at the first
    // of them. RIFF also holds other kinds of data, such as the WAVE below, so the mark after the
    // length field decides.
    EXPECT_EQ(TileFormatOfBytes("RIFF\x10\0\0\0WEBPVP8 "s), TTileImageFormat::Webp);
    EXPECT_EQ(TileFormatOfBytes("RIFF\x10\0\0\0WAVE"s), TTileImageFormat::Unknown);
    // These are the first bytes of gzip data, which counts as a vector tile without being
    // unpacked.
    EXPECT_EQ(TileFormatOfBytes("\x1F\x8B\x08"), TTileImageFormat::Vector);
    EXPECT_EQ(TileFormatOfBytes(""), TTileImageFormat::Unknown);
}

}  // namespace
}  // namespace velomar
