/*
 * Sorts file names into one log and one picture by their endings alone, without looking into the
 * files.
 */
#include "app/open_files.h"

namespace velomar {

bool IsMbTilesName(const QString& fileName) { return fileName.endsWith(QLatin1String(".mbtiles"), Qt::CaseInsensitive); }

bool IsMapPicture(const QString& fileName) {
    // A tile map competes with images for the same picture slot.
    if (IsMbTilesName(fileName)) return true;
    for (const char* suffix : {".jpg", ".jpeg", ".bmp", ".png"}) {
        if (fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
    }
    return false;
}

TOpenFiles SortOpenFiles(const QStringList& files) {
    TOpenFiles sorted;
    for (const QString& file : files) {
        const bool picture = IsMapPicture(file);
        QString& slot = picture ? sorted.Picture : sorted.Log;
        // From a.log, b.PNG, c.log, d.jpg come Log a.log, Picture b.PNG, Extra 2 and MoreLogs with
        // c.log only.
        if (slot.isEmpty()) {
            slot = file;
        } else {
            ++sorted.Extra;
            if (!picture) sorted.MoreLogs << file;
        }
    }
    return sorted;
}

}  // namespace velomar
