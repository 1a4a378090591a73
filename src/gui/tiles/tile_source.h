#pragma once
// Where the tiles of a tile map come from: an MBTiles file, a folder of tiles
// or a tile server. A source hands out the bytes of a tile; the loader
// (tile_loader.h) decodes them on its worker threads and keeps the pictures.

#include <QByteArray>
#include <QString>

#include <functional>

#include "map/web_mercator.h"

namespace velomar {

enum class TTileRead {
    Tile,    // the bytes are the tile
    None,    // the source has no such tile
    Failed,  // the tile cannot be had (damaged, an error of the server, a time-out)
};

struct TTileSourceInfo {
    QString Name;
    QString Attribution;  // shown in the view's corner; may be empty
    int MinZoom = 0;
    int MaxZoom = 19;
    // What the tiles cover, in degrees.
    double West = -180, South = -kMercatorMaxLatitude, East = 180, North = kMercatorMaxLatitude;
};

class TTileSource {
public:
    virtual ~TTileSource() = default;
    const TTileSourceInfo& Info() const { return info_; }

    // How many reads may run at once on the loader's worker threads; 0 for a
    // source that fetches on its own (Start).
    virtual int ReadThreads() const { return 1; }
    // Reads a tile on a worker thread (sources with ReadThreads() > 0); safe
    // to call from several threads.
    virtual TTileRead Read(const TTileId& tile, QByteArray& bytes);

    // Sources that fetch on their own: called on the UI thread; Done is called
    // once, later, on the UI thread. Wanted tells, when a fetch waits for its
    // turn, whether its tile is still wanted (false: Done(Failed) at once).
    using TDone = std::function<void(TTileRead read, const QByteArray& bytes)>;
    virtual void Start(const TTileId& tile, TDone done);
    std::function<bool(const TTileId&)> Wanted;

    // A short remark the view shows in its corner (the server cannot be
    // reached); empty when there is nothing to say.
    virtual QString Note() const { return {}; }

protected:
    TTileSourceInfo info_;
};

}  // namespace velomar
