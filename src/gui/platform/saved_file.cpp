/*
 * Builds the German status texts for a written file; a file without described contents is shown by
 * its name alone, without empty parentheses.
 */
#include "platform/saved_file.h"

#include <QDir>

namespace velomar {

QString SavedFileMessage(const TSavedFile& saved) {
    QString text = QStringLiteral("Gespeichert: ") + QDir::toNativeSeparators(saved.FileName);
    if (!saved.Contents.isEmpty()) text += QStringLiteral(" (") + saved.Contents + QLatin1Char(')');
    return text;
}

QString PictureSizeText(QSize size) {
    return QStringLiteral("%1 \u00D7 %2 Pixel").arg(size.width()).arg(size.height());
}

}  // namespace velomar
