#include "platform/window_bounds.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velomar {

QRect OuterBounds(const QWidget& window) {
    return {window.pos(), QSize(window.width() + kFrameWidth, window.height() + kFrameHeight)};
}

void SetOuterBounds(QWidget& window, const QRect& bounds) {
    SetOuterPos(window, bounds.left(), bounds.top());
    window.resize(std::max(bounds.width() - kFrameWidth, 0), std::max(bounds.height() - kFrameHeight, 0));
}

void SetOuterPos(QWidget& window, int left, int top) {
    window.move(left, top);
    // A window that has been on the screen has its own native window, which
    // would otherwise be placed by its client area as long as the desktop has
    // not told the frame's size.
    if (QWindow* handle = window.windowHandle()) handle->setFramePosition(QPoint(left, top));
}

}  // namespace velomar
