/*
 * Fetches, decodes and caches the map tiles a view asks for. Want replaces the wanted set and
 * starts Fetch; the bytes come from a reader thread or from the source's own callback, go through
 * StartDecoding to a decoder thread, and end in Arrived, which updates the cache and states and
 * emits TileArrived. Of the bookkeeping, only wanted_ is shared between threads, under its mutex;
 * the other maps and the cache belong to the loader's own thread, so workers reach Arrived by
 * queued calls.
 */
#include "tiles/tile_loader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPointer>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace velomar {

QImage DecodeTile(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // What the header claims is checked before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxTileSide || size.height() > kMaxTileSide) return {};
    reader.setAllocationLimit(16);  // MiB: no picture grows past what a tile of that size needs
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return {};
    if (picture.width() > kMaxTileSide || picture.height() > kMaxTileSide) return {};
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

quint64 TileKey(const TTileId& tile) {
    // The tiles of the levels below Z come first: (4^Z - 1) / 3 of them.
    const quint64 before = ((quint64{1} << (2 * tile.Z)) - 1) / 3;
    return before + (quint64(tile.Y) << tile.Z) + quint64(tile.X);
}

TTileLoader::TTileLoader(std::shared_ptr<TTileSource> source, qint64 memoryBytes, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    // Costs are counted in KiB, with a floor of 1 MiB for the budget: a 256 by 256 tile costs 256,
    // so the default of 262144 holds 1024 of them.
    memory_.setMaxCost(static_cast<qsizetype>(std::max<qint64>(memoryBytes >> 10, 1024)));
    readers_.setMaxThreadCount(std::max(1, source_->ReadThreads()));
    decoders_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, kMaxDecoders));
    source_->Wanted = [this](const TTileId& tile) { return IsWanted(tile); };
    clock_.start();
    if (source_->ReadThreads() == 0) RetryFailedMs = 60000;
}

TTileLoader::~TTileLoader() {
    {
        const std::lock_guard<std::mutex> lock(wantedMutex_);
        // With nothing wanted, a queued read that still gets its turn returns without touching the
        // source.
        wanted_.clear();
    }
    // The readers first: a read that ends now may still hand its bytes to the decoders.
    readers_.clear();
    readers_.waitForDone();
    decoders_.clear();
    decoders_.waitForDone();
    // The source is shared and may outlive the loader, while this callback holds a bare pointer to
    // the loader.
    source_->Wanted = nullptr;
}

TTileLoader::TState TTileLoader::StateOf(const TTileId& tile) const {
    const quint64 key = TileKey(tile);
    // Loaded is never stored in states_, so a picture the cache has evicted reads as Unknown and
    // Want fetches it again.
    if (memory_.contains(key)) return TState::Loaded;
    const auto found = states_.find(key);
    return found == states_.end() ? TState::Unknown : found->second;
}

const QImage* TTileLoader::Picture(const TTileId& tile) const { return memory_.object(TileKey(tile)); }

qint64 TTileLoader::MemoryBytes() const { return qint64(memory_.totalCost()) << 10; }

bool TTileLoader::IsWanted(const TTileId& tile) const {
    const std::lock_guard<std::mutex> lock(wantedMutex_);
    return wanted_.count(TileKey(tile)) != 0;
}

void TTileLoader::Want(const std::vector<TTileId>& tiles) {
    {
        const std::lock_guard<std::mutex> lock(wantedMutex_);
        wanted_.clear();
        for (const TTileId& tile : tiles) wanted_.insert(TileKey(tile));
    }
    for (const TTileId& tile : tiles) {
        if (!IsValidTile(tile)) continue;
        // No timer drives the retry of a failed tile: with 60000 ms, one that failed at 5000 is
        // fetched by the first Want from 65000 on that lists it.
        const TState state = StateOf(tile);
        if (state == TState::Unknown) Fetch(tile);
        else if (state == TState::Failed && RetryFailedMs > 0 &&
                 clock_.elapsed() - failedAt_[TileKey(tile)] >= RetryFailedMs)
            Fetch(tile);
    }
}

void TTileLoader::Fetch(const TTileId& tile) {
    const quint64 key = TileKey(tile);
    states_[key] = TState::Loading;
    loading_.insert(key);
    QPointer<TTileLoader> self(this);
    if (source_->ReadThreads() > 0) {
        // The reads as many at a time as the source allows, their decoding beside them.
        readers_.start([this, tile] {
            // Even a skipped read must report back, or its key would stay in loading_ and its
            // state at Loading for good.
            if (!IsWanted(tile)) {
                QMetaObject::invokeMethod(this, [this, tile] { Arrived(tile, TState::Unknown, {}); },
                                          Qt::QueuedConnection);
                return;
            }
            QByteArray bytes;
            const TTileRead read = source_->Read(tile, bytes);
            if (read != TTileRead::Tile) {
                const TState state = read == TTileRead::None ? TState::None : TState::Failed;
                QMetaObject::invokeMethod(this, [this, tile, state] { Arrived(tile, state, {}); },
                                          Qt::QueuedConnection);
                return;
            }
            StartDecoding(tile, std::move(bytes));
        });
        return;
    }
    // Decode may call Arrived directly, which takes no lock for the maps, so the source has to
    // answer on the loader's thread; self covers an answer that comes after the loader is gone.
    source_->Start(tile, [self, tile](TTileRead read, const QByteArray& bytes) {
        if (self) self->Decode(tile, read, bytes);
    });
}

void TTileLoader::Decode(const TTileId& tile, TTileRead read, const QByteArray& bytes) {
    if (read != TTileRead::Tile) {
        // A fetch dropped before its turn is forgotten, so that it is asked for again.
        const bool dropped = read == TTileRead::Failed && !IsWanted(tile) && bytes.isEmpty();
        Arrived(tile, read == TTileRead::None ? TState::None : dropped ? TState::Unknown : TState::Failed, {});
        return;
    }
    StartDecoding(tile, bytes);
}

void TTileLoader::StartDecoding(const TTileId& tile, QByteArray bytes) {
    decoders_.start([this, tile, bytes = std::move(bytes)] {
        QImage picture = DecodeTile(bytes);
        const TState state = picture.isNull() ? TState::Failed : TState::Loaded;
        QMetaObject::invokeMethod(
            this, [this, tile, state, picture = std::move(picture)] { Arrived(tile, state, picture); },
            Qt::QueuedConnection);
    });
}

void TTileLoader::Arrived(const TTileId& tile, TState state, const QImage& picture) {
    const quint64 key = TileKey(tile);
    loading_.erase(key);
    if (state == TState::Loaded) {
        states_.erase(key);
        const qsizetype cost = std::max<qsizetype>(1, picture.sizeInBytes() >> 10);
        memory_.insert(key, new QImage(picture), cost);
    } else if (state == TState::Unknown) {
        // Dropped as no longer wanted; wanted again meanwhile, it is fetched anew.
        states_.erase(key);
        if (IsWanted(tile)) Fetch(tile);
        return;
    } else {
        states_[key] = state;
        if (state == TState::Failed) failedAt_[key] = clock_.elapsed();
    }
    // Dropped tiles have returned above, so the view hears only of a picture, a missing tile or a
    // failure.
    emit TileArrived(tile);
}

bool TTileLoader::WaitIdle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // loading_ shrinks only in Arrived, which worker results reach as queued events, so without
    // processEvents they would never be counted off and the loop would run until the time is up.
    while (!loading_.empty()) {
        if (timer.elapsed() > milliseconds) return false;
        // The user's input waits: nothing the user does runs inside the wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        readers_.waitForDone(1);
        decoders_.waitForDone(1);
    }
    return true;
}

}  // namespace velomar
