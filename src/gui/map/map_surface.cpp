/*
 * Turns the description of a map surface into pixels, in two steps. RenderPart paints the chosen
 * columns and rows in layers, each over the one before: the ground with its brightness, the
 * tracks, the crosses. Resample makes a zoomed-out display picture from such a part. Its sample
 * indices count columns and rows of the part, not of the surface, so the part must have been
 * painted for the same samples.
 */
#include "map/map_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velomar {

void RenderPart(const TMapScene& scene, const TSurfacePart& part, QImage& target) {
    // A target that already fits keeps its memory. The painter below is set up on the target's
    // pixels, so this must come first.
    if (target.size() != part.Size() || target.format() != QImage::Format_ARGB32) target = NewPartPicture(part);
    if (target.isNull()) return;
    PaintGround(target, part, scene.Picture, scene.Brightness);
    TSegmentPainter painter(target, part);
    DrawTracks(painter, scene.Track);
    for (const TPointD& cross : scene.Crosses) DrawAnchorCross(painter, cross.X, cross.Y);
}

namespace {

// (A * (256 - W) + B * W) per channel, for two pixels; 16 bits per channel.
inline void Mix(std::uint32_t a, std::uint32_t b, int w, std::uint32_t out[3]) {
    // Red, green, blue; alpha is left out. With W = 64, the values 100 and 200 give 100 * 192 +
    // 200 * 64 = 32000, which is 125 * 256.
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        out[c] = ((a >> shift) & 0xFF) * static_cast<std::uint32_t>(256 - w) + ((b >> shift) & 0xFF) * static_cast<std::uint32_t>(w);
    }
}

}  // namespace

void Resample(const QImage& part, const TAxisSamples& xs, const TAxisSamples& ys, bool smooth, QImage& display) {
    const QSize size(static_cast<int>(xs.Lower.size()), static_cast<int>(ys.Lower.size()));
    if (display.size() != size || display.format() != QImage::Format_ARGB32) {
        display = size.isEmpty() ? QImage() : QImage(size, QImage::Format_ARGB32);
    }
    if (display.isNull() || part.isNull()) return;
    for (int j = 0; j < size.height(); ++j) {
        const auto row = static_cast<std::size_t>(j);
        auto* out = reinterpret_cast<std::uint32_t*>(display.scanLine(j));
        const auto* top = reinterpret_cast<const std::uint32_t*>(part.constScanLine(ys.Lower[row]));
        if (!smooth) {
            for (int i = 0; i < size.width(); ++i) out[i] = top[xs.Lower[static_cast<std::size_t>(i)]];
            continue;
        }
        const auto* bottom = reinterpret_cast<const std::uint32_t*>(part.constScanLine(ys.Upper[row]));
        const auto wy = static_cast<std::uint32_t>(ys.Weight[row]);
        for (int i = 0; i < size.width(); ++i) {
            const auto col = static_cast<std::size_t>(i);
            const int l = xs.Lower[col];
            const int u = xs.Upper[col];
            std::uint32_t upper[3];
            std::uint32_t lower[3];
            Mix(top[l], top[u], xs.Weight[col], upper);
            Mix(bottom[l], bottom[u], xs.Weight[col], lower);
            std::uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                // Both blends together scale by 65536, so 32768 rounds to nearest. Upper 25600
                // (100) and lower 51200 (200) at wy = 128 give 150.
                const std::uint32_t v = (upper[c] * (256 - wy) + lower[c] * wy + 32768) >> 16;
                pixel |= std::min<std::uint32_t>(v, 255) << (16 - 8 * c);
            }
            out[i] = pixel;
        }
    }
}

}  // namespace velomar
