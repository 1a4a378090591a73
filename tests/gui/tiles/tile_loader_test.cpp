// The tile sources and the loader: what each source gives for a tile, that
// reading and decoding stay off the UI thread, the bound of the memory cache,
// and what becomes of tiles that are no pictures.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "test_data.h"
#include "tiles/mbtiles_source.h"
#include "tiles/tile_folder_source.h"
#include "tiles/tile_loader.h"

namespace velomar {
namespace {

QByteArray Png(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims Width x Height pixels (its CRC right, its data that of a 1 x 1 picture).
QByteArray PngClaiming(quint32 width, quint32 height) {
    QByteArray bytes = Png(QSize(1, 1), Qt::red);
    // Signature (8), length (4), "IHDR" (4), width and height (8) ... CRC after 13 bytes of data.
    auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);
    put(20, height);
    put(29, Crc32(bytes.mid(12, 17)));
    return bytes;
}

TEST(DecodeTile, PicturesAndWhatIsNoTile) {
    const QImage tile = DecodeTile(Png(QSize(256, 256), QColor(10, 200, 30)));
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(tile.size(), QSize(256, 256));
    EXPECT_EQ(tile.pixel(100, 100), qRgb(10, 200, 30));
    // The largest side taken, and a side over it.
    EXPECT_FALSE(DecodeTile(Png(QSize(kMaxTileSide, 8), Qt::blue)).isNull());
    const struct {
        const char* What;
        QByteArray Bytes;
    } refused[] = {
        {"nothing", QByteArray()},
        {"text", QByteArray("<html>Not found</html>")},
        {"a PNG cut short", Png(QSize(256, 256), Qt::blue).left(60)},
        {"one side too long", Png(QSize(kMaxTileSide + 1, 8), Qt::blue)},
        {"a header claiming 60000 x 60000", PngClaiming(60000, 60000)},
    };
    for (const auto& c : refused) EXPECT_TRUE(DecodeTile(c.Bytes).isNull()) << c.What;
    // The forged header itself reads as that size: the refusal is the size's, not the CRC's.
    QByteArray forged = PngClaiming(60000, 60000);
    QBuffer buffer(&forged);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(QImageReader(&buffer).size(), QSize(60000, 60000));
}

TEST(TileKey, EveryTileOfTheLowLevelsHasItsOwnNumber) {
    std::vector<quint64> keys;
    for (int z = 0; z <= 5; ++z)
        for (int y = 0; y < (1 << z); ++y)
            for (int x = 0; x < (1 << z); ++x) keys.push_back(TileKey({z, x, y}));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(keys.back(), keys.size() - 1);
    // The last tile of level 30 still fits.
    EXPECT_GT(TileKey({30, (1 << 30) - 1, (1 << 30) - 1}), TileKey({29, 0, 0}));
}

// A source that records the threads it is read on and answers by the tile.
class TRecordingSource : public TTileSource {
public:
    TRecordingSource() { info_.MaxZoom = 6; }
    int ReadThreads() const override { return 2; }
    TTileRead Read(const TTileId& tile, QByteArray& bytes) override {
        if (QThread::currentThread() == mainThread) ++onMainThread;
        ++reads;
        if (tile.X == 1) return TTileRead::None;
        if (tile.X == 2) {
            bytes = "not a picture";
            return TTileRead::Tile;
        }
        if (tile.X == 3) return TTileRead::Failed;
        bytes = Png(QSize(256, 256), QColor(tile.Z * 30, tile.Y, 0));
        return TTileRead::Tile;
    }
    QThread* mainThread = QThread::currentThread();
    std::atomic<int> onMainThread{0};
    std::atomic<int> reads{0};
};

TEST(TileLoader, ReadsOnWorkerThreadsAndTellsEachTilesState) {
    auto source = std::make_shared<TRecordingSource>();
    TTileLoader loader(source);
    std::vector<TTileId> arrived;
    QObject::connect(&loader, &TTileLoader::TileArrived, [&](const TTileId& t) { arrived.push_back(t); });
    const std::vector<TTileId> tiles = {{3, 0, 5}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}};
    loader.Want(tiles);
    for (const TTileId& t : tiles) EXPECT_EQ(loader.StateOf(t), TTileLoader::TState::Loading);
    ASSERT_TRUE(loader.WaitIdle(5000));
    EXPECT_EQ(source->onMainThread, 0);
    EXPECT_EQ(arrived.size(), 4u);
    EXPECT_EQ(loader.StateOf(tiles[0]), TTileLoader::TState::Loaded);
    ASSERT_NE(loader.Picture(tiles[0]), nullptr);
    EXPECT_EQ(loader.Picture(tiles[0])->pixel(0, 0), qRgb(90, 5, 0));
    EXPECT_EQ(loader.StateOf(tiles[1]), TTileLoader::TState::None);
    EXPECT_EQ(loader.StateOf(tiles[2]), TTileLoader::TState::Failed);  // drawn grey
    EXPECT_EQ(loader.StateOf(tiles[3]), TTileLoader::TState::Failed);
    EXPECT_EQ(loader.Picture(tiles[2]), nullptr);
    // Asked again, nothing is read again.
    loader.Want(tiles);
    EXPECT_TRUE(loader.WaitIdle(5000));
    EXPECT_EQ(source->reads, 4);
}

TEST(TileLoader, MemoryStaysWithinItsBound) {
    auto source = std::make_shared<TRecordingSource>();
    // 1 MiB: four tiles of 256 x 256 ARGB.
    TTileLoader loader(source, qint64{1} << 20);
    for (int y = 0; y < 16; ++y) {
        std::vector<TTileId> row;
        for (int x = 4; x < 8; ++x) row.push_back({4, x, y});
        loader.Want(row);
        ASSERT_TRUE(loader.WaitIdle(5000));
        EXPECT_LE(loader.MemoryBytes(), qint64{1} << 20);
    }
    EXPECT_GT(loader.MemoryBytes(), 0);
    // What went out of memory is fetched again when wanted.
    EXPECT_EQ(loader.StateOf({4, 4, 0}), TTileLoader::TState::Unknown);
}

TEST(TileLoader, TilesNoLongerWantedAreNotRead) {
    auto source = std::make_shared<TRecordingSource>();
    TTileLoader loader(source);
    std::vector<TTileId> many;
    for (int y = 0; y < 64; ++y)
        for (int x = 4; x < 64; ++x) many.push_back({6, x, y});
    loader.Want(many);
    loader.Want({{6, 4, 0}});
    ASSERT_TRUE(loader.WaitIdle(10000));
    EXPECT_LT(source->reads, static_cast<int>(many.size()));
    EXPECT_EQ(loader.Pending(), 0);
    // A dropped tile is asked for again when it is wanted again.
    loader.Want({{6, 63, 63}});
    ASSERT_TRUE(loader.WaitIdle(5000));
    EXPECT_EQ(loader.StateOf({6, 63, 63}), TTileLoader::TState::Loaded);
}

TEST(TileLoader, TilesDroppedAndWantedAgainBeforeTheirEndIsSeenStillCome) {
    auto source = std::make_shared<TRecordingSource>();
    TTileLoader loader(source);
    std::vector<TTileId> tiles;
    for (int y = 0; y < 10; ++y)
        for (int x = 4; x < 14; ++x) tiles.push_back({5, x, y});
    loader.Want(tiles);
    loader.Want({});
    // The readers drop them meanwhile; their ends wait in the event queue.
    QThread::msleep(100);
    loader.Want(tiles);
    ASSERT_TRUE(loader.WaitIdle(10000));
    for (const TTileId& t : tiles) EXPECT_EQ(loader.StateOf(t), TTileLoader::TState::Loaded) << t.X << "/" << t.Y;
}

// plain_1.mbtiles: levels 0 to 4, the whole world at level 0. The levels and
// the missing tile were read with Python's sqlite3.
TEST(MbTilesSource, ARealFileThroughTheLoader) {
    const std::string file = test::DataFile("tiles/plain_1.mbtiles");
    ASSERT_DATA_FILE(file);
    auto source = std::make_shared<TMbTilesSource>(QString::fromStdString(file));
    EXPECT_EQ(source->Info().Name, QStringLiteral("plain_1"));
    EXPECT_EQ(source->Info().MinZoom, 0);
    EXPECT_EQ(source->Info().MaxZoom, 4);
    TTileLoader loader(source);
    loader.Want({{0, 0, 0}, {4, 15, 15}, {5, 0, 0}});
    ASSERT_TRUE(loader.WaitIdle(5000));
    EXPECT_EQ(loader.StateOf({0, 0, 0}), TTileLoader::TState::Loaded);
    EXPECT_EQ(loader.Picture({0, 0, 0})->size(), QSize(256, 256));
    EXPECT_EQ(loader.StateOf({5, 0, 0}), TTileLoader::TState::None);
}

TEST(MbTilesSource, AFileThatIsNoMbTilesIsRefusedWithAMessage) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("no.mbtiles"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    try {
        TMbTilesSource source(name);
        FAIL() << "opened";
    } catch (const EVelomarError& e) {
        EXPECT_NE(e.Message().find("no.mbtiles"), std::string::npos) << e.Message();
    }
}

class TileFolder : public ::testing::Test {
protected:
    void Put(const QString& relative, const QByteArray& bytes) {
        const QString name = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
};

TEST_F(TileFolder, TilesByZoomColumnAndRowInEitherRowOrder) {
    Put(QStringLiteral("3/4/2.png"), Png(QSize(256, 256), Qt::red));
    Put(QStringLiteral("3/4/5.jpg"), Png(QSize(256, 256), Qt::blue));  // a PNG under another ending still reads
    Put(QStringLiteral("5/0/0.png"), Png(QSize(256, 256), Qt::green));
    {
        TTileFolderSource xyz(dir_.path());
        EXPECT_FALSE(xyz.Tms());
        EXPECT_EQ(xyz.Info().MinZoom, 3);
        EXPECT_EQ(xyz.Info().MaxZoom, 5);
        QByteArray bytes;
        EXPECT_EQ(xyz.Read({3, 4, 2}, bytes), TTileRead::Tile);
        EXPECT_EQ(DecodeTile(bytes).pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(xyz.Read({3, 4, 5}, bytes), TTileRead::Tile);
        EXPECT_EQ(xyz.Read({3, 4, 3}, bytes), TTileRead::None);
        EXPECT_EQ(xyz.Read({3, 9, 3}, bytes), TTileRead::None);  // outside the level
    }
    // Counted from the south: row 2 of 8 from the north is row 5 from the south.
    for (const char* marker : {"tms", "metadata.json", "tilemapresource.xml"}) {
        const QString name = dir_.filePath(QLatin1String(marker));
        Put(QLatin1String(marker), QByteArray(marker) == "metadata.json" ? QByteArray("{\"scheme\": \"tms\"}")
                                                                          : QByteArray("<TileMap/>"));
        TTileFolderSource tms(dir_.path());
        EXPECT_TRUE(tms.Tms()) << marker;
        QByteArray bytes;
        ASSERT_EQ(tms.Read({3, 4, 2}, bytes), TTileRead::Tile) << marker;
        EXPECT_EQ(DecodeTile(bytes).pixel(0, 0), qRgb(0, 0, 255)) << marker;
        QFile::remove(name);
    }
}

TEST_F(TileFolder, WhatIsNoTileAndAFolderWithoutTiles) {
    EXPECT_THROW(TTileFolderSource(dir_.path()), EVelomarError);
    Put(QStringLiteral("notes/1/1.png"), Png(QSize(8, 8), Qt::red));  // no level's name
    try {
        TTileFolderSource source(dir_.path());
        FAIL() << "a folder without tiles opened";
    } catch (const EVelomarError& e) {
        EXPECT_NE(e.Message().find("keine Kacheln"), std::string::npos) << e.Message();
    }
    Put(QStringLiteral("2/1/1.png"), "not a picture");
    QDir().mkpath(dir_.filePath(QStringLiteral("2/1/2.png")));  // a folder of a tile's name
    auto source = std::make_shared<TTileFolderSource>(dir_.path());
    QByteArray bytes;
    EXPECT_EQ(source->Read({2, 1, 2}, bytes), TTileRead::Failed);
    TTileLoader loader(source);
    loader.Want({{2, 1, 1}, {2, 1, 2}});
    ASSERT_TRUE(loader.WaitIdle(5000));
    EXPECT_EQ(loader.StateOf({2, 1, 1}), TTileLoader::TState::Failed);
    EXPECT_EQ(loader.StateOf({2, 1, 2}), TTileLoader::TState::Failed);
}

}  // namespace
}  // namespace velomar
