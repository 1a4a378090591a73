#pragma once
// Tiles from an MBTiles file, read on one worker thread at a time.

#include <QString>

#include <memory>
#include <mutex>

#include "tiles/tile_source.h"

namespace velomar {

class TMbTilesFile;

class TMbTilesSource final : public TTileSource {
public:
    // Opens the file; throws as TMbTilesFile does (EInOutError, EVelomarError).
    explicit TMbTilesSource(const QString& fileName);
    ~TMbTilesSource() override;

    int ReadThreads() const override { return 1; }
    TTileRead Read(const TTileId& tile, QByteArray& bytes) override;

private:
    std::mutex mutex_;
    std::unique_ptr<TMbTilesFile> file_;
};

}  // namespace velomar
