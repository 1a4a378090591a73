#pragma once
// The map view over a tile map: the tiles of a source in Web Mercator, the
// tracks drawn over them (thinned for each zoom level), the position marker,
// a scale bar and the source's attribution. The wheel zooms about the mouse
// through the levels, scaling the tiles in between; a left drag pans. Tiles
// not in memory yet are asked of the loader and shown when they arrive,
// meanwhile those of a coarser level stand in, scaled.

#include <QImage>
#include <QPointF>
#include <QWidget>

class QPainter;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "map/map_brightness.h"
#include "map/track_projection.h"
#include "map/web_mercator.h"

namespace velomar {

class TTileLoader;
class TTileSource;

class TTileMapView : public QWidget {
    Q_OBJECT
public:
    // The highest zoom the view goes to: beyond the source's levels its tiles are magnified.
    static constexpr double kMaxViewZoom = 22;
    static constexpr TColor32 kMissingTile = 0xFFC8C8C8u;   // grey: no tile, or a tile that cannot be had
    static constexpr TColor32 kLoadingTile = 0xFFE8E8E8u;   // not yet there
    static constexpr TColor32 kOutsideWorld = 0xFFF4F4F4u;

    explicit TTileMapView(QWidget* parent = nullptr);
    ~TTileMapView() override;

    // The source whose tiles are shown; null: none.
    void SetSource(std::shared_ptr<TTileSource> source);
    TTileLoader* Loader() const { return loader_.get(); }

    // The tracks as drawn: positions placed by TMercatorProjection(kTrackWorld), with their colours.
    static constexpr double kTrackWorld = 256;
    void SetTrack(TTrackDrawing track);
    void SetPenWidth(int width);
    void SetBrightness(TBrightness brightness);
    void SetMarkerPicture(const QImage& picture);
    // The marker's top-left corner at the position (degrees); hidden by ClearMarker.
    void SetMarker(double lon, double lat);
    void ClearMarker();
    bool MarkerVisible() const { return marker_.has_value(); }

    // Zoom level (fractional) and the world point at the view's top-left corner.
    double Zoom() const { return zoom_; }
    TWorldPoint TopLeft() const { return topLeft_; }
    double MinZoom() const;
    // Sets the zoom (clamped to MinZoom .. kMaxViewZoom) keeping the world point at view point About.
    void ZoomAbout(double zoom, QPointF about);
    void SetView(double zoom, TWorldPoint topLeft);
    // Zoom and place so that the box (degrees) fills the view, with a margin.
    void FitBox(double west, double south, double east, double north);
    // Fits the track, or the source's bounds without a track.
    void Fit();
    bool HasTrack() const { return !track_.Points.empty(); }

    // A position's place in the view (pixel (i, j) covers i .. i + 1, j .. j + 1).
    QPointF ToView(double lon, double lat) const;
    TWorldPoint ToWorld(QPointF viewPoint) const;

    // Paints a picture of Target's size of the map at Zoom with TopLeft at its
    // corner: tiles, brightness, tracks (no marker or scale bar). Want: the
    // tiles it needs (and one ring around them) are asked of the loader.
    void Render(QImage& target, double zoom, TWorldPoint topLeft, bool want) const;
    // While held, painting on the screen asks the loader for nothing: the
    // saved track picture's strips have it to themselves.
    void HoldWants(bool hold) { wantsHeld_ = hold; }
    // The map last painted on the screen (without the marker, scale bar and attribution).
    const QImage& Frame() const { return frame_; }

    // Called on a view change by the user (a drag, the wheel, a resize).
    std::function<void()> OnViewChanged;
    // After everything else is painted: what a window lays over the view (unset: nothing).
    std::function<void(QPainter& painter)> OnPaintOverlay;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int TileLevel(double zoom) const;
    const TTrackDrawing& TrackForZoom(double zoom) const;
    void DrawTiles(QImage& target, double zoom, TWorldPoint topLeft, bool want) const;
    void DrawTrack(QImage& target, double zoom, TWorldPoint topLeft) const;
    void DrawDecorations(QPainter& painter) const;
    // The map changed: painted anew at the next paint.
    void Changed();

    std::unique_ptr<TTileLoader> loader_;
    TTrackDrawing track_;
    mutable std::vector<std::optional<TTrackDrawing>> thinned_;  // per level, made when first drawn
    int penWidth_ = 1;
    TBrightness brightness_;
    QImage markerPicture_;
    std::optional<TWorldPoint> marker_;
    double zoom_ = 2;
    TWorldPoint topLeft_{0, 0};
    QImage frame_;  // tiles, brightness and tracks as last painted
    bool frameValid_ = false;
    bool wantsHeld_ = false;
    bool dragging_ = false;
    QPointF dragFrom_;
    int wheelRest_ = 0;
    bool fitPending_ = false;  // Fit asked for before the view had a size
    // Fitted and not moved since: a change of the view's size fits again.
    bool fitted_ = false;
};

// The length of a scale bar at most MaxPixels long for Metres per pixel: 1, 2
// or 5 times a power of ten metres, and its text ("500 m", "2 km").
struct TScaleBar {
    double Metres = 0;
    int Pixels = 0;
    QString Text;
};
TScaleBar ScaleBarFor(double metresPerPixel, int maxPixels);

}  // namespace velomar
