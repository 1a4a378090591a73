#pragma once
// The program's fonts. The windows were laid out for Tahoma and MS Sans Serif;
// DejaVu Sans stands in for both.

#include <QFont>
#include <QString>

namespace velomar {

inline QString UiFontFamily() { return QStringLiteral("DejaVu Sans"); }

// The dialogs' font: PixelHeight pixels high.
inline QFont UiFontPixels(int pixelHeight, bool bold = false) {
    QFont font(UiFontFamily());
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A font given in points (the sky plot's labels).
inline QFont UiFontPoints(double points, bool bold = false) {
    QFont font(UiFontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace velomar
