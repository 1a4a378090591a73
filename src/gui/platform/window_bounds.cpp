#include "platform/window_bounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace velomar {

QRect OuterBounds(const QWidget& window) {
    return {window.pos(), QSize(window.width() + kFrameWidth, window.height() + kFrameHeight)};
}

void SetOuterBounds(QWidget& window, const QRect& bounds) {
    // Size first: resizing a created window turns a place that includes the
    // frame into a place of the client area (with the frame Qt knows so far,
    // none before the desktop told it), which would shift the window by its
    // caption at every start.
    window.resize(std::max(bounds.width() - kFrameWidth, 0), std::max(bounds.height() - kFrameHeight, 0));
    if (QWindow* handle = window.windowHandle()) handle->resize(window.size());
    SetOuterPos(window, bounds.left(), bounds.top());
}

void SetOuterPos(QWidget& window, int left, int top) {
    window.move(left, top);
    // A window that has been on the screen has its own native window, which
    // would otherwise be placed by its client area as long as the desktop has
    // not told the frame's size.
    if (QWindow* handle = window.windowHandle()) handle->setFramePosition(QPoint(left, top));
}

namespace {

// Squared distance between two rectangles; 0 when they overlap.
std::int64_t DistanceSquared(const QRect& a, const QRect& b) {
    const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left()} - a.right(), std::int64_t{a.left()} - b.right()});
    const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top()} - a.bottom(), std::int64_t{a.top()} - b.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

QRect KeepCaptionOnScreen(const QRect& bounds, const QList<QRect>& screens) {
    const QRect caption(bounds.left(), bounds.top(), std::max(bounds.width(), 1), kCaptionHeight);
    const QRect* nearest = nullptr;
    std::int64_t best = 0;
    for (const QRect& screen : screens) {
        if (screen.isEmpty()) continue;
        if (screen.intersects(caption)) return bounds;
        const std::int64_t d = DistanceSquared(caption, screen);
        if (nearest == nullptr || d < best) {
            nearest = &screen;
            best = d;
        }
    }
    if (nearest == nullptr) return bounds;
    const QRect& s = *nearest;
    const int left = std::max(s.left(), std::min(bounds.left(), s.right() + 1 - caption.width()));
    const int top = std::max(s.top(), std::min(bounds.top(), s.bottom() + 1 - kCaptionHeight));
    return QRect(QPoint(left, top), bounds.size());
}

QRect KeepCaptionOnScreen(const QRect& bounds) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
    return KeepCaptionOnScreen(bounds, areas);
}

QRect FitInto(const QRect& bounds, const QRect& area) {
    if (area.isEmpty()) return bounds;
    const QSize size(std::min(bounds.width(), area.width()), std::min(bounds.height(), area.height()));
    const int left = std::clamp(bounds.left(), area.left(), area.right() + 1 - size.width());
    const int top = std::clamp(bounds.top(), area.top(), area.bottom() + 1 - size.height());
    return {QPoint(left, top), size};
}

QRect ScreenAreaOf(const QRect& bounds) {
    if (const QScreen* screen = QGuiApplication::screenAt(bounds.center())) return screen->availableGeometry();
    if (const QScreen* primary = QGuiApplication::primaryScreen()) return primary->availableGeometry();
    return {};
}

void FitOnScreen(QWidget& window) {
    const QRect bounds = OuterBounds(window);
    QRect fitted = FitInto(bounds, ScreenAreaOf(bounds));
    if (fitted == bounds) return;
    // A window of fixed size keeps it; it only moves.
    const QSize least = window.minimumSize() + QSize(kFrameWidth, kFrameHeight);
    if (fitted.width() < least.width() || fitted.height() < least.height()) {
        fitted.setSize(fitted.size().expandedTo(least));
    }
    if (fitted.size() == bounds.size()) SetOuterPos(window, fitted.left(), fitted.top());
    else SetOuterBounds(window, fitted);
}

TWindowPlace OuterPlace(const QWidget& window) {
    const QRect bounds = OuterBounds(window);
    return {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void RestorePlace(QWidget& window, const TWindowPlace& place) {
    SetOuterBounds(window, KeepCaptionOnScreen(QRect(place.Left, place.Top, place.Width, place.Height)));
}

void RestorePosition(QWidget& window, const TWindowPlace& place) {
    const QRect bounds = KeepCaptionOnScreen(QRect(QPoint(place.Left, place.Top), OuterBounds(window).size()));
    SetOuterPos(window, bounds.left(), bounds.top());
}

}  // namespace velomar
