/*
 * Serves map tiles from a folder tree of level, column and row. The constructor scans the level
 * folders once, throws when there are none, and then lets the optional metadata narrow the zoom
 * range and name the set. It also settles whether rows count from the south. Read relies on these
 * fixed results and changes no member, so its two reader threads need no lock.
 */
#include "tiles/tile_folder_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr std::string_view kNoTiles = "Im Ordner %s liegen keine Kacheln (Z/X/Y.png oder .jpg).";
constexpr std::string_view kNotAFolder = "%s ist kein Ordner.";
constexpr int kHighestZoom = 30;
constexpr qint64 kMaxMetadataBytes = 1 << 20;
const char* const kEndings[] = {".png", ".jpg", ".jpeg", ".webp"};

// A missing, oversized, unopenable or malformed file gives an empty object, so the caller simply
// keeps what it found in the folders.
QJsonObject ReadMetadata(const QDir& dir) {
    QFile file(dir.filePath(QStringLiteral("metadata.json")));
    if (!QFileInfo(file).isFile() || file.size() > kMaxMetadataBytes || !file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.read(kMaxMetadataBytes)).object();
}

bool ReadZoom(const QJsonObject& metadata, const char* key, int& zoom) {
    const QJsonValue value = metadata.value(QLatin1String(key));
    const int z = value.isString() ? value.toString().toInt() : value.toInt(-1);
    if (!(value.isString() || value.isDouble()) || z < 0 || z > kHighestZoom) return false;
    zoom = z;
    return true;
}

}  // namespace

TTileFolderSource::TTileFolderSource(const QString& folder) : folder_(QDir(folder).absolutePath()) {
    const QDir dir(folder_);
    const std::string shown = FileNameToCp1252(FileNameBytes(QDir::toNativeSeparators(folder_)));
    if (!QFileInfo(folder_).isDir()) throw EVelomarError(FormatMessage(kNotAFolder, shown));
    int lowest = kHighestZoom + 1, highest = -1;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int z = name.toInt(&number);
        // Read builds its paths from plain numbers, so a folder such as "07" or "+7" could never
        // be reached and must not widen the range.
        if (!number || z < 0 || z > kHighestZoom || name != QString::number(z)) continue;
        if (QDir(dir.filePath(name)).isEmpty()) continue;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    if (highest < 0) throw EVelomarError(FormatMessage(kNoTiles, shown));
    info_.Name = QFileInfo(folder_).fileName();
    info_.MinZoom = lowest;
    info_.MaxZoom = highest;
    const QJsonObject metadata = ReadMetadata(dir);
    tms_ = QFileInfo(dir.filePath(QStringLiteral("tms"))).exists() ||
           QFileInfo(dir.filePath(QStringLiteral("tilemapresource.xml"))).isFile() ||
           metadata.value(QLatin1String("scheme")).toString().compare(QLatin1String("tms"), Qt::CaseInsensitive) == 0;
    if (metadata.value(QLatin1String("name")).isString()) info_.Name = metadata.value(QLatin1String("name")).toString();
    info_.Attribution = metadata.value(QLatin1String("attribution")).toString();
    int z = 0;
    // With levels 5 to 12 on disk, a metadata range of 3 to 10 becomes 5 to 10; a minzoom of 14 is
    // ignored.
    if (ReadZoom(metadata, "minzoom", z) && z <= highest) info_.MinZoom = std::max(z, lowest);
    if (ReadZoom(metadata, "maxzoom", z) && z >= info_.MinZoom) info_.MaxZoom = std::min(z, highest);
}

TTileRead TTileFolderSource::Read(const TTileId& tile, QByteArray& bytes) {
    if (!IsValidTile(tile)) return TTileRead::None;
    // At level 3, the northernmost row 0 is stored as row 7 in a TMS folder.
    const int row = tms_ ? FlippedRow(tile.Z, tile.Y) : tile.Y;
    const QString stem = folder_ + QStringLiteral("/%1/%2/%3").arg(tile.Z).arg(tile.X).arg(row);
    // The first ending that exists decides: a damaged .png gives Failed even when a .jpg lies
    // beside it.
    for (const char* ending : kEndings) {
        const QString name = stem + QLatin1String(ending);
        const QFileInfo info(name);
        if (!info.exists()) continue;
        // A folder, a FIFO or a device of that name is no tile.
        if (!info.isFile() || info.size() > kMaxTileBytes) return TTileRead::Failed;
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) return TTileRead::Failed;
        // One byte beyond the limit is asked for, so a file that grew after the size check is
        // still noticed.
        bytes = file.read(kMaxTileBytes + 1);
        return bytes.size() > kMaxTileBytes || bytes.isEmpty() ? TTileRead::Failed : TTileRead::Tile;
    }
    return TTileRead::None;
}

}  // namespace velomar
