// The tile server source against a server on the loopback started here
// (tile_server.py): the User-Agent, at most two connections, 404, 500, slow,
// silent and endless answers, the disk cache after a restart and the view's
// tiles with the server gone.
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#include "map/tile_map_view.h"
#include "platform/errors.h"
#include "tiles/tile_loader.h"
#include "tiles/tile_server_source.h"

namespace velomar {
namespace {

QByteArray Png(QColor colour) {
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class TileServer : public ::testing::Test {
protected:
    void SetUp() override {
        // Level 2 of a folder of tiles, each coloured by its place.
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                const QString name = tiles_.filePath(QStringLiteral("2/%1/%2.png").arg(x).arg(y));
                QDir().mkpath(QFileInfo(name).path());
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(Png(QColor(x * 60, y * 60, 100)));
            }
        }
        StartServer();
    }
    void TearDown() override { StopServer(); }

    void StartServer() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("python3"), {QStringLiteral(VELOMAR_TILE_SERVER), tiles_.path(), "60"});
        ASSERT_TRUE(server_.waitForStarted(5000));
        ASSERT_TRUE(server_.waitForReadyRead(5000));
        port_ = server_.readLine().trimmed().toInt();
        ASSERT_GT(port_, 0);
    }
    void StopServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished(5000);
    }
    TTileServer Server(const char* kind) const {
        TTileServer server;
        server.Name = QStringLiteral("loopback");
        server.Template = QStringLiteral("http://127.0.0.1:%1/%2/{z}/{x}/{y}.png").arg(port_).arg(kind);
        server.Attribution = QStringLiteral("Loopback");
        return server;
    }
    QJsonObject Stats() const {
        QFile file(tiles_.filePath(QStringLiteral("stats.json")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    std::vector<TTileId> AllTiles() const {
        std::vector<TTileId> all;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) all.push_back({2, x, y});
        return all;
    }

    QTemporaryDir tiles_;
    QTemporaryDir cache_;
    QProcess server_;
    int port_ = 0;
};

TEST_F(TileServer, TilesComeWithTheUserAgentOverAtMostTwoConnections) {
    auto source = std::make_shared<TTileServerSource>(Server("tiles"), cache_.path());
    TTileLoader loader(source);
    loader.Want(AllTiles());
    ASSERT_TRUE(loader.WaitIdle(20000));
    for (const TTileId& tile : AllTiles()) {
        ASSERT_EQ(loader.StateOf(tile), TTileLoader::TState::Loaded) << tile.X << "/" << tile.Y;
        EXPECT_EQ(loader.Picture(tile)->pixel(7, 7), qRgb(tile.X * 60, tile.Y * 60, 100));
    }
    const QJsonObject stats = Stats();
    EXPECT_EQ(stats.value("agents").toArray().size(), 16);
    for (const QJsonValue& agent : stats.value("agents").toArray())
        EXPECT_EQ(agent.toString(), QStringLiteral("Velomar/" VELOMAR_VERSION));
    EXPECT_GE(stats.value("most_open").toInt(), 1);
    EXPECT_LE(stats.value("most_open").toInt(), 2);
    EXPECT_TRUE(source->Note().isEmpty());
}

TEST_F(TileServer, ErrorsSlownessSilenceAndEndlessBodiesEndInGreyTiles) {
    const struct {
        const char* Kind;
        TTileLoader::TState State;
    } cases[] = {
        {"404", TTileLoader::TState::None},       {"500", TTileLoader::TState::Failed},
        {"slow", TTileLoader::TState::Failed},    {"never", TTileLoader::TState::Failed},
        {"huge", TTileLoader::TState::Failed},
    };
    for (const auto& c : cases) {
        auto source = std::make_shared<TTileServerSource>(Server(c.Kind), cache_.path());
        source->TimeoutMs = 700;  // the slow tile comes after 1.5 s
        TTileLoader loader(source);
        QElapsedTimer timer;
        timer.start();
        loader.Want({{2, 1, 1}});
        ASSERT_TRUE(loader.WaitIdle(10000)) << c.Kind;
        EXPECT_EQ(loader.StateOf({2, 1, 1}), c.State) << c.Kind;
        // A time-out within its limit, a body cut off at its limit: none of it waits long.
        EXPECT_LT(timer.elapsed(), 5000) << c.Kind;
        EXPECT_EQ(loader.MemoryBytes(), 0) << c.Kind;
    }
    // A failed tile is asked for again a while later, not at every paint.
    auto source = std::make_shared<TTileServerSource>(Server("500"), cache_.path());
    TTileLoader loader(source);
    EXPECT_EQ(loader.RetryFailedMs, 60000);
    loader.RetryFailedMs = 300;
    const auto asked = [this] { return Stats().value("paths").toArray().size(); };
    loader.Want({{2, 2, 2}});
    ASSERT_TRUE(loader.WaitIdle(10000));
    const qsizetype before = asked();
    loader.Want({{2, 2, 2}});
    EXPECT_EQ(loader.Pending(), 0);
    QThread::msleep(350);
    loader.Want({{2, 2, 2}});
    EXPECT_EQ(loader.StateOf({2, 2, 2}), TTileLoader::TState::Loading);
    ASSERT_TRUE(loader.WaitIdle(10000));
    EXPECT_EQ(asked(), before + 1);
}

TEST_F(TileServer, TheDiskCacheServesAfterARestartWithTheServerGone) {
    {
        auto source = std::make_shared<TTileServerSource>(Server("tiles"), cache_.path());
        TTileLoader loader(source);
        loader.Want({{2, 0, 0}, {2, 1, 0}});
        ASSERT_TRUE(loader.WaitIdle(20000));
        ASSERT_EQ(loader.StateOf({2, 1, 0}), TTileLoader::TState::Loaded);
    }
    const TTileServer server = Server("tiles");
    StopServer();
    auto source = std::make_shared<TTileServerSource>(server, cache_.path());
    TTileLoader loader(source);
    loader.Want({{2, 0, 0}, {2, 1, 0}, {2, 3, 3}});
    ASSERT_TRUE(loader.WaitIdle(20000));
    EXPECT_EQ(loader.StateOf({2, 0, 0}), TTileLoader::TState::Loaded);
    ASSERT_EQ(loader.StateOf({2, 1, 0}), TTileLoader::TState::Loaded);
    EXPECT_EQ(loader.Picture({2, 1, 0})->pixel(7, 7), qRgb(60, 0, 100));
    // A tile never fetched is grey, and the source says it cannot reach the server.
    EXPECT_EQ(loader.StateOf({2, 3, 3}), TTileLoader::TState::Failed);
    EXPECT_FALSE(source->Note().isEmpty());
}

// The view asks for its tiles and one ring around them, nothing further.
TEST_F(TileServer, TheViewFetchesItsTilesAndOneRingOnly) {
    TTileMapView view;
    view.resize(300, 200);
    view.SetSource(std::make_shared<TTileServerSource>(Server("tiles"), cache_.path()));
    // Level 2: the world 1024 pixels a side; the view's corner at pixel (256, 256)
    // shows columns 1 and 2 of row 1; the ring adds columns 0 to 3 of rows 0 to 2.
    view.SetView(2, {0.25, 0.25});
    QImage frame(300, 200, QImage::Format_ARGB32);
    view.Render(frame, 2, view.TopLeft(), true);
    ASSERT_TRUE(view.Loader()->WaitIdle(20000));
    QStringList asked;
    for (const QJsonValue& path : Stats().value("paths").toArray()) asked << path.toString();
    asked.sort();
    QStringList expected;
    for (int x = 0; x <= 3; ++x)
        for (int y = 0; y <= 2; ++y) expected << QStringLiteral("/tiles/2/%1/%2.png").arg(x).arg(y);
    expected.sort();
    EXPECT_EQ(asked, expected);
    // Painted again with the tiles there: nothing more is asked for.
    view.Render(frame, 2, view.TopLeft(), true);
    ASSERT_TRUE(view.Loader()->WaitIdle(20000));
    EXPECT_EQ(Stats().value("paths").toArray().size(), expected.size());
    EXPECT_EQ(frame.pixel(10, 10), qRgb(60, 60, 100));  // tile (1, 1)
}

TEST(TileServerSource, ATemplateThatMakesNoAddressesIsRefused) {
    TTileServer server;
    server.Template = QStringLiteral("https://tile.example.org/{x}/{y}.png");
    try {
        TTileServerSource source(server, QDir::tempPath());
        FAIL() << "accepted";
    } catch (const EVelomarError& e) {
        EXPECT_NE(e.Message().find("{x}/{y}.png"), std::string::npos) << e.Message();
    }
    // The preset names its attribution as OpenStreetMap asks.
    EXPECT_EQ(TTileServer::OpenStreetMap().Attribution, QStringLiteral("\u00a9 OpenStreetMap contributors"));
}

}  // namespace
}  // namespace velomar
