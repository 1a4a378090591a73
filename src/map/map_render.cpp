/*
 * Paints into images in memory: the ground with its picture and brightness overlay, the tracks and
 * the anchor cross. DrawTracks turns positions into pixels and hands pairs of them to Segment,
 * which uses either Line alone or FillBand followed by three Lines. Pixels are then blended by
 * coverage, or simply stored where the cover is full. The painter keeps a raw pointer taken when
 * it is built, so its image must not be replaced or resized while the painter is in use.
 */
#include "map/map_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velomar {

namespace {

// Cuts the segment to the box; false when nothing of it lies inside (or a
// coordinate is not finite).
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin, double xMax,
                 double yMax) {
    // NaN would slip through the comparisons below, and the callers later turn the coordinates
    // into integers, which is undefined for such values.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The part inside is kept as a range t0 to t1 along the segment, 0 being the start and 1 the
    // end. From (-10, 5) to (10, 5) with xMin -2, p is -20 and q is -8, so t0 becomes 0.4 and the
    // start moves to x = -2.
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xMin, xMax - x1, y1 - yMin, yMax - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the segment enters through this edge, which can only raise t0; a
        // positive one means it leaves, which can only lower t1. Once they cross, nothing is left.
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    const double sx = x1;
    const double sy = y1;
    if (t1 < 1.0) {
        x2 = sx + t1 * dx;
        y2 = sy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = sx + t0 * dx;
        y1 = sy + t0 * dy;
    }
    return true;
}

}  // namespace

// 255 gives strength 0, 300 gives white at 45, 0 gives black at 255 and 512 gives white at 257.
// Strengths from 255 up cover the picture completely.
TBrightness BrightnessFor(int p) {
    if (p > 255) return {0xFFFFFFFFu, p - 255};
    return {0xFF000000u, 255 - p};
}

void ApplyBrightness(QImage& surface, TBrightness brightness) {
    if (brightness.M <= 0 || surface.isNull()) return;
    const int o = brightness.Colour & 0xFF;  // black or white: every channel alike
    std::array<std::uint32_t, 256> table{};
    // Worked out once per channel value instead of three times per pixel. Black at strength 128
    // turns 200 into (51200 - 25600 + 128) >> 8 = 100.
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

void PaintGround(QImage& base, QSize size, const QImage* picture, TBrightness brightness) {
    if (base.size() != size || base.format() != QImage::Format_ARGB32) base = QImage(size, QImage::Format_ARGB32);
    if (base.isNull()) return;
    base.fill(0xFFFFFFFFu);
    if (picture == nullptr || picture->isNull()) return;
    const int w = std::min(picture->width(), base.width());
    const int h = std::min(picture->height(), base.height());
    // Rows are copied as they are, so the picture must have the base's layout of four bytes per
    // pixel.
    for (int y = 0; y < h; ++y) std::memcpy(base.scanLine(y), picture->constScanLine(y), std::size_t(w) * 4);
    ApplyBrightness(base, brightness);
}

void CopySurface(QImage& target, const QImage& source) {
    if (target.size() != source.size() || target.format() != source.format()) {
        target = QImage(source.size(), source.format());
    }
    if (target.isNull()) return;
    if (target.bytesPerLine() == source.bytesPerLine()) {
        std::memcpy(target.bits(), source.constBits(), static_cast<std::size_t>(source.sizeInBytes()));
        return;
    }
    const std::size_t rowBytes = std::size_t(source.width()) * 4;
    for (int y = 0; y < source.height(); ++y) std::memcpy(target.scanLine(y), source.constScanLine(y), rowBytes);
}

// bits() detaches an image that shares its pixels, so other copies are not painted on. A null
// image gets width and height 0, and then every pixel counts as outside.
TSegmentPainter::TSegmentPainter(QImage& surface)
    : bits_(surface.isNull() ? nullptr : surface.bits()),
      stride_(surface.bytesPerLine()),
      width_(surface.isNull() ? 0 : surface.width()),
      height_(surface.isNull() ? 0 : surface.height()) {}

inline void TSegmentPainter::Plot(int x, int y, TColor32 colour, int weight) {
    // Line may run a little beyond the surface, so each pixel is tested here before its address is
    // formed.
    if (weight <= 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    BlendPixel(reinterpret_cast<std::uint32_t*>(bits_ + std::ptrdiff_t(y) * stride_) + x, colour, weight);
}

inline void TSegmentPainter::BlendPixel(std::uint32_t* pixel, TColor32 colour, int weight) {
    const int alpha = AlphaOf(colour) * weight / 255;
    if (alpha >= 255) {
        *pixel = colour;
        return;
    }
    // The colour channels blended by coverage; the pixel keeps its own alpha.
    const TColor32 mixed = Blend(WithAlpha(colour, static_cast<std::uint8_t>(alpha)), *pixel);
    *pixel = (mixed & 0x00FFFFFFu) | (*pixel & 0xFF000000u);
}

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
    // Both ends round to the same pixel, so no pixel is due; this also keeps the slope below from
    // dividing by zero.
    if (start == end) return;
    const int dir = end > start ? 1 : -1;
    const double slope = steep ? dx / dy : dy / dx;
    for (long long a = start; a != end; a += dir) {
        // Measured from the unrounded start each time, so no error builds up. From (0, 0) to (4,
        // 2), a = 1 gives b = 0.5 and weight 128: row 0 gets 127 and row 1 gets 128.
        const double b = b1 + (static_cast<double>(a) - a1) * slope;
        const double fl = std::floor(b);
        const int lower = static_cast<int>(fl);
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
    // C is practically 0, so x has no say: the whole row is in or out.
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

// Length must be the distance between the two points and not 0; Segment sees to both.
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
    // The corners are widened across the band only; the extra pixel takes in the cover beyond each
    // end. Limiting the box to the surface keeps the writes below inside the image, as they bypass
    // Plot's test.
    const int top = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4) - 1)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) + 1)));
    const double left = std::max(0.0, std::floor(*std::min_element(xs, xs + 4) - 1));
    const double right = std::min(width_ - 1.0, std::ceil(*std::max_element(xs, xs + 4) + 1));
    for (int y = top; y <= bottom; ++y) {
        const double ry = y - y1;
        double lo = left;
        double hi = right;
        // Across: |n . (p - p1)| < reach; along: -0.5 < u . (p - p1) < length + 0.5.
        Narrow(nx, ny * ry - nx * x1, -reach, reach, lo, hi);
        Narrow(ux, uy * ry - ux * x1, -0.5, length + 0.5, lo, hi);
        const int first = static_cast<int>(std::ceil(lo));
        const int last = static_cast<int>(std::floor(hi));
        if (first > last) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(bits_ + std::ptrdiff_t(y) * stride_);
        // Both distances change by a constant from one pixel to the next.
        double side = nx * (first - x1) + ny * ry;
        double along = ux * (first - x1) + uy * ry;
        for (int x = first; x <= last; ++x, side += nx, along += ux) {
            // With pen width 2 reach is 1.5: a centre on the axis is covered fully, one a pixel
            // away by half. Along the band, a pixel centred on the start has half cover.
            const double coverAcross = std::min(1.0, reach - std::abs(side));
            const double coverAlong = std::min({1.0, along + 0.5, length + 0.5 - along});
            if (coverAcross >= 1.0 && coverAlong >= 1.0 && AlphaOf(colour) == 255) {
                row[x] = colour;
            } else if (coverAcross > 0 && coverAlong > 0) {
                BlendPixel(row + x, colour, static_cast<int>(coverAcross * coverAlong * 255.0 + 0.5));
            }
        }
    }
}

void TSegmentPainter::Segment(int penWidth, TColor32 colour, double x1, double y1, double x2, double y2) {
    if (penWidth <= 1) {
        Line(colour, x1, y1, x2, y2);
        return;
    }
    const double half = penWidth / 2.0;
    // The cut-off end, with its flat edge and border, has to fall outside the picture, so the
    // margin grows with the pen: 4 pixels for width 4.
    const double margin = half + 2.0;
    if (!ClipSegment(x1, y1, x2, y2, -margin, -margin, width_ - 1 + margin, height_ - 1 + margin)) return;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    FillBand(colour, x1, y1, x2, y2, length, half);
    // The border, open at the start.
    const double nx = -dy / length * half;
    const double ny = dx / length * half;
    // Each Line leaves out its end point, which the next one paints as its start. For (0, 0) to
    // (10, 0) at width 4 the path runs (0, 2), (10, 2), (10, -2), (0, -2).
    Line(colour, x1 + nx, y1 + ny, x2 + nx, y2 + ny);
    Line(colour, x2 + nx, y2 + ny, x2 - nx, y2 - ny);
    Line(colour, x2 - nx, y2 - ny, x1 - nx, y1 - ny);
}

void DrawTracks(QImage& surface, const TTrackScene& scene) {
    if (scene.Tracks == nullptr || surface.isNull()) return;
    TSegmentPainter painter(surface);
    const int h = surface.height();
    // A step of 0 would keep the loop below from ending.
    const int step = std::max(1, scene.Step);
    for (int t = 0; t < scene.Tracks->Count(); ++t) {
        const TGPSPosList* track = scene.Tracks->Get(t);
        if (track == nullptr) continue;
        bool havePrevious = false;
        TPointD previous;
        const int last = track->Count() - 1;
        for (int j = 0; j <= last; j += step) {
            const TGPSPos* pos = track->Get(j);
            // The map never draws invalid positions, whatever the options say.
            if (!pos->IsValid()) continue;
            const TPointD p = GeoToPixel(scene.Calibration, h, pos->Lon, pos->Lat);
            const TColor32 colour = scene.Colours != nullptr ? scene.Colours->TrackColour(*track, j) : 0xFF000000u;
            if (havePrevious) painter.Segment(scene.PenWidth, colour, previous.X, previous.Y, p.X, p.Y);
            previous = p;
            havePrevious = true;
        }
    }
}

// Line omits its end, so around (50, 50) the arms cover 45 to 54.
void DrawAnchorCross(QImage& surface, double x, double y) {
    TSegmentPainter painter(surface);
    painter.Line(0xFF000000u, x - 5, y, x + 5, y);
    painter.Line(0xFF000000u, x, y - 5, x, y + 5);
}

}  // namespace velomar
