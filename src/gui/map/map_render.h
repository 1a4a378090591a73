#pragma once
// Painting the map's drawing surface: the white ground with the picture, the
// brightness overlay, the track segments and the anchor cross. The same
// routines paint the screen and the saved picture.
//
// The surface need not exist as a whole: each routine also paints a part of
// it, a picture whose columns and rows show chosen columns and rows of the
// surface (a rectangle, or every so many columns and rows when the view is
// zoomed out). Every pixel of a part comes out exactly as the same pixel of
// the whole surface would: the arithmetic is that of the whole surface, only
// what lies outside the part is not stored.

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/colour32.h"
#include "colour/colour_scale.h"
#include "map/map_brightness.h"
#include "map/map_calibration.h"
#include "map/track_projection.h"
#include "track/gps.h"

namespace velomar {

// Lays the overlay over every pixel of Surface (alpha stays).
void ApplyBrightness(QImage& surface, TBrightness brightness);

// Which pixels of a surface of size Surface a part shows: part column i is
// surface column Columns[i], part row j surface row Rows[j]; both ascending,
// within the surface.
struct TSurfacePart {
    QSize Surface;
    std::vector<int> Columns;
    std::vector<int> Rows;

    // The rectangle Rect of the surface (cut to it).
    static TSurfacePart Rectangle(QSize surface, QRect rect);
    // The whole surface.
    static TSurfacePart Whole(QSize surface) { return Rectangle(surface, QRect(QPoint(0, 0), surface)); }
    QSize Size() const { return {static_cast<int>(Columns.size()), static_cast<int>(Rows.size())}; }
};

// A Format_ARGB32 picture of Part's size, or a null picture when the memory
// cannot be had.
QImage NewPartPicture(const TSurfacePart& part);

// Fills Base (resized to Size) with white, copies Picture to its top-left
// corner and lays the overlay over the whole of it. Without a picture the
// ground stays plain white.
void PaintGround(QImage& base, QSize size, const QImage* picture, TBrightness brightness);
// The same for a part of the surface; Target has the part's size.
void PaintGround(QImage& target, const TSurfacePart& part, const QImage* picture, TBrightness brightness);

// Draws segments onto a Format_ARGB32 surface whose pixels are all opaque.
// Coordinates are fractional surface pixels, pixel (x, y) centred on the
// whole numbers x, y; everything is clipped to the surface.
class TSegmentPainter {
public:
    // On the whole surface.
    explicit TSegmentPainter(QImage& surface);
    // On a part of a surface; Target has the part's size, and Part must
    // outlive the painter.
    TSegmentPainter(QImage& target, const TSurfacePart& part);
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
    // The stored pixel of surface pixel (X, Y), or null when the part leaves it out.
    std::uint32_t* Pixel(int x, int y) const;

    std::uint8_t* bits_;
    qsizetype stride_;
    int width_;   // of the whole surface
    int height_;
    // Part column of each surface column and part row of each surface row; -1 when left out.
    std::vector<int> columnOf_;
    std::vector<int> rowOf_;
    // The first and last surface column and row the part holds.
    int firstColumn_ = 0, lastColumn_ = -1, firstRow_ = 0, lastRow_ = -1;
};

// Draws every track as a chain of segments, each in the colour of its end
// position; invalid positions are left out and bridged by one segment.
void DrawTracks(QImage& surface, const TTrackScene& scene);
void DrawTracks(TSegmentPainter& painter, const TTrackDrawing& drawing);

// The double-click mark: a black cross of two lines, 5 pixels to each side of (X, Y).
void DrawAnchorCross(QImage& surface, double x, double y);
void DrawAnchorCross(TSegmentPainter& painter, double x, double y);

}  // namespace velomar
