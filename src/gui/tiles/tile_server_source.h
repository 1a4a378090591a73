#pragma once
// Tiles from a tile server over HTTP, as the servers' usage rules ask: a
// User-Agent naming the program and its version, at most two requests (and
// so connections) at a time, the tiles kept in a disk cache by their HTTP
// expiry and reused from there, time-outs and a limit on a tile's size.
// Without a network the cached tiles still show, and Note() says so.

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

#include "tiles/tile_source.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace velomar {

struct TTileServer {
    QString Name;
    QString Template;  // "https://{s}.tile.example.org/{z}/{x}/{y}.png"
    QString Attribution;
    int MinZoom = 0;
    int MaxZoom = 19;
    QStringList Subdomains;  // for {s}; "a", "b", "c" when empty

    // OpenStreetMap's standard tile server.
    static TTileServer OpenStreetMap();
};

class TTileServerSource final : public QObject, public TTileSource {
    Q_OBJECT
public:
    static constexpr int kMaxRequests = 2;
    static constexpr qint64 kDefaultCacheBytes = qint64{500} << 20;

    // CacheFolder empty: "tiles" in the user's cache folder. Throws
    // EVelomarError with the German text when the template makes no addresses.
    explicit TTileServerSource(const TTileServer& server, const QString& cacheFolder = QString(),
                               qint64 cacheBytes = kDefaultCacheBytes);
    ~TTileServerSource() override;

    int ReadThreads() const override { return 0; }
    void Start(const TTileId& tile, TDone done) override;
    QString Note() const override;

    // "Velomar/VERSION".
    static QByteArray UserAgent();
    static QString DefaultCacheFolder();

    // Limits, changeable for tests.
    int TimeoutMs = 20000;
    qint64 MaxBodyBytes = qint64{4} << 20;

private:
    struct TJob {
        TTileId Tile;
        TDone Done;
        bool CacheOnly = false;  // the server failed: what the cache has, even when expired
    };
    void Pump();
    void Send(TJob job);
    void Finished(QNetworkReply* reply, TJob job, bool tooLarge);

    TTileServer server_;
    std::string template_;
    std::vector<std::string> subdomains_;
    QNetworkAccessManager* network_ = nullptr;
    std::deque<TJob> queue_;
    int running_ = 0;
    bool offline_ = false;
    bool closing_ = false;
};

}  // namespace velomar
