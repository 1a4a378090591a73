#pragma once
// Painting the map's drawing surface: the white ground with the picture, the
// brightness overlay, the track segments and the anchor cross. The same
// routines paint the screen and the saved picture.

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>

#include "platform/colour32.h"
#include "colour/colour_scale.h"
#include "map/map_calibration.h"
#include "track/gps.h"

namespace velomar {

// The overlay that darkens or lightens the picture: a colour (opaque black or
// white) laid over with strength M, 0 (no effect) .. 257.
struct TBrightness {
    TColor32 Colour = 0xFF000000u;
    int M = 0;
};

// The overlay for brightness slider position P (0..512, 255 neutral).
TBrightness BrightnessFor(int sliderPosition);

// One channel C under an overlay channel O of strength M.
constexpr std::uint8_t OverlayChannel(int c, int o, int m) {
    if (m <= 0) return static_cast<std::uint8_t>(c);
    if (m >= 255) return static_cast<std::uint8_t>(o);
    // The dividend is never negative, so the shift is the floor division.
    return static_cast<std::uint8_t>((256 * c + m * (o - c) + 128) >> 8);
}

// Lays the overlay over every pixel of Surface (alpha stays).
void ApplyBrightness(QImage& surface, TBrightness brightness);

// Fills Base (resized to Size) with white, copies Picture to its top-left
// corner and lays the overlay over the whole of it. Without a picture the
// ground stays plain white.
void PaintGround(QImage& base, QSize size, const QImage* picture, TBrightness brightness);

// Copies Source into Target, reusing Target's memory when the sizes agree.
void CopySurface(QImage& target, const QImage& source);

// Draws segments onto a Format_ARGB32 surface whose pixels are all opaque.
// Coordinates are fractional surface pixels, pixel (x, y) centred on the
// whole numbers x, y; everything is clipped to the surface.
class TSegmentPainter {
public:
    explicit TSegmentPainter(QImage& surface);
    TSegmentPainter(const TSegmentPainter&) = delete;
    TSegmentPainter& operator=(const TSegmentPainter&) = delete;

    // An antialiased line one pixel wide; its end point is not painted, so a
    // chain of lines paints every joint once.
    void Line(TColor32 colour, double x1, double y1, double x2, double y2);

    // Pen width 1: Line. From 2 on: a band PenWidth wide that ends flat at the
    // two end points, filled antialiased, with its border traced by Line all
    // around except the end at (X1, Y1).
    void Segment(int penWidth, TColor32 colour, double x1, double y1, double x2, double y2);

private:
    void Plot(int x, int y, TColor32 colour, int weight);
    static void BlendPixel(std::uint32_t* pixel, TColor32 colour, int weight);
    // The inside of a band from (X1, Y1) to (X2, Y2), Half wide to each side,
    // weighted by how much of each pixel it covers.
    void FillBand(TColor32 colour, double x1, double y1, double x2, double y2, double length, double half);

    std::uint8_t* bits_;
    qsizetype stride_;
    int width_;
    int height_;
};

// What a track drawing needs besides the surface.
struct TTrackScene {
    const TVelomarList* Tracks = nullptr;
    TMapCalibration Calibration;
    int PenWidth = 1;
    int Step = 1;  // 1 for a full drawing, FastStep for a fast one
    TTrackColour* Colours = nullptr;
};

// Draws every track as a chain of segments, each in the colour of its end
// position; invalid positions are left out and bridged by one segment.
void DrawTracks(QImage& surface, const TTrackScene& scene);

// The double-click mark: a black cross of two lines, 5 pixels to each side of (X, Y).
void DrawAnchorCross(QImage& surface, double x, double y);

}  // namespace velomar
