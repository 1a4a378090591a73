#pragma once
// The scrollable, zoomable view of the map's drawing surface, with the
// position marker floating above it in view coordinates.
//
// The view never holds the whole surface: it has the parts it shows painted
// (TRenderPart) and keeps the last of them. Zoomed in or at 100 %, that is the
// part of the surface in sight and a margin around it, scaled by QPainter;
// zoomed out, the surface pixels that the screen's pixels show (TAxisSamples),
// resampled here into a picture of the view's size.
//
// A left drag moves the view over the surface, as the scroll bars do, while
// DragScrolls is set; otherwise the drags go to the handlers. A scale bar may
// stand in the view's bottom-left corner, at the view's zoom.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

class QPainter;

#include "map/map_render.h"

namespace velomar {

class TMapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMapView(QWidget* parent = nullptr);

    // Paints a part of the surface into Target (the part's size); a null
    // Target when the memory for it cannot be had.
    using TRenderPart = std::function<void(const TSurfacePart& part, QImage& target)>;
    void SetRenderer(TRenderPart render);
    // The surface's size (not valid: nothing to show).
    QSize SurfaceSize() const { return surfaceSize_; }
    void SetSurfaceSize(QSize size);
    // The surface's pixels changed: what is kept is painted anew at the next paint.
    void SurfaceChanged();

    float Scale() const { return scale_; }
    void SetScale(float scale);
    // Bilinear resampling when true, nearest neighbour otherwise.
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth);

    // The marker picture, placed with its top-left corner on a view point.
    void SetMarkerPicture(const QImage& picture);
    bool MarkerVisible() const { return markerVisible_; }
    // The device pixels a pixel of the marker picture has.
    double MarkerRatio() const { return marker_.devicePixelRatio(); }
    QPoint MarkerPlace() const { return markerPlace_; }
    // Shows the marker at view point Place and repaints what it left and covers.
    void PlaceMarker(QPoint place);

    // Where the top-left corner of the surface appears in the viewport.
    QPointF SurfaceOrigin() const;
    // A viewport point as a surface pixel, fractions cut toward zero.
    QPoint ViewToSurface(QPoint viewPoint) const;
    // A surface point in viewport coordinates (the pixel's top-left corner).
    QPoint SurfaceToView(double x, double y) const;

    // While set, a left drag scrolls the view and reaches no handler but OnMouseMove.
    bool DragScrolls() const { return dragScrolls_; }
    void SetDragScrolls(bool on);
    // The metres one surface column spans, for the scale bar; 0: no scale bar.
    void SetScaleBar(double metresPerSurfacePixel);
    double ScaleBarMetresPerPixel() const { return scaleBarMetres_; }
    // Where the scale bar's bar lies in the viewport (empty without one), and its text.
    QRect ScaleBarRect() const;
    QString ScaleBarText() const;

    // Mouse events in surface pixels.
    std::function<void(Qt::MouseButton button, Qt::MouseButtons held, QPoint pixel, Qt::KeyboardModifiers)> OnMouseDown;
    std::function<void(QPoint pixel, Qt::KeyboardModifiers)> OnMouseMove;
    std::function<void(Qt::MouseButton button, QPoint pixel)> OnMouseUp;
    std::function<void()> OnDblClick;
    // The user scrolled, or the view changed its size.
    std::function<void()> OnScroll;
    // After everything else is painted: what a window lays over the view (unset: nothing).
    std::function<void(QPainter& painter)> OnPaintOverlay;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateScrollBars();
    QSize ScaledSize() const;
    // Zoomed in: paints Needed (surface pixels) from the kept part, painting
    // the part in sight anew when it does not hold Needed. False without memory.
    bool PaintScaledUp(QPainter& painter, const QRect& exposed, QPointF origin);
    // Zoomed out: the picture of the view's size, resampled from the surface.
    bool PaintScaledDown(QPainter& painter, const QRect& exposed, QPointF origin);
    void PaintScaleBar(QPainter& painter) const;

    TRenderPart render_;
    QSize surfaceSize_;
    // Zoomed in: the part kept, and where it lies on the surface.
    QImage part_;
    QRect partRect_;
    // Zoomed out: the picture shown and what it was made for.
    QImage display_;
    QRect displayRect_;  // in view coordinates
    float displayScale_ = 0;
    QPointF displayOrigin_;
    bool displaySmooth_ = false;
    float scale_ = 1.0f;
    bool smooth_ = false;
    bool dragScrolls_ = false;
    bool scrollDragging_ = false;
    QPoint dragStartView_;    // where the scrolling drag began, in the viewport
    QPoint dragStartScroll_;  // the scroll bars' values then
    double scaleBarMetres_ = 0;
    QImage marker_;  // premultiplied, for painting
    bool markerVisible_ = false;
    QPoint markerPlace_;
};

}  // namespace velomar
