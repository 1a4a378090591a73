/*
 * Shows a surface of any size while keeping just the pixels last needed. Painting starts from
 * SurfaceOrigin, which turns scroll values, centring and scale into one offset; from scale 1 up a
 * kept part is stretched by the painter, below that a resampled picture is drawn one to one. A
 * changed surface drops both kept pictures, while a new scale or scroll position merely asks for a
 * repaint, and the paint routines compare what they hold with what they need. Scale bar, marker
 * and overlay follow in view coordinates, and mouse positions go the other way through
 * ViewToSurface.
 */
#include "map/map_view.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "map/map_surface.h"
#include "map/scale_bar.h"
#include "platform/format_settings.h"
#include "platform/ui_text.h"

namespace velomar {

TMapView::TMapView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves would arrive only while a button is held.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to fill the whole exposed
    // area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    viewport()->setCursor(Qt::CrossCursor);
}

void TMapView::SetDragScrolls(bool on) {
    dragScrolls_ = on;
    // A drag in progress ends here, so later moves no longer scroll.
    scrollDragging_ = false;
    viewport()->setCursor(on ? Qt::OpenHandCursor : Qt::CrossCursor);
}

void TMapView::SetRenderer(TRenderPart render) {
    render_ = std::move(render);
    SurfaceChanged();
}

void TMapView::SetSurfaceSize(QSize size) {
    // An unchanged size keeps the pictures; when only the pixels changed, SurfaceChanged must be
    // called.
    if (size == surfaceSize_) return;
    surfaceSize_ = size;
    SurfaceChanged();
    UpdateScrollBars();
}

// A null picture is what makes the two paint routines render anew. Nothing is rendered here, so
// several calls before the next paint cost one rendering.
void TMapView::SurfaceChanged() {
    part_ = QImage();
    partRect_ = QRect();
    display_ = QImage();
    displayRect_ = QRect();
    viewport()->update();
}

// Rounded up so that a partly covered last pixel can still be scrolled to: 1001 columns at scale
// 0.5 make 501. The limit is applied before the cast, since a double beyond int's range must not
// be converted.
QSize TMapView::ScaledSize() const {
    if (!surfaceSize_.isValid() || surfaceSize_.isEmpty()) return {0, 0};
    const double w = std::ceil(surfaceSize_.width() * double(scale_));
    const double h = std::ceil(surfaceSize_.height() * double(scale_));
    constexpr double kMax = 1 << 30;
    return {static_cast<int>(std::min(w, kMax)), static_cast<int>(std::min(h, kMax))};
}

// The range is what sticks out of the view: content 1500 wide in a view of 800 scrolls from 0 to
// 700. Content that fits gets the range 0 to 0, which hides the bar under ScrollBarAsNeeded.
void TMapView::UpdateScrollBars() {
    const QSize content = ScaledSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
}

void TMapView::SetScale(float scale) {
    // Written this way round, the test turns away NaN as well as zero and negative scales.
    if (!(scale > 0)) return;
    // Keep the surface point in the middle of the view where it is.
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // Origin and point must be taken with the old scale, and the ranges renewed before the values
    // are set, because a scroll bar cuts a value to its range. In a view 800 wide at scale 1,
    // scrolled to 200, the middle shows column 600; at scale 2 the new value is 600 * 2 - 400 =
    // 800.
    const QPointF origin = SurfaceOrigin();
    const QPointF surfacePoint = (centre - origin) / double(scale_);
    scale_ = scale;
    UpdateScrollBars();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(surfacePoint.x() * scale_ - centre.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(surfacePoint.y() * scale_ - centre.y())));
    // Needed besides the scroll bars: where their values stay the same, scrollContentsBy is not
    // called.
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
    // The size in view pixels: a picture of 48 device pixels at ratio 2 covers 24. The old
    // rectangle has to be built before markerPlace_ is overwritten.
    const QSize size = marker_.deviceIndependentSize().toSize();
    const QRect before(markerPlace_, size);
    const bool wasVisible = markerVisible_;
    markerPlace_ = place;
    markerVisible_ = true;
    QRegion dirty(QRect(place, size));
    if (wasVisible) dirty += before;
    // repaint paints before it returns, where update would wait for the event loop.
    viewport()->repaint(dirty);
}

// Each axis is decided on its own: content that fits is centred, otherwise the origin is minus the
// scroll value. Both cases give whole numbers, as the halving is an integer division: a gap of 25
// puts the origin at 12.
QPointF TMapView::SurfaceOrigin() const {
    const QSize content = ScaledSize();
    const QSize view = viewport()->size();
    const double x = content.width() <= view.width() ? (view.width() - content.width()) / 2
                                                      : -horizontalScrollBar()->value();
    const double y = content.height() <= view.height() ? (view.height() - content.height()) / 2
                                                        : -verticalScrollBar()->value();
    return {x, y};
}

// The result is not limited to the surface, so handlers can get pixels outside it. Cutting toward
// zero makes a point 3 view pixels left of the origin at scale 4 (-0.75) count as column 0.
QPoint TMapView::ViewToSurface(QPoint viewPoint) const {
    const QPointF origin = SurfaceOrigin();
    const double x = (viewPoint.x() - origin.x()) / double(scale_);
    const double y = (viewPoint.y() - origin.y()) / double(scale_);
    return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

// Gives the first view pixel of a surface pixel: at scale 2, column 10 lies 20 to the right of the
// origin, and ViewToSurface maps both 20 and 21 back to 10. The clamp keeps far-off points within
// int's range.
QPoint TMapView::SurfaceToView(double x, double y) const {
    const QPointF origin = SurfaceOrigin();
    const double vx = std::floor(origin.x() + x * double(scale_));
    const double vy = std::floor(origin.y() + y * double(scale_));
    constexpr double kFar = 1 << 30;
    return {static_cast<int>(std::clamp(vx, -kFar, kFar)), static_cast<int>(std::clamp(vy, -kFar, kFar))};
}

namespace {

// The surface is opaque: seen as RGB32 (same memory) it is copied rather than blended.
QImage Opaque(const QImage& image) {
    // The result does not own the pixels, so it may be used only while the image lives unchanged;
    // here it lasts for one drawImage call.
    return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), QImage::Format_RGB32);
}

// Surface pixels kept around the part in sight, so that scrolling a little paints nothing anew.
constexpr int kPartMargin = 128;

}  // namespace

bool TMapView::PaintScaledUp(QPainter& painter, const QRect& exposed, QPointF origin) {
    const double s = scale_;
    const int w = surfaceSize_.width();
    const int h = surfaceSize_.height();
    // Only the part of the surface under the exposed area, one pixel more for the filter.
    const double left = std::max(0.0, std::floor((exposed.left() - origin.x()) / s) - 1);
    const double top = std::max(0.0, std::floor((exposed.top() - origin.y()) / s) - 1);
    // QRect::right() is the last pixel inside, hence the + 1. With scale 2, origin -200 and view
    // pixels 0 to 799 exposed, left is 100 - 1 = 99 and right is 500 + 1 = 501, the end being
    // exclusive.
    const double right = std::min<double>(w, std::ceil((exposed.right() + 1 - origin.x()) / s) + 1);
    const double bottom = std::min<double>(h, std::ceil((exposed.bottom() + 1 - origin.y()) / s) + 1);
    // No surface lies under the exposed area. That counts as success, because false brings up the
    // message about memory.
    if (!(right > left && bottom > top)) return true;
    const QRect needed(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                       static_cast<int>(bottom - top));
    if (part_.isNull() || !partRect_.contains(needed)) {
        // The whole view's part, with a margin, so that small scrolls find it ready.
        const QRect view = viewport()->rect();
        const QRect inSight(static_cast<int>(std::floor((view.left() - origin.x()) / s)) - kPartMargin,
                            static_cast<int>(std::floor((view.top() - origin.y()) / s)) - kPartMargin,
                            static_cast<int>(std::ceil(view.width() / s)) + 2 * kPartMargin + 2,
                            static_cast<int>(std::ceil(view.height() / s)) + 2 * kPartMargin + 2);
        // Joining in the needed area guarantees that the new part holds it; the cut keeps the part
        // within the surface. In a view 800 wide at scale 2 and origin -200, the columns run from
        // 100 - 128 = -28, cut to 0, up to 629.
        partRect_ = (inSight | needed) & QRect(QPoint(0, 0), surfaceSize_);
        if (render_) render_(TSurfacePart::Rectangle(surfaceSize_, partRect_), part_);
        if (part_.isNull()) {
            partRect_ = QRect();
            return false;
        }
    }
    // The source counts from the part's corner, the target from the view's. Both follow the same
    // whole surface pixels, so the scale is exactly s and areas painted at different times fit
    // together; the clip cuts off the extra pixel.
    const QRectF source(left - partRect_.left(), top - partRect_.top(), right - left, bottom - top);
    const QRectF target(origin.x() + left * s, origin.y() + top * s, (right - left) * s, (bottom - top) * s);
    painter.setClipRect(exposed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawImage(target, Opaque(part_), source);
    return true;
}

bool TMapView::PaintScaledDown(QPainter& painter, const QRect& exposed, QPointF origin) {
    const QSize scaled = ScaledSize();
    const QRect onView = QRect(QPoint(static_cast<int>(std::floor(origin.x())), static_cast<int>(std::floor(origin.y()))),
                               scaled) &
                         viewport()->rect();
    if (onView.isEmpty()) return true;
    // Everything the kept picture depends on is compared, scrolling included, since it moves the
    // origin. Changed surface pixels show up as a null picture.
    if (display_.isNull() || displayRect_ != onView || displayScale_ != scale_ || displayOrigin_ != origin ||
        displaySmooth_ != smooth_) {
        const TAxisSamples xs =
            SampleAxis(onView.left(), onView.width(), origin.x(), scale_, surfaceSize_.width(), smooth_);
        const TAxisSamples ys =
            SampleAxis(onView.top(), onView.height(), origin.y(), scale_, surfaceSize_.height(), smooth_);
        // The part holds just the columns and rows the samples name, and the same samples must
        // then go to Resample, whose indices refer to them.
        TSurfacePart part;
        part.Surface = surfaceSize_;
        part.Columns = xs.Pixels;
        part.Rows = ys.Pixels;
        QImage painted;
        if (render_) render_(part, painted);
        if (painted.isNull()) {
            display_ = QImage();
            return false;
        }
        Resample(painted, xs, ys, smooth_, display_);
        if (display_.isNull()) return false;
        // Noted only after success; after a failure display_ is null and the next paint tries
        // again.
        displayRect_ = onView;
        displayScale_ = scale_;
        displayOrigin_ = origin;
        displaySmooth_ = smooth_;
    }
    painter.setClipRect(exposed);
    painter.drawImage(displayRect_.topLeft(), Opaque(display_));
    return true;
}

namespace {

// The scale bar: at most this long, and a third of the view's width.
constexpr int kScaleBarLongest = 200;
constexpr int kScaleBarMargin = 8;   // from the view's left and bottom edges
constexpr int kScaleBarHeight = 3;   // the bar's thickness
constexpr int kScaleBarTick = 6;     // the ticks at its ends reach this far up
constexpr int kScaleBarPadding = 4;  // the plate around bar and text

TScaleBar ScaleBarIn(const QWidget& viewport, double metresPerViewPixel) {
    // The third counts in views narrower than 600 pixels: a width of 450 allows 150.
    const double longest = std::min(kScaleBarLongest, viewport.width() / 3);
    return ScaleBarFor(metresPerViewPixel, longest, FormatSettings());
}

}  // namespace

void TMapView::SetScaleBar(double metresPerSurfacePixel) {
    // Zero, negative, infinite and NaN values all become 0, meaning no bar. This also keeps the
    // comparison below working, as NaN never equals itself.
    const double metres = std::isfinite(metresPerSurfacePixel) && metresPerSurfacePixel > 0 ? metresPerSurfacePixel : 0;
    if (metres == scaleBarMetres_) return;
    scaleBarMetres_ = metres;
    viewport()->update();
}

QRect TMapView::ScaleBarRect() const {
    if (scaleBarMetres_ <= 0) return {};
    // Metres per view pixel: 10 per surface pixel become 5 at scale 2.
    const TScaleBar bar = ScaleBarIn(*viewport(), scaleBarMetres_ / scale_);
    const int length = static_cast<int>(std::lround(bar.Pixels));
    // An empty rectangle is how ScaleBarText and PaintScaleBar learn that there is no bar.
    if (bar.Metres <= 0 || length < 1) return {};
    const int bottom = viewport()->height() - kScaleBarMargin - kScaleBarPadding;
    return {kScaleBarMargin + kScaleBarPadding, bottom - kScaleBarHeight, length, kScaleBarHeight};
}

QString TMapView::ScaleBarText() const {
    if (ScaleBarRect().isEmpty()) return {};
    return UiText(ScaleBarIn(*viewport(), scaleBarMetres_ / scale_).Text);
}

void TMapView::PaintScaleBar(QPainter& painter) const {
    const QRect bar = ScaleBarRect();
    if (bar.isEmpty()) return;
    const QString text = ScaleBarText();
    const QFontMetrics metrics(font());
    const int textTop = bar.top() - kScaleBarTick - 1 - metrics.height();
    // The plate encloses text, ticks and bar. In a view 400 high with a font height of 14, the
    // bar's top is 385 and the text's 364, so the plate spans rows 360 to 391 and leaves the
    // margin of 8 below.
    const QRect plate(bar.left() - kScaleBarPadding, textTop - kScaleBarPadding,
                      std::max(bar.width(), metrics.horizontalAdvance(text)) + 2 * kScaleBarPadding,
                      bar.bottom() + 1 + kScaleBarPadding - (textTop - kScaleBarPadding));
    // The surface was drawn with a clip of its own, which must not cut the bar.
    painter.setClipping(false);
    painter.fillRect(plate, QColor(255, 255, 255, 200));
    const QColor black(0, 0, 0);
    painter.fillRect(bar, black);
    painter.fillRect(QRect(bar.left(), bar.top() - kScaleBarTick, 1, kScaleBarTick), black);
    painter.fillRect(QRect(bar.right(), bar.top() - kScaleBarTick, 1, kScaleBarTick), black);
    painter.setPen(black);
    painter.setFont(font());
    painter.drawText(QRect(bar.left(), textTop, plate.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text);
}

void TMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    // Fills the ground around a surface smaller than the view, and all of it when there is no
    // surface.
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    if (surfaceSize_.isValid() && !surfaceSize_.isEmpty()) {
        const QPointF origin = SurfaceOrigin();
        const bool painted =
            scale_ >= 1.0f ? PaintScaledUp(painter, exposed, origin) : PaintScaledDown(painter, exposed, origin);
        if (!painted) {
            painter.setClipping(false);
            painter.setPen(palette().color(QPalette::BrightText));
            painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                             QStringLiteral("Die Karte ist zu gro\u00df f\u00fcr den Arbeitsspeicher."));
        }
    }
    PaintScaleBar(painter);
    if (markerVisible_ && !marker_.isNull()) {
        painter.setClipping(false);
        painter.drawImage(markerPlace_, marker_);
    }
    if (OnPaintOverlay) {
        painter.setClipping(false);
        OnPaintOverlay(painter);
    }
}

void TMapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are renewed before OnScroll, so that a handler placing things by SurfaceOrigin
    // sees the new state. The kept pictures stay, as painting checks them against what it needs.
    UpdateScrollBars();
    if (OnScroll) OnScroll();
}

// The whole view is repainted rather than its pixels shifted, since the scale bar stands still
// while the surface moves.
void TMapView::scrollContentsBy(int, int) {
    viewport()->update();
    if (OnScroll) OnScroll();
}

void TMapView::mousePressEvent(QMouseEvent* event) {
    if (dragScrolls_ && event->button() == Qt::LeftButton) {
        scrollDragging_ = true;
        dragStartView_ = event->position().toPoint();
        // Moves are reckoned from these starting values, not from the previous move, so running
        // into the end of a scroll range adds up no error.
        dragStartScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (OnMouseDown)
        OnMouseDown(event->button(), event->buttons(), ViewToSurface(event->position().toPoint()),
                    event->modifiers());
}

void TMapView::mouseMoveEvent(QMouseEvent* event) {
    if (scrollDragging_) {
        // The surface point grabbed stays under the pointer, as far as the surface can scroll.
        const QPoint moved = event->position().toPoint() - dragStartView_;
        // Dragging 40 pixels to the right from a scroll value of 300 sets 260; the scroll bar cuts
        // values outside its range.
        horizontalScrollBar()->setValue(dragStartScroll_.x() - moved.x());
        verticalScrollBar()->setValue(dragStartScroll_.y() - moved.y());
    }
    if (OnMouseMove) OnMouseMove(ViewToSurface(event->position().toPoint()), event->modifiers());
}

void TMapView::mouseReleaseEvent(QMouseEvent* event) {
    // Another button released during the drag does not end it and goes to OnMouseUp.
    if (scrollDragging_ && event->button() == Qt::LeftButton) {
        scrollDragging_ = false;
        viewport()->setCursor(Qt::OpenHandCursor);
        return;
    }
    if (OnMouseUp) OnMouseUp(event->button(), ViewToSurface(event->position().toPoint()));
}

// Qt sends this event in place of the second press, so OnMouseDown is not called for it, yet the
// release that follows still reaches OnMouseUp.
void TMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click only sets the anchor; it starts no drag.
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

}  // namespace velomar
