#pragma once
// The tiles of a source as the view draws them: read and decoded on worker
// threads, never on the UI thread, and kept in a memory cache of bounded
// size. The view says which tiles it wants, most wanted first; a tile no
// longer wanted when its turn comes is not read.

#include <QCache>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tiles/tile_source.h"

namespace velomar {

// A tile's bytes as a picture: PNG, JPEG, WebP (where Qt reads it) of at most
// kMaxTileSide pixels a side, premultiplied ARGB; a null picture for anything else.
inline constexpr int kMaxTileSide = 1024;
QImage DecodeTile(const QByteArray& bytes);

// One number for each tile of levels 0 .. 30.
quint64 TileKey(const TTileId& tile);

class TTileLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMemoryBytes = qint64{256} << 20;
    static constexpr int kMaxDecoders = 4;

    explicit TTileLoader(std::shared_ptr<TTileSource> source, qint64 memoryBytes = kDefaultMemoryBytes,
                         QObject* parent = nullptr);
    ~TTileLoader() override;

    TTileSource& Source() const { return *source_; }

    enum class TState {
        Unknown,  // not asked for yet, or dropped from memory
        Loading,
        Loaded,   // Picture gives it
        None,     // the source has no such tile
        Failed,   // cannot be had: drawn grey
    };
    TState StateOf(const TTileId& tile) const;
    // The decoded tile when it is in memory, else null (valid until the next call that loads).
    const QImage* Picture(const TTileId& tile) const;

    // The tiles wanted now, most wanted first: those neither in memory nor
    // known to be missing are fetched; fetches of tiles no longer wanted are dropped.
    void Want(const std::vector<TTileId>& tiles);
    // Waits until nothing is read or decoded any more, the user's input held
    // back meanwhile (the saved track picture, tests and benchmarks).
    bool WaitIdle(int milliseconds);
    int Pending() const { return static_cast<int>(loading_.size()); }
    // A tile that failed is asked for again when wanted this long after (0:
    // never). Sources of their own fetching (servers) retry after a minute:
    // the network may be back.
    qint64 RetryFailedMs = 0;
    qint64 MemoryBytes() const;

signals:
    // A tile came (or turned out missing or failed): the view paints again.
    void TileArrived(const velomar::TTileId& tile);

private:
    void Fetch(const TTileId& tile);
    void Decode(const TTileId& tile, TTileRead read, const QByteArray& bytes);
    // On a decoder thread; the result comes back to the UI thread (Arrived).
    void StartDecoding(const TTileId& tile, QByteArray bytes);
    void Arrived(const TTileId& tile, TState state, const QImage& picture);
    bool IsWanted(const TTileId& tile) const;

    std::shared_ptr<TTileSource> source_;
    QThreadPool readers_;   // reads of blocking sources, and their decoding
    QThreadPool decoders_;  // decoding of fetched bytes
    QCache<quint64, QImage> memory_;  // cost in KiB
    std::unordered_map<quint64, TState> states_;  // Loading, None, Failed
    std::unordered_set<quint64> loading_;
    std::unordered_map<quint64, qint64> failedAt_;  // ms of clock_
    QElapsedTimer clock_;
    mutable std::mutex wantedMutex_;
    std::unordered_set<quint64> wanted_;
};

}  // namespace velomar
