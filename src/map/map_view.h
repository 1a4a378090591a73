#pragma once
// The scrollable, zoomable view of the map's drawing surface, with the
// position marker floating above it in view coordinates.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include <functional>

namespace velomar {

class TMapView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMapView(QWidget* parent = nullptr);

    // The surface shown; not owned, must outlive the view or be reset.
    void SetSurface(const QImage* surface);
    // Call after the surface changed its size.
    void SurfaceResized();

    float Scale() const { return scale_; }
    void SetScale(float scale);
    // Bilinear resampling when true, nearest neighbour otherwise.
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth);

    // The marker picture, placed with its top-left corner on a view point.
    void SetMarkerPicture(const QImage& picture);
    bool MarkerVisible() const { return markerVisible_; }
    QPoint MarkerPlace() const { return markerPlace_; }
    // Shows the marker at view point Place and repaints what it left and covers.
    void PlaceMarker(QPoint place);

    // Where the top-left corner of the surface appears in the viewport.
    QPointF SurfaceOrigin() const;
    // A viewport point as a surface pixel, fractions cut toward zero.
    QPoint ViewToSurface(QPoint viewPoint) const;
    // A surface point in viewport coordinates (the pixel's top-left corner).
    QPoint SurfaceToView(double x, double y) const;

    // Mouse events in surface pixels.
    std::function<void(Qt::MouseButton button, Qt::MouseButtons held, QPoint pixel, Qt::KeyboardModifiers)> OnMouseDown;
    std::function<void(QPoint pixel, Qt::KeyboardModifiers)> OnMouseMove;
    std::function<void(Qt::MouseButton button, QPoint pixel)> OnMouseUp;
    std::function<void()> OnDblClick;
    // The user scrolled, or the view changed its size.
    std::function<void()> OnScroll;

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

    const QImage* surface_ = nullptr;
    float scale_ = 1.0f;
    bool smooth_ = false;
    QImage marker_;  // premultiplied, for painting
    bool markerVisible_ = false;
    QPoint markerPlace_;
};

}  // namespace velomar
