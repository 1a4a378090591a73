#pragma once
// Which of a list of files (dropped on the window, or named on the command
// line) is a log and which a map picture.

#include <QString>
#include <QStringList>

namespace velomar {

// Map pictures end in .jpg, .jpeg, .bmp or .png (any case), tile maps in
// .mbtiles; every other file is taken for a log.
bool IsMapPicture(const QString& fileName);
bool IsMbTilesName(const QString& fileName);

struct TOpenFiles {
    QString Log;      // empty: none
    QString Picture;  // empty: none
    // Files of a kind already taken: the logs after the first (in MoreLogs)
    // and the pictures after the first (not opened).
    int Extra = 0;
    QStringList MoreLogs;
};

// The first log and the first picture of Files, in their given spelling.
TOpenFiles SortOpenFiles(const QStringList& files);

}  // namespace velomar
