/*
 * Shows a zoomable tile map with a track, a marker, a scale bar and notes. The view is held as
 * zoom_ and topLeft_, a point in world coordinates where the whole map spans 0 to 1; multiplying
 * by WorldPixels(zoom) gives pixels. Setters, mouse input and arriving tiles change state and call
 * Changed(), which makes the cached frame_ invalid. The next paintEvent() then renders tiles,
 * brightness and track into frame_, copies it to the screen and draws marker and texts on top.
 * Drawing the tiles also tells the loader which ones are wanted.
 */
#include "map/tile_map_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "map/map_render.h"
#include "platform/ui_fonts.h"
#include "tiles/tile_loader.h"
#include "tiles/tile_source.h"

namespace velomar {

namespace {

// One notch of the wheel (angle delta 120) zooms by half a level.
constexpr double kZoomPerNotch = 0.5;
// Of the track, points closer than this to the last one kept (pixels of the
// level below the zoom: 0.75 to 1.5 pixels on the screen) are left out.
constexpr double kThinPixels = 0.75;
// The cache of thinned tracks has one slot for each level from 0 to this one, 31 in all.
constexpr int kHighestThinLevel = 30;
// Parents searched for a stand-in of a tile not there yet.
constexpr int kStandInLevels = 6;
// A fitted box fills at most nine tenths of the view, which leaves a border around it.
constexpr double kFitMargin = 0.9;
constexpr int kScaleBarPixels = 120;

QString MetresText(double metres) {
    if (metres >= 1000) return QStringLiteral("%1 km").arg(metres / 1000, 0, 'g', 6);
    return QStringLiteral("%1 m").arg(metres, 0, 'g', 6);
}

}  // namespace

// Picks the longest length of the form 1, 2 or 5 times a power of ten that fits into maxPixels. At
// 10 m per pixel and 120 pixels, at most 1200 m fit: 5000 and 2000 are too long, 1000 is taken,
// and the bar is 100 pixels long with the text "1 km".
TScaleBar ScaleBarFor(double metresPerPixel, int maxPixels) {
    TScaleBar bar;
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(metresPerPixel > 0) || maxPixels < 1) return bar;
    const double most = metresPerPixel * maxPixels;
    double power = std::pow(10.0, std::floor(std::log10(most)));
    for (double factor : {5.0, 2.0, 1.0}) {
        if (factor * power <= most) {
            bar.Metres = factor * power;
            break;
        }
    }
    // Reached when rounding in log10 or pow leaves power slightly above most, so that not even
    // factor 1 passes the test.
    if (bar.Metres == 0) bar.Metres = power;
    bar.Pixels = static_cast<int>(std::lround(bar.Metres / metresPerPixel));
    bar.Text = MetresText(bar.Metres);
    return bar;
}

TTileMapView::TTileMapView(QWidget* parent) : QWidget(parent) {
    // paintEvent() covers the whole widget with frame_, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    setFocusPolicy(Qt::WheelFocus);
}

// Deleting loader_ needs the complete TTileLoader, which tile_loader.h provides here.
TTileMapView::~TTileMapView() = default;

void TTileMapView::SetSource(std::shared_ptr<TTileSource> source) {
    // The old loader goes before the new one is made. With a null source there is none, and the
    // view draws just the track and decorations on a plain background.
    loader_.reset();
    if (source) {
        loader_ = std::make_unique<TTileLoader>(std::move(source));
        connect(loader_.get(), &TTileLoader::TileArrived, this, [this] { Changed(); });
    }
    Changed();
}

// The view's own pen width replaces the one that came with the track. Thinned copies belong to the
// old points and are dropped; TrackForZoom() makes new ones when they are needed.
void TTileMapView::SetTrack(TTrackDrawing track) {
    track_ = std::move(track);
    track_.PenWidth = penWidth_;
    thinned_.assign(kHighestThinLevel + 1, std::nullopt);
    Changed();
}

void TTileMapView::SetPenWidth(int width) {
    const int wanted = std::max(1, width);
    if (wanted != penWidth_) thinned_.assign(kHighestThinLevel + 1, std::nullopt);  // a thicker pen hides more
    penWidth_ = wanted;
    track_.PenWidth = penWidth_;
    Changed();
}

void TTileMapView::SetBrightness(TBrightness brightness) {
    brightness_ = brightness;
    Changed();
}

void TTileMapView::SetMarkerPicture(const QImage& picture) {
    markerPicture_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Kept as a world point, so panning and zooming need no new conversion. update() without Changed()
// leaves frame_ valid.
void TTileMapView::SetMarker(double lon, double lat) {
    marker_ = LonLatToWorld(lon, lat);
    update();
}

void TTileMapView::ClearMarker() {
    marker_.reset();
    update();
}

double TTileMapView::MinZoom() const {
    // Allows two levels below the source's lowest, but not below 0: a source starting at 5 gives
    // 3, one starting at 1 gives 0. Down there TileLevel() stays at the source's lowest level and
    // its tiles are drawn smaller.
    return loader_ ? std::max(0, loader_->Source().Info().MinZoom - 2) : 0.0;
}

void TTileMapView::SetView(double zoom, TWorldPoint topLeft) {
    zoom_ = std::clamp(zoom, MinZoom(), kMaxViewZoom);
    topLeft_ = topLeft;
    Changed();
}

void TTileMapView::ZoomAbout(double zoom, QPointF about) {
    // Taken before zoom_ changes, because ToWorld() uses the current zoom. The new corner is then
    // chosen so that this point lies under the same pixel again: for a point 200 pixels from the
    // left, going from 1024 to 2048 world pixels moves the corner right by 200/1024 - 200/2048.
    const TWorldPoint held = ToWorld(about);
    zoom_ = std::clamp(zoom, MinZoom(), kMaxViewZoom);
    const double world = WorldPixels(zoom_);
    topLeft_ = {held.X - about.x() / world, held.Y - about.y() / world};
    Changed();
}

void TTileMapView::FitBox(double west, double south, double east, double north) {
    const TWorldPoint a = LonLatToWorld(west, north);
    const TWorldPoint b = LonLatToWorld(east, south);
    // The lower bound keeps a box without width or height, such as a single point, from dividing
    // by zero. World Y grows southwards, so b.Y - a.Y is positive for a proper box.
    const double w = std::max(b.X - a.X, 1e-9), h = std::max(b.Y - a.Y, 1e-9);
    // The tighter direction decides. A box half the world wide in a view 1024 pixels wide gives
    // 1024 / 0.5 * 0.9 = 1843.2 world pixels; with tiles of 256 pixels that is a factor of 7.2 and
    // a zoom of log2(7.2), about 2.85.
    const double fit = std::min(width() / w, height() / h) * kFitMargin / kTilePixels;
    zoom_ = std::clamp(std::log2(std::max(fit, 1e-9)), MinZoom(), kMaxViewZoom);
    const double world = WorldPixels(zoom_);
    topLeft_ = {(a.X + b.X) / 2 - width() / 2.0 / world, (a.Y + b.Y) / 2 - height() / 2.0 / world};
    Changed();
}

void TTileMapView::Fit() {
    // Before the widget has a real size the result is only provisional. The flag makes
    // resizeEvent() fit again once there is room; fitted_ does the same for later resizes until
    // the user drags or zooms with the wheel.
    fitPending_ = width() < 2 || height() < 2;
    fitted_ = true;
    if (HasTrack()) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const TTrackPoint& p : track_.Points) {
            x0 = std::min(x0, p.X);
            x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y);
            y1 = std::max(y1, p.Y);
        }
        // Track points are in units of kTrackWorld. Smallest X and Y give the north-west corner,
        // and the way through degrees is needed because FitBox() takes degrees.
        const TWorldPoint nw = WorldToLonLat({x0 / kTrackWorld, y0 / kTrackWorld});
        const TWorldPoint se = WorldToLonLat({x1 / kTrackWorld, y1 / kTrackWorld});
        FitBox(nw.X, se.Y, se.X, nw.Y);
        return;
    }
    if (loader_) {
        const TTileSourceInfo& info = loader_->Source().Info();
        FitBox(info.West, info.South, info.East, info.North);
    }
}

QPointF TTileMapView::ToView(double lon, double lat) const {
    const TWorldPoint p = LonLatToWorld(lon, lat);
    const double world = WorldPixels(zoom_);
    return {(p.X - topLeft_.X) * world, (p.Y - topLeft_.Y) * world};
}

TWorldPoint TTileMapView::ToWorld(QPointF viewPoint) const {
    const double world = WorldPixels(zoom_);
    return {topLeft_.X + viewPoint.x() / world, topLeft_.Y + viewPoint.y() / world};
}

int TTileMapView::TileLevel(double zoom) const {
    // Rounds to the nearest level, so tiles are scaled as little as possible: zoom 12.4 uses level
    // 12 enlarged, 12.5 uses level 13 reduced. The source's range then limits the result, and
    // beyond it the scaling grows.
    const int level = static_cast<int>(std::floor(zoom + 0.5));
    if (!loader_) return std::clamp(level, 0, 30);
    const TTileSourceInfo& info = loader_->Source().Info();
    return std::clamp(level, info.MinZoom, info.MaxZoom);
}

// Thins the track on first use at a level and keeps the copy. The reference returned points into
// thinned_, so it holds only until SetTrack() or SetPenWidth() empties the cache.
const TTrackDrawing& TTileMapView::TrackForZoom(double zoom) const {
    const int level = std::clamp(static_cast<int>(std::floor(zoom)), 0, kHighestThinLevel);
    if (thinned_.size() != kHighestThinLevel + 1) thinned_.assign(kHighestThinLevel + 1, std::nullopt);
    std::optional<TTrackDrawing>& thin = thinned_[level];
    if (!thin) {
        // The track's units are pixels of level 0's 256-pixel world.
        // Under a pen wider than three pixels, steps of a third of its width vanish as well.
        const double step = kThinPixels * std::max(1.0, penWidth_ / 3.0);
        // One track unit is 2^level pixels at that level, hence the division. At zoom 10.6 the
        // level is 10, and a step of 0.75 pixels becomes 0.75 / 1024 units; a pen 6 wide doubles
        // it to 1.5 pixels.
        thin = ThinTracks(track_, step / std::ldexp(1.0, level));
        thin->PenWidth = penWidth_;
    }
    return *thin;
}

void TTileMapView::DrawTiles(QImage& target, double zoom, TWorldPoint topLeft, bool want) const {
    target.fill(kOutsideWorld);
    if (!loader_) return;
    const int level = TileLevel(zoom);
    const int n = 1 << level;
    const double world = WorldPixels(zoom);
    // Side of a tile on the screen, which differs from kTilePixels unless zoom is exactly the tile
    // level.
    const double tile = world / n;
    const double ox = topLeft.X * world, oy = topLeft.Y * world;
    const int x0 = static_cast<int>(std::floor(ox / tile)), y0 = static_cast<int>(std::floor(oy / tile));
    const int x1 = static_cast<int>(std::floor((ox + target.width() - 1) / tile));
    const int y1 = static_cast<int>(std::floor((oy + target.height() - 1) / tile));
    // Every pixel is opaque, so the picture's pixels are premultiplied as they
    // stand: painted as such, on Qt's fast path.
    QImage premultiplied(target.bits(), target.width(), target.height(), target.bytesPerLine(),
                         QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&premultiplied);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(tile - kTilePixels) > 1e-9);
    std::vector<TTileId> wanted;
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    // Goes one tile beyond the visible range on each side, so the ring is requested ahead of
    // panning though not drawn. The bounds 0 and n - 1 keep to tiles that exist; the map does not
    // repeat sideways.
    for (int y = std::max(y0 - 1, 0); y <= std::min(y1 + 1, n - 1); ++y) {
        for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, n - 1); ++x) {
            const TTileId id{level, x, y};
            wanted.push_back(id);
            if (x < x0 || x > x1 || y < y0 || y > y1) continue;
            // Both edges are rounded, not the size, so a tile's right edge is its neighbour's left
            // edge and no gaps appear. With tiles of 181.4 pixels from 0, the edges are 0, 181,
            // 363 and 544, and the widths 181, 182 and 181.
            const int left = static_cast<int>(std::lround(x * tile - ox));
            const int top = static_cast<int>(std::lround(y * tile - oy));
            const int right = static_cast<int>(std::lround((x + 1) * tile - ox));
            const int bottom = static_cast<int>(std::lround((y + 1) * tile - oy));
            const QRect place(left, top, right - left, bottom - top);
            const TTileLoader::TState state = loader_->StateOf(id);
            if (state == TTileLoader::TState::Loaded) {
                const QImage* picture = loader_->Picture(id);
                painter.drawImage(place, *picture);
                continue;
            }
            if (state == TTileLoader::TState::None || state == TTileLoader::TState::Failed) {
                painter.fillRect(place, QColor::fromRgba(kMissingTile));
                continue;
            }
            // A coarser level's tile stands in, scaled.
            bool shown = false;
            const int lowest = loader_->Source().Info().MinZoom;
            for (int k = 1; k <= kStandInLevels && level - k >= lowest && !shown; ++k) {
                const TTileId parent{level - k, x >> k, y >> k};
                if (const QImage* picture = loader_->Picture(parent)) {
                    // The parent k levels up covers 2^k tiles each way, and the low k bits of x
                    // and y tell which part is ours. For tile (5, 6) and k = 2 the parent is (1,
                    // 1) and the part (1, 2); in a picture 256 wide it is 64 wide and starts at
                    // (64, 128).
                    const double part = double(picture->width()) / (1 << k);
                    const QRectF from((x & ((1 << k) - 1)) * part, (y & ((1 << k) - 1)) * part, part, part);
                    painter.drawImage(QRectF(place), *picture, from);
                    shown = true;
                }
            }
            if (!shown) painter.fillRect(place, QColor::fromRgba(kLoadingTile));
        }
    }
    painter.end();
    if (want) {
        // The view's tiles from its middle outwards, then the ring around them.
        auto outside = [&](const TTileId& t) { return t.X < x0 || t.X > x1 || t.Y < y0 || t.Y > y1; };
        std::stable_sort(wanted.begin(), wanted.end(), [&](const TTileId& a, const TTileId& b) {
            if (outside(a) != outside(b)) return !outside(a);
            return std::hypot(a.X - cx, a.Y - cy) < std::hypot(b.X - cx, b.Y - cy);
        });
        loader_->Want(wanted);
    }
}

void TTileMapView::DrawTrack(QImage& target, double zoom, TWorldPoint topLeft) const {
    if (track_.Points.empty()) return;
    const TTrackDrawing& drawing = TrackForZoom(zoom);
    const double scale = WorldPixels(zoom) / kTrackWorld;
    // Pixel (i, j) of the painter is centred on i, j; a tile's pixel covers i .. i + 1.
    const double ox = topLeft.X * WorldPixels(zoom) + 0.5, oy = topLeft.Y * WorldPixels(zoom) + 0.5;
    const double margin = drawing.PenWidth + 2;
    const double right = target.width() + margin, bottom = target.height() + margin;
    TSegmentPainter painter(target);
    for (std::size_t t = 0; t < drawing.Starts.size(); ++t) {
        const std::size_t first = drawing.Starts[t];
        // Starts holds the index of each track's first point. A track ends where the next begins,
        // the last one at the end of the points, so no line joins two tracks.
        const std::size_t end = t + 1 < drawing.Starts.size() ? drawing.Starts[t + 1] : drawing.Points.size();
        if (first >= end) continue;
        double px = drawing.Points[first].X * scale - ox, py = drawing.Points[first].Y * scale - oy;
        for (std::size_t i = first + 1; i < end; ++i) {
            const TTrackPoint& to = drawing.Points[i];
            const double x = to.X * scale - ox, y = to.Y * scale - oy;
            // Segments wholly beside the view are passed over.
            const bool beside = (px < -margin && x < -margin) || (px > right && x > right) ||
                                (py < -margin && y < -margin) || (py > bottom && y > bottom);
            // A segment takes the colour of the point it leads to, so the colour of a track's
            // first point is not used.
            if (!beside) painter.Segment(drawing.PenWidth, to.Colour, px, py, x, y);
            px = x;
            py = y;
        }
    }
}

void TTileMapView::Render(QImage& target, double zoom, TWorldPoint topLeft, bool want) const {
    if (target.isNull()) return;
    // The later steps work on this pixel layout; DrawTiles() lays a second image over the same
    // memory. A target of another format is replaced in the caller's variable.
    if (target.format() != QImage::Format_ARGB32) target = target.convertToFormat(QImage::Format_ARGB32);
    DrawTiles(target, zoom, topLeft, want);
    // Between tiles and track, so that the brightness changes the map but not the track's colours.
    ApplyBrightness(target, brightness_);
    DrawTrack(target, zoom, topLeft);
}

void TTileMapView::Changed() {
    frameValid_ = false;
    update();
}

void TTileMapView::DrawDecorations(QPainter& painter) const {
    const QSize target = size();
    if (marker_ && !markerPicture_.isNull()) {
        const double world = WorldPixels(zoom_);
        const QPointF p((marker_->X - topLeft_.X) * world, (marker_->Y - topLeft_.Y) * world);
        // The picture's top left corner, not its middle, is put on the marked point.
        painter.drawImage(QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))),
                          markerPicture_);
    }
    painter.setFont(UiFontPixels(11));
    const QFontMetrics metrics = painter.fontMetrics();
    const QColor box(255, 255, 255, 190);
    // The scale bar at the view's middle latitude, bottom left.
    const TWorldPoint middle = WorldToLonLat(ToWorld(QPointF(width() / 2.0, height() / 2.0)));
    // Metres per pixel depend on latitude, so the bar holds for the middle of the view. The clamp
    // covers a map dragged so far that the middle lies beyond its edge.
    const TScaleBar bar = ScaleBarFor(MetresPerPixel(std::clamp(middle.Y, -85.0, 85.0), zoom_), kScaleBarPixels);
    if (bar.Pixels > 0) {
        const int x = 8, y = target.height() - 10;
        const QRect back(x - 4, y - metrics.height() - 8, std::max(bar.Pixels, metrics.horizontalAdvance(bar.Text)) + 8,
                         metrics.height() + 14);
        painter.fillRect(back, box);
        painter.fillRect(QRect(x, y - 3, bar.Pixels, 3), Qt::black);
        painter.fillRect(QRect(x, y - 8, 1, 8), Qt::black);
        painter.fillRect(QRect(x + bar.Pixels - 1, y - 8, 1, 8), Qt::black);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 2, y - 7), bar.Text);
    }
    if (!loader_) return;
    const QString attribution = loader_->Source().Info().Attribution;
    if (!attribution.isEmpty()) {
        const int w = metrics.horizontalAdvance(attribution) + 8;
        const QRect back(target.width() - w, target.height() - metrics.height() - 4, w, metrics.height() + 4);
        painter.fillRect(back, box);
        painter.setPen(Qt::black);
        painter.drawText(back, Qt::AlignCenter, attribution);
    }
    const QString note = loader_->Source().Note();
    if (!note.isEmpty()) {
        const int w = metrics.horizontalAdvance(note) + 8;
        const QRect back(target.width() - w, 0, w, metrics.height() + 4);
        painter.fillRect(back, box);
        painter.setPen(QColor(96, 96, 96));
        painter.drawText(back, Qt::AlignCenter, note);
    }
}

void TTileMapView::paintEvent(QPaintEvent*) {
    // The map is painted anew when it changed; the marker's moves only cost
    // the copy and the decorations.
    if (frame_.size() != size()) {
        frame_ = QImage(size(), QImage::Format_ARGB32);
        frameValid_ = false;
    }
    if (frame_.isNull()) return;
    if (!frameValid_) {
        // While wantsHeld_ is set, the frame is drawn without asking for tiles and stays invalid.
        // The next paint after that renders again and makes the request.
        Render(frame_, zoom_, topLeft_, !wantsHeld_);
        frameValid_ = !wantsHeld_;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
    DrawDecorations(painter);
    if (OnPaintOverlay) OnPaintOverlay(painter);
}

void TTileMapView::resizeEvent(QResizeEvent* event) {
    // A view fitted and not moved since fits again; otherwise the top-left
    // corner stays where it is on the map: what is under the mouse stays
    // under it while an edge is dragged.
    QWidget::resizeEvent(event);
    // Fit() works with the new size. When it is not called, paintEvent() sees that frame_ no
    // longer matches and renders anew.
    if ((fitPending_ || fitted_) && width() >= 2 && height() >= 2) Fit();
    if (OnViewChanged) OnViewChanged();
}

void TTileMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void TTileMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPointF delta = event->position() - dragFrom_;
    fitted_ = false;
    // Moved along with each event, so delta is the step since the last move, not since the press.
    // The corner goes the opposite way, which makes the map follow the mouse.
    dragFrom_ = event->position();
    const double world = WorldPixels(zoom_);
    topLeft_ = {topLeft_.X - delta.x() / world, topLeft_.Y - delta.y() / world};
    Changed();
    if (OnViewChanged) OnViewChanged();
}

void TTileMapView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        unsetCursor();
    }
}

void TTileMapView::wheelEvent(QWheelEvent* event) {
    // Fine wheels and touchpads send less than 120 at a time, so the rest is carried over: three
    // steps of 40 make one notch, and 250 makes two and leaves 10. Division rounds towards zero,
    // so scrolling the other way works alike.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    // Accepted even without a full notch, so that the event is not passed on to the parent widget.
    event->accept();
    if (notches == 0) return;
    fitted_ = false;
    ZoomAbout(zoom_ + notches * kZoomPerNotch, event->position());
    if (OnViewChanged) OnViewChanged();
}

}  // namespace velomar
