/*
 * Fetches map tiles over HTTP through a queue with a fixed number of request slots. Start queues a
 * tile and Pump sends jobs while a slot is free; the finished handler set up in Send frees the
 * slot, has Finished settle the job and pumps again, so the queue drains itself. A request that
 * ends without any HTTP status goes round once more, against the disk cache alone. The queue, the
 * counter and the flags have no lock, so all calls belong on one thread.
 */
#include "tiles/tile_server_source.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include "map/tile_url.h"
#include "platform/errors.h"

namespace velomar {

TTileServer TTileServer::OpenStreetMap() {
    TTileServer osm;
    osm.Name = QStringLiteral("OpenStreetMap");
    osm.Template = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    osm.Attribution = QStringLiteral("\u00a9 OpenStreetMap contributors");
    osm.MaxZoom = 19;
    return osm;
}

QByteArray TTileServerSource::UserAgent() { return QByteArrayLiteral("Velomar/" VELOMAR_VERSION); }

QString TTileServerSource::DefaultCacheFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tiles"));
}

TTileServerSource::TTileServerSource(const TTileServer& server, const QString& cacheFolder, qint64 cacheBytes)
    : server_(server), template_(server.Template.toStdString()) {
    // Checked before anything is created, so a bad template ends in the exception and no request
    // is ever built from it.
    const TTileUrlProblem problem = CheckTileUrl(template_);
    if (problem != TTileUrlProblem::None) throw EVelomarError(TileUrlProblemText(problem, template_));
    for (const QString& s : server.Subdomains) subdomains_.push_back(s.toStdString());
    info_.Name = server.Name;
    info_.Attribution = server.Attribution;
    info_.MinZoom = std::clamp(server.MinZoom, 0, 30);
    // The lower bound is the MinZoom already clamped, so the range is never reversed: 5 and 3 give
    // 5 to 5.
    info_.MaxZoom = std::clamp(server.MaxZoom, info_.MinZoom, 30);
    network_ = new QNetworkAccessManager(this);
    auto* cache = new QNetworkDiskCache(network_);
    cache->setCacheDirectory(cacheFolder.isEmpty() ? DefaultCacheFolder() : cacheFolder);
    cache->setMaximumCacheSize(cacheBytes);
    network_->setCache(cache);
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TTileServerSource::~TTileServerSource() {
    // Set before the manager is deleted: a reply that finishes during the deletion then returns
    // from its handler at once. Jobs still queued are dropped without a call to Done.
    closing_ = true;
    queue_.clear();
    // The replies go with the manager; their ends are not handed on.
    delete network_;
}

QString TTileServerSource::Note() const {
    return offline_ ? QStringLiteral("Kachelserver nicht erreichbar: Kacheln aus dem Zwischenspeicher") : QString();
}

void TTileServerSource::Start(const TTileId& tile, TDone done) {
    if (!IsValidTile(tile)) {
        done(TTileRead::None, {});
        return;
    }
    queue_.push_back({tile, std::move(done)});
    Pump();
}

void TTileServerSource::Pump() {
    while (running_ < kMaxRequests && !queue_.empty() && !closing_) {
        TJob job = std::move(queue_.front());
        // Taken off the queue before Done can run, so a Done that calls Start again finds the
        // queue consistent.
        queue_.pop_front();
        if (Wanted && !Wanted(job.Tile)) {
            job.Done(TTileRead::Failed, {});
            continue;
        }
        Send(std::move(job));
    }
}

void TTileServerSource::Send(TJob job) {
    QNetworkRequest request(QUrl(QString::fromStdString(TileUrl(template_, job.Tile, subdomains_))));
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         job.CacheOnly ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setTransferTimeout(TimeoutMs);
    QNetworkReply* reply = network_->get(request);
    ++running_;
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply, tooLarge](qint64 received, qint64 total) {
        if (received > MaxBodyBytes || total > MaxBodyBytes) {
            *tooLarge = true;
            // abort() makes the reply finish, so the flag has to be set first for Finished to see
            // it.
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, job = std::move(job), tooLarge]() mutable {
        if (closing_) return;
        // The slot is freed before Finished calls Done, so a Start from within Done can already
        // use it.
        --running_;
        Finished(reply, std::move(job), *tooLarge);
        // Deleted later because this handler still runs inside the reply's own signal.
        reply->deleteLater();
        Pump();
    });
}

void TTileServerSource::Finished(QNetworkReply* reply, TJob job, bool tooLarge) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    if (tooLarge) {
        job.Done(TTileRead::Failed, {});
        return;
    }
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        const QByteArray bytes = reply->readAll();
        // Only an answer that came over the network shows the server is back; a cached tile leaves
        // the note standing.
        if (!fromCache && !job.CacheOnly) offline_ = false;
        job.Done(bytes.isEmpty() || bytes.size() > MaxBodyBytes ? TTileRead::Failed : TTileRead::Tile, bytes);
        return;
    }
    if (status == 404 || status == 410) {
        job.Done(TTileRead::None, {});
        return;
    }
    // No answer at all (no network, the server gone, a time-out): the cache's tile, however old.
    if (status == 0 && !job.CacheOnly && !fromCache) {
        offline_ = true;
        job.CacheOnly = true;
        // Put at the front, so the Pump after this call takes it next. Done has not been called
        // yet, and CacheOnly keeps a second failure from coming back here.
        queue_.push_front(std::move(job));
        return;
    }
    job.Done(TTileRead::Failed, {});
}

}  // namespace velomar
