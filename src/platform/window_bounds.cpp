#include "platform/window_bounds.h"

#include <QWidget>

#include <algorithm>

namespace velomar {

QRect OuterBounds(const QWidget& window) {
    return {window.pos(), QSize(window.width() + kFrameWidth, window.height() + kFrameHeight)};
}

void SetOuterBounds(QWidget& window, const QRect& bounds) {
    window.move(bounds.topLeft());
    window.resize(std::max(bounds.width() - kFrameWidth, 0), std::max(bounds.height() - kFrameHeight, 0));
}

void SetOuterPos(QWidget& window, int left, int top) { window.move(left, top); }

}  // namespace velomar
