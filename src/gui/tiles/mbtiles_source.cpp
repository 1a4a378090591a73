/*
 * Serves map tiles out of one MBTiles file. The constructor opens the file and copies its name,
 * attribution, zoom range and optional bounds into info_; Read then fetches single tiles under a
 * mutex, because all calls share the one open file.
 */
#include "tiles/mbtiles_source.h"

#include <QFileInfo>

#include <string>

#include "map/mbtiles_file.h"
#include "platform/ui_text.h"

namespace velomar {

TMbTilesSource::TMbTilesSource(const QString& fileName)
    : file_(std::make_unique<TMbTilesFile>(FileNameBytes(fileName))) {
    const TTileSetInfo& set = file_->Info();
    info_.Name = set.Name.empty() ? QFileInfo(fileName).fileName() : QString::fromUtf8(set.Name);
    info_.Attribution = QString::fromUtf8(set.Attribution);
    info_.MinZoom = set.MinZoom;
    info_.MaxZoom = set.MaxZoom;
    if (set.HasBounds) {
        info_.West = set.West;
        info_.South = set.South;
        info_.East = set.East;
        info_.North = set.North;
    }
}

TMbTilesSource::~TMbTilesSource() = default;

TTileRead TMbTilesSource::Read(const TTileId& tile, QByteArray& bytes) {
    std::string data;
    TMbTilesFile::TRead read;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        read = file_->ReadTile(tile, data);
    }
    if (read == TMbTilesFile::TRead::None) return TTileRead::None;
    if (read != TMbTilesFile::TRead::Tile) return TTileRead::Failed;
    // data is local to this call, so the bytes are copied, which needs no lock.
    bytes = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
    return TTileRead::Tile;
}

}  // namespace velomar
