#pragma once
// Tiles from a folder as tile downloaders and map caches write them:
// Z/X/Y.png (or .jpg, .jpeg, .webp), rows counted from the north unless the
// folder says it counts them from the south (TMS): a file named "tms", a
// "metadata.json" with "scheme": "tms", or a "tilemapresource.xml".

#include <QString>

#include "tiles/tile_source.h"

namespace velomar {

class TTileFolderSource final : public TTileSource {
public:
    // Tiles larger than this are taken as damaged.
    static constexpr qint64 kMaxTileBytes = qint64{16} << 20;

    // Looks at the folder's zoom levels; throws EVelomarError when it holds none.
    explicit TTileFolderSource(const QString& folder);

    int ReadThreads() const override { return 2; }
    TTileRead Read(const TTileId& tile, QByteArray& bytes) override;
    bool Tms() const { return tms_; }

private:
    QString folder_;
    bool tms_ = false;
};

}  // namespace velomar
