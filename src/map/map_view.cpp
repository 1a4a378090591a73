/*
 * Shows a borrowed image, scaled, in a scrolling viewport and reports the mouse in image pixels.
 * ScaledSize sets the scroll ranges, and SurfaceOrigin turns the scroll values into the one offset
 * that painting and both conversions share, so clicks match what is seen. The ranges must be
 * renewed after a change of surface, scale or viewport size. The marker keeps its viewport place
 * until PlaceMarker is called; OnScroll signals that the surface may have moved beneath it.
 */
#include "map/map_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velomar {

TMapView::TMapView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

void TMapView::SetSurface(const QImage* surface) {
    surface_ = surface;
    SurfaceResized();
}

void TMapView::SurfaceResized() {
    UpdateScrollBars();
    viewport()->update();
}

QSize TMapView::ScaledSize() const {
    if (surface_ == nullptr || surface_->isNull()) return {0, 0};
    // Rounding up keeps a partly covered last pixel reachable: 1001 at scale 0.5 gives 501. The
    // cap below keeps the conversion to int in range.
    const double w = std::ceil(surface_->width() * double(scale_));
    const double h = std::ceil(surface_->height() * double(scale_));
    constexpr double kMax = 1 << 30;
    return {static_cast<int>(std::min(w, kMax)), static_cast<int>(std::min(h, kMax))};
}

void TMapView::UpdateScrollBars() {
    const QSize content = ScaledSize();
    const QSize view = viewport()->size();
    // Content of 1000 in a view of 300 gives 0 to 700, where 700 shows the far edge; content that
    // fits gives 0 to 0, and the bar goes away.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
}

void TMapView::SetScale(float scale) {
    // Written this way round to refuse NaN as well as 0 and negative scales.
    if (!(scale > 0)) return;
    // Keep the surface point in the middle of the view where it is.
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // Must be read before the scale changes. In a view 300 wide with scroll value 100 the middle
    // shows surface x 250, and at scale 2 the value becomes 500 - 150 = 350.
    const QPointF origin = SurfaceOrigin();
    const QPointF surfacePoint = (centre - origin) / double(scale_);
    scale_ = scale;
    // The new ranges come first, since setValue limits its value to the current range.
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(surfacePoint.x() * scale_ - centre.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(surfacePoint.y() * scale_ - centre.y())));
    viewport()->update();
}

void TMapView::SetSmooth(bool smooth) {
    if (smooth_ == smooth) return;
    smooth_ = smooth;
    viewport()->update();
}

void TMapView::SetMarkerPicture(const QImage& picture) {
    marker_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TMapView::PlaceMarker(QPoint place) {
    const QRect before(markerPlace_, marker_.size());
    const bool wasVisible = markerVisible_;
    markerPlace_ = place;
    markerVisible_ = true;
    QRegion dirty(QRect(place, marker_.size()));
    if (wasVisible) dirty += before;
    // repaint paints at once, while update would wait for the event loop.
    viewport()->repaint(dirty);
}

QPointF TMapView::SurfaceOrigin() const {
    const QSize content = ScaledSize();
    const QSize view = viewport()->size();
    // Content that fits is centred, by integer division so that the origin stays on a whole view
    // pixel: 500 in 801 starts at 150.
    const double x = content.width() <= view.width() ? (view.width() - content.width()) / 2
                                                      : -horizontalScrollBar()->value();
    const double y = content.height() <= view.height() ? (view.height() - content.height()) / 2
                                                        : -verticalScrollBar()->value();
    return {x, y};
}

// The result is not limited to the surface: points beside it can give negative or too large
// pixels, which the receiver has to expect.
QPoint TMapView::ViewToSurface(QPoint viewPoint) const {
    const QPointF origin = SurfaceOrigin();
    const double x = (viewPoint.x() - origin.x()) / double(scale_);
    const double y = (viewPoint.y() - origin.y()) / double(scale_);
    return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

QPoint TMapView::SurfaceToView(double x, double y) const {
    const QPointF origin = SurfaceOrigin();
    const double vx = std::floor(origin.x() + x * double(scale_));
    const double vy = std::floor(origin.y() + y * double(scale_));
    constexpr double kFar = 1 << 30;
    return {static_cast<int>(std::clamp(vx, -kFar, kFar)), static_cast<int>(std::clamp(vy, -kFar, kFar))};
}

void TMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    if (surface_ != nullptr && !surface_->isNull()) {
        const QPointF origin = SurfaceOrigin();
        const double s = scale_;
        // The surface is opaque: seen as RGB32 (same memory) it is copied rather than blended.
        const QImage opaque(surface_->constBits(), surface_->width(), surface_->height(),
                            surface_->bytesPerLine(), QImage::Format_RGB32);
        // Only the part of the surface under the exposed area, one pixel more for the filter.
        const double left = std::max(0.0, std::floor((exposed.left() - origin.x()) / s) - 1);
        const double top = std::max(0.0, std::floor((exposed.top() - origin.y()) / s) - 1);
        // right() is the last pixel inside, so 1 is added to get the edge. With origin 0 and scale
        // 2, exposed columns 100 to 199 need the surface from 49 up to 101.
        const double right = std::min<double>(surface_->width(), std::ceil((exposed.right() + 1 - origin.x()) / s) + 1);
        const double bottom =
            std::min<double>(surface_->height(), std::ceil((exposed.bottom() + 1 - origin.y()) / s) + 1);
        if (right > left && bottom > top) {
            const QRectF source(left, top, right - left, bottom - top);
            const QRectF target(origin.x() + left * s, origin.y() + top * s, (right - left) * s, (bottom - top) * s);
            painter.setClipRect(exposed);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
            painter.drawImage(target, opaque, source);
        }
    }
    if (markerVisible_ && !marker_.isNull()) painter.drawImage(markerPlace_, marker_);
}

void TMapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    if (OnScroll) OnScroll();
}

void TMapView::scrollContentsBy(int, int) {
    // The marker stays put while the surface moves, so the whole viewport is painted anew instead
    // of shifted.
    viewport()->update();
    if (OnScroll) OnScroll();
}

void TMapView::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown)
        OnMouseDown(event->button(), event->buttons(), ViewToSurface(event->position().toPoint()),
                    event->modifiers());
}

void TMapView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(ViewToSurface(event->position().toPoint()), event->modifiers());
}

void TMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event->button(), ViewToSurface(event->position().toPoint()));
}

// Qt sends press, release, double click, release, so OnMouseUp follows here without an OnMouseDown
// for the second press.
void TMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click only sets the anchor; it starts no drag.
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

}  // namespace velomar
