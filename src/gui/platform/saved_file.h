#pragma once
// What an export wrote, for the status bar: "Gespeichert: /pfad/datei.png
// (1600 × 480 Pixel)".

#include <QSize>
#include <QString>

namespace velomar {

struct TSavedFile {
    QString FileName;
    QString Contents;  // what the file holds, e.g. "1600 × 480 Pixel" or "598 Positionen"
};

// "Gespeichert: " and the file's name as the system writes it, then the contents in parentheses.
QString SavedFileMessage(const TSavedFile& saved);

// The size of a written picture: "1600 × 480 Pixel".
QString PictureSizeText(QSize size);

}  // namespace velomar
