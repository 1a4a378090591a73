/*
 * Paints the map picture and the tracks pixel by pixel into 32-bit images. PaintGround comes
 * first, as it overwrites the target: it lays down the picture, white beyond its edges, and then
 * the brightness. DrawTracks and DrawAnchorCross draw on top through a TSegmentPainter. A target
 * may hold the whole surface or only the columns and rows listed in a TSurfacePart; the painter
 * calculates in surface coordinates either way and translates them through columnOf_ and rowOf_
 * when it stores a pixel.
 */
#include "map/map_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/segment_clip.h"

namespace velomar {

void ApplyBrightness(QImage& surface, TBrightness brightness) {
    if (brightness.M <= 0 || surface.isNull()) return;
    const int o = brightness.Colour & 0xFF;  // black or white: every channel alike
    std::array<std::uint32_t, 256> table{};
    // One calculation per channel value instead of one per pixel. The entries must stay within 0
    // to 255, or they would spill into the neighbouring channel when shifted below.
    for (int c = 0; c < 256; ++c) table[c] = OverlayChannel(c, o, brightness.M);
    const int w = surface.width();
    for (int y = 0; y < surface.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(surface.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (p & 0xFF000000u) | (table[(p >> 16) & 0xFF] << 16) | (table[(p >> 8) & 0xFF] << 8) |
                     table[p & 0xFF];
        }
    }
}

TSurfacePart TSurfacePart::Rectangle(QSize surface, QRect rect) {
    TSurfacePart part;
    part.Surface = surface;
    // Cut to the surface, so that each listed column and row exists there: on a surface of 100 x
    // 80, a 20 x 20 rectangle at (90, 70) gives columns 90 to 99 and rows 70 to 79.
    const QRect cut = rect & QRect(QPoint(0, 0), surface);
    if (cut.isEmpty()) return part;
    part.Columns.resize(static_cast<std::size_t>(cut.width()));
    for (int i = 0; i < cut.width(); ++i) part.Columns[static_cast<std::size_t>(i)] = cut.left() + i;
    part.Rows.resize(static_cast<std::size_t>(cut.height()));
    for (int j = 0; j < cut.height(); ++j) part.Rows[static_cast<std::size_t>(j)] = cut.top() + j;
    return part;
}

// A part without pixels gives a null image, which PaintGround leaves alone. Otherwise the pixels
// hold no defined values until PaintGround has filled them.
QImage NewPartPicture(const TSurfacePart& part) {
    if (part.Columns.empty() || part.Rows.empty()) return {};
    return QImage(part.Size(), QImage::Format_ARGB32);
}

void PaintGround(QImage& target, const TSurfacePart& part, const QImage* picture, TBrightness brightness) {
    if (target.isNull()) return;
    const bool withPicture = picture != nullptr && !picture->isNull();
    const int n = static_cast<int>(part.Columns.size());
    // Relies on strictly ascending columns: 90 to 99 give 99 - 90 + 1 = 10 for ten columns, so a
    // row can be copied in one piece, while 0, 2, 4 give 5 for three.
    const bool contiguous = n == 0 || part.Columns.back() - part.Columns.front() + 1 == n;
    for (std::size_t j = 0; j < part.Rows.size(); ++j) {
        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(static_cast<int>(j)));
        const int y = part.Rows[j];
        if (!withPicture || y >= picture->height()) {
            std::fill(out, out + n, 0xFFFFFFFFu);
            continue;
        }
        const auto* in = reinterpret_cast<const std::uint32_t*>(picture->constScanLine(y));
        if (contiguous) {
            const int first = n > 0 ? part.Columns.front() : 0;
            // How many columns the picture can supply: with a picture 95 wide, first 90 and n 10,
            // five are copied and five stay white. A picture ending left of first gives a negative
            // number, clamped to 0.
            const int fromPicture = std::clamp(picture->width() - first, 0, n);
            std::memcpy(out, in + first, std::size_t(fromPicture) * 4);
            std::fill(out + fromPicture, out + n, 0xFFFFFFFFu);
        } else {
            for (int i = 0; i < n; ++i) {
                const int x = part.Columns[static_cast<std::size_t>(i)];
                out[i] = x < picture->width() ? in[x] : 0xFFFFFFFFu;
            }
        }
    }
    // Runs over the whole target, so the white beyond the picture is dimmed or lightened with it;
    // without a picture the white stays pure.
    if (withPicture) ApplyBrightness(target, brightness);
}

void PaintGround(QImage& base, QSize size, const QImage* picture, TBrightness brightness) {
    if (base.size() != size || base.format() != QImage::Format_ARGB32) base = QImage(size, QImage::Format_ARGB32);
    if (base.isNull()) return;
    base.fill(0xFFFFFFFFu);
    if (picture == nullptr || picture->isNull()) return;
    const int w = std::min(picture->width(), base.width());
    const int h = std::min(picture->height(), base.height());
    for (int y = 0; y < h; ++y) std::memcpy(base.scanLine(y), picture->constScanLine(y), std::size_t(w) * 4);
    ApplyBrightness(base, brightness);
}

// The maps are the identity here, so that the drawing code needs no separate case for a whole
// surface. The painter keeps a raw pointer to the pixels, so the image must outlive it and keep
// its buffer.
TSegmentPainter::TSegmentPainter(QImage& surface)
    : bits_(surface.isNull() ? nullptr : surface.bits()),
      stride_(surface.bytesPerLine()),
      width_(surface.isNull() ? 0 : surface.width()),
      height_(surface.isNull() ? 0 : surface.height()) {
    columnOf_.resize(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) columnOf_[static_cast<std::size_t>(x)] = x;
    rowOf_.resize(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) rowOf_[static_cast<std::size_t>(y)] = y;
    lastColumn_ = width_ - 1;
    lastRow_ = height_ - 1;
}

TSegmentPainter::TSegmentPainter(QImage& target, const TSurfacePart& part)
    : bits_(target.isNull() ? nullptr : target.bits()),
      stride_(target.bytesPerLine()),
      width_(target.isNull() ? 0 : part.Surface.width()),
      height_(target.isNull() ? 0 : part.Surface.height()) {
    // -1 marks a surface column or row that the part does not hold; the loops below enter the
    // position in the target for the others.
    columnOf_.assign(static_cast<std::size_t>(width_), -1);
    rowOf_.assign(static_cast<std::size_t>(height_), -1);
    // The maps would point outside a target of another size. With width and height 0, Plot drops
    // each pixel and FillBand finds no column to fill.
    if (target.isNull() || target.size() != part.Size()) {
        width_ = height_ = 0;
        return;
    }
    for (std::size_t i = 0; i < part.Columns.size(); ++i) columnOf_[static_cast<std::size_t>(part.Columns[i])] = static_cast<int>(i);
    for (std::size_t j = 0; j < part.Rows.size(); ++j) rowOf_[static_cast<std::size_t>(part.Rows[j])] = static_cast<int>(j);
    if (!part.Columns.empty() && !part.Rows.empty()) {
        firstColumn_ = part.Columns.front();
        lastColumn_ = part.Columns.back();
        firstRow_ = part.Rows.front();
        lastRow_ = part.Rows.back();
    }
}

inline std::uint32_t* TSegmentPainter::Pixel(int x, int y) const {
    const int column = columnOf_[static_cast<std::size_t>(x)];
    const int row = rowOf_[static_cast<std::size_t>(y)];
    if (column < 0 || row < 0) return nullptr;
    return reinterpret_cast<std::uint32_t*>(bits_ + std::ptrdiff_t(row) * stride_) + column;
}

inline void TSegmentPainter::Plot(int x, int y, TColor32 colour, int weight) {
    // The bounds must be tested before Pixel, which indexes both maps unchecked.
    if (weight <= 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (std::uint32_t* pixel = Pixel(x, y)) BlendPixel(pixel, colour, weight);
}

inline void TSegmentPainter::BlendPixel(std::uint32_t* pixel, TColor32 colour, int weight) {
    // Coverage scales the colour's own alpha: alpha 128 at weight 64 gives 32.
    const int alpha = AlphaOf(colour) * weight / 255;
    if (alpha >= 255) {
        *pixel = colour;
        return;
    }
    // The colour channels blended by coverage; the pixel keeps its own alpha.
    const TColor32 mixed = Blend(WithAlpha(colour, static_cast<std::uint8_t>(alpha)), *pixel);
    *pixel = (mixed & 0x00FFFFFFu) | (*pixel & 0xFF000000u);
}

// Steps pixel by pixel along the longer axis and shares the colour between the two pixels beside
// the exact line on the other axis. The end's pixel is left out, so that a line continuing from
// there does not blend it twice; a line whose ends round to the same step draws nothing.
void TSegmentPainter::Line(TColor32 colour, double x1, double y1, double x2, double y2) {
    // Two pixels of margin: a cut-off end lies outside, where painting it or not makes no difference.
    if (!ClipSegment(x1, y1, x2, y2, -2.0, -2.0, width_ + 1.0, height_ + 1.0)) return;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const bool steep = std::abs(dy) > std::abs(dx);
    // Along the major axis from the start's pixel up to, not including, the end's.
    const double a1 = steep ? y1 : x1;
    const double a2 = steep ? y2 : x2;
    const double b1 = steep ? x1 : y1;
    const long long start = std::llround(a1);
    const long long end = std::llround(a2);
    if (start == end) return;
    const int dir = end > start ? 1 : -1;
    const double slope = steep ? dx / dy : dy / dx;
    // Only the stretch along the major axis that the part holds; each step
    // is computed from the start, so leaving steps out changes no pixel.
    const long long lowest = steep ? firstRow_ : firstColumn_;
    const long long highest = steep ? lastRow_ : lastColumn_;
    // With a part holding columns 5 to 7, a line from 3 to 10 runs over 5, 6, 7 and stops at 8;
    // from 10 to 3 it runs over 7, 6, 5 and stops at 4.
    const long long from = dir > 0 ? std::max(start, lowest) : std::min(start, highest);
    const long long to = dir > 0 ? std::min(end, highest + 1) : std::max(end, lowest - 1);
    // The loop ends only on meeting To exactly, so a start already past it must be caught here.
    if (dir > 0 ? from >= to : from <= to) return;
    for (long long a = from; a != to; a += dir) {
        const double b = b1 + (static_cast<double>(a) - a1) * slope;
        const double fl = std::floor(b);
        const int lower = static_cast<int>(fl);
        // The two weights add up to 255: at b = 7.25, pixel 8 gets 64 and pixel 7 gets 191.
        const int weight = static_cast<int>((b - fl) * 255.0 + 0.5);
        const int ai = static_cast<int>(a);
        if (steep) {
            Plot(lower, ai, colour, 255 - weight);
            Plot(lower + 1, ai, colour, weight);
        } else {
            Plot(ai, lower, colour, 255 - weight);
            Plot(ai, lower + 1, colour, weight);
        }
    }
}

namespace {

// Narrows Lo..Hi to the x for which Lower <= C * x + K <= Upper.
void Narrow(double c, double k, double lower, double upper, double& lo, double& hi) {
    // Without a slope the condition is the same for the whole row: it either leaves the range
    // alone or empties it. A later call only shrinks the range, so it stays empty.
    if (std::abs(c) < 1e-12) {
        if (k < lower || k > upper) hi = lo - 1;  // empty
        return;
    }
    double a = (lower - k) / c;
    double b = (upper - k) / c;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

}  // namespace

void TSegmentPainter::FillBand(TColor32 colour, double x1, double y1, double x2, double y2, double length,
                               double half) {
    // Unit vectors along (u) and across (n) the segment.
    const double ux = (x2 - x1) / length;
    const double uy = (y2 - y1) / length;
    const double nx = -uy;
    const double ny = ux;
    // A pixel is covered by what lies of it within half a pixel of its centre,
    // across and along the band separately: exact for bands along the axes.
    const double reach = half + 0.5;
    const double xs[4] = {x1 + nx * reach, x2 + nx * reach, x1 - nx * reach, x2 - nx * reach};
    const double ys[4] = {y1 + ny * reach, y2 + ny * reach, y1 - ny * reach, y2 - ny * reach};
    const int top = std::max(firstRow_, static_cast<int>(std::floor(*std::min_element(ys, ys + 4) - 1)));
    const int bottom = std::min(lastRow_, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) + 1)));
    // Limited by the surface and not by the part's first column: side and along are summed up from
    // the row's first pixel, and another starting point could round differently and change pixels
    // between a part and the whole.
    const double left = std::max(0.0, std::floor(*std::min_element(xs, xs + 4) - 1));
    const double right = std::min(width_ - 1.0, std::ceil(*std::max_element(xs, xs + 4) + 1));
    for (int y = top; y <= bottom; ++y) {
        const int partRow = rowOf_[static_cast<std::size_t>(y)];
        if (partRow < 0) continue;
        const double ry = y - y1;
        double lo = left;
        double hi = right;
        // Across: |n . (p - p1)| < reach; along: -0.5 < u . (p - p1) < length + 0.5.
        Narrow(nx, ny * ry - nx * x1, -reach, reach, lo, hi);
        Narrow(ux, uy * ry - ux * x1, -0.5, length + 0.5, lo, hi);
        const int first = static_cast<int>(std::ceil(lo));
        const int last = static_cast<int>(std::floor(hi));
        if (first > last) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(bits_ + std::ptrdiff_t(partRow) * stride_);
        // Both distances change by a constant from one pixel to the next (from
        // the band's first pixel in the row, whatever the part holds of it).
        double side = nx * (first - x1) + ny * ry;
        double along = ux * (first - x1) + uy * ry;
        const int stop = std::min(last, lastColumn_);
        for (int x = first; x <= stop; ++x, side += nx, along += ux) {
            const int column = columnOf_[static_cast<std::size_t>(x)];
            if (column < 0) continue;
            const double coverAcross = std::min(1.0, reach - std::abs(side));
            const double coverAlong = std::min({1.0, along + 0.5, length + 0.5 - along});
            if (coverAcross >= 1.0 && coverAlong >= 1.0 && AlphaOf(colour) == 255) {
                row[column] = colour;
            } else if (coverAcross > 0 && coverAlong > 0) {
                BlendPixel(row + column, colour, static_cast<int>(coverAcross * coverAlong * 255.0 + 0.5));
            }
        }
    }
}

void TSegmentPainter::Segment(int penWidth, TColor32 colour, double x1, double y1, double x2, double y2) {
    // Nothing of a segment far from every pixel the part holds would be stored.
    const double reach = penWidth / 2.0 + 3.0;
    if (std::max(x1, x2) + reach < firstColumn_ || std::min(x1, x2) - reach > lastColumn_ ||
        std::max(y1, y2) + reach < firstRow_ || std::min(y1, y2) - reach > lastRow_)
        return;
    if (penWidth <= 1) {
        Line(colour, x1, y1, x2, y2);
        return;
    }
    const double half = penWidth / 2.0;
    const double margin = half + 2.0;
    // A cut end lies half + 2 outside the surface, so its cap, which reaches half to each side,
    // stays outside too.
    if (!ClipSegment(x1, y1, x2, y2, -margin, -margin, width_ - 1 + margin, height_ - 1 + margin)) return;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // FillBand and the border divide by the length.
    if (length == 0) return;
    FillBand(colour, x1, y1, x2, y2, length, half);
    // The border, open at the start.
    const double nx = -dy / length * half;
    const double ny = dx / length * half;
    // Down one side, across the end and back along the other side. Each line leaves out its last
    // pixel, on which the next one starts, so the corners are not blended twice.
    Line(colour, x1 + nx, y1 + ny, x2 + nx, y2 + ny);
    Line(colour, x2 + nx, y2 + ny, x2 - nx, y2 - ny);
    Line(colour, x2 - nx, y2 - ny, x1 - nx, y1 - ny);
}

void DrawTracks(TSegmentPainter& painter, const TTrackDrawing& drawing) {
    for (std::size_t t = 0; t < drawing.Starts.size(); ++t) {
        const std::size_t first = drawing.Starts[t];
        // A track runs up to the next one's start, the last to the end of the points: starts 0 and
        // 3 with five points give points 0 to 2 and 3 to 4. A track of one point draws nothing.
        const std::size_t end = t + 1 < drawing.Starts.size() ? drawing.Starts[t + 1] : drawing.Points.size();
        // Each segment ends at a point and takes its colour; tracks are not joined.
        for (std::size_t i = first + 1; i < end; ++i) {
            const TTrackPoint& from = drawing.Points[i - 1];
            const TTrackPoint& to = drawing.Points[i];
            painter.Segment(drawing.PenWidth, to.Colour, from.X, from.Y, to.X, to.Y);
        }
    }
}

void DrawTracks(QImage& surface, const TTrackScene& scene) {
    if (surface.isNull()) return;
    TSegmentPainter painter(surface);
    DrawTracks(painter, ProjectTracks(scene, surface.height()));
}

void DrawAnchorCross(QImage& surface, double x, double y) {
    TSegmentPainter painter(surface);
    DrawAnchorCross(painter, x, y);
}

// Line leaves out the end, so an arm through x = 20 covers pixels 15 to 24. A whole y puts the
// level arm on one row, while y = 8.5 spreads it over rows 8 and 9 with weights 127 and 128.
void DrawAnchorCross(TSegmentPainter& painter, double x, double y) {
    painter.Line(0xFF000000u, x - 5, y, x + 5, y);
    painter.Line(0xFF000000u, x, y - 5, x, y + 5);
}

}  // namespace velomar
