/*
 * Draws the map window's small pictures with QPainter, on a grid 25 units wide. PaintMap and
 * PaintTrack are the shared motifs: SliderPicture picks one and varies its zoom, its pen width or
 * the veil over it, while CalibrationPicture lays a curve and a cross over a paled map. HandMarker
 * uses neither; it follows the screen's pixel ratio and has a transparent ground. Each call builds
 * a new image.
 */
#include "map/map_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace velomar {

namespace {

const QColor kHandYellow(255, 214, 40);
const QColor kOutline(60, 40, 0);

// A little map: land, a river and two roads, at the given magnification.
void PaintMap(QPainter& p, double zoom) {
    // Filled before the scaling, so that the land covers the whole square even at a zoom below 1.
    p.fillRect(QRectF(0, 0, 25, 25), QColor(236, 230, 200));
    p.save();
    // Scales about the centre: at zoom 0.6 the span 0 to 25 shrinks to 5 to 20, at 2.5 it runs
    // from -18.75 to 43.75 and the image cuts it off. Pen widths scale along.
    p.translate(12.5, 12.5);
    p.scale(zoom, zoom);
    p.translate(-12.5, -12.5);
    p.setPen(QPen(QColor(70, 130, 220), 2.0));
    p.drawLine(QPointF(0, 18), QPointF(25, 8));
    p.setPen(QPen(QColor(200, 60, 50), 1.4));
    p.drawLine(QPointF(6, 0), QPointF(10, 25));
    p.setPen(QPen(QColor(120, 120, 120), 1.0));
    p.drawLine(QPointF(0, 4), QPointF(25, 14));
    p.setBrush(QColor(90, 170, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(18, 19), 3.5, 2.5);
    // Gives back the caller's pen and brush too; CalibrationPicture needs the empty brush, or its
    // curve would be filled.
    p.restore();
}

void PaintTrack(QPainter& p, double width) {
    p.fillRect(QRectF(0, 0, 25, 25), Qt::white);
    QLinearGradient gradient(QPointF(2, 20), QPointF(23, 5));
    gradient.setColorAt(0.0, QColor(0, 0, 255));
    gradient.setColorAt(0.5, QColor(0, 200, 0));
    gradient.setColorAt(1.0, QColor(255, 0, 0));
    QPainterPath path(QPointF(2, 21));
    path.cubicTo(QPointF(8, 8), QPointF(15, 24), QPointF(23, 4));
    p.setPen(QPen(QBrush(gradient), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace

QImage HandMarker(double ratio) {
    // Put this way round so that NaN falls back to 1 as well as zero and negative ratios.
    if (!(ratio > 0)) ratio = 1.0;
    QImage image(static_cast<int>(std::lround(25 * ratio)), static_cast<int>(std::lround(27 * ratio)),
                 QImage::Format_ARGB32);
    // Set before the painter starts, so that the drawing below stays in 25 x 27 units. At ratio
    // 1.5 the image has 38 x 41 device pixels, as 37.5 and 40.5 round up.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline one device pixel wide.
    p.setPen(QPen(kOutline, 1.0 / ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kHandYellow);

    // The hand lies diagonally: wrist at the bottom right, index finger up to the left.
    QPainterPath palm;
    palm.moveTo(8.5, 12.5);
    palm.cubicTo(11, 9, 16, 9, 19, 11);
    palm.cubicTo(23, 14, 24.5, 19, 23.5, 24);
    palm.lineTo(16, 26.5);
    palm.cubicTo(12, 24, 9, 19, 8.5, 12.5);
    p.drawPath(palm);
    // Three bent fingers folded over the palm.
    for (int i = 0; i < 3; ++i) {
        const double x = 12.0 + i * 3.0;
        p.drawEllipse(QRectF(x, 12.0 + i * 1.5, 4.0, 4.5));
    }
    // The thumb.
    p.drawEllipse(QRectF(6.5, 15.5, 5.5, 4.0));
    // The stretched index finger, from the palm to the corner.
    QPolygonF finger;
    finger << QPointF(0.5, 0.5) << QPointF(4.0, 1.2) << QPointF(13.0, 10.5) << QPointF(10.0, 13.5)
           << QPointF(1.2, 4.0);
    p.drawPolygon(finger);
    p.end();
    // The fingertip itself, so that the top-left pixel is never transparent.
    const int tip = std::max(1, static_cast<int>(std::lround(ratio)));
    for (int y = 0; y < tip; ++y) {
        for (int x = 0; x < tip; ++x) image.setPixel(x, y, kOutline.rgba());
    }
    return image;
}

QImage SliderPicture(TSliderPicture which) {
    QImage image(25, 25, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (which) {
    case TSliderPicture::Darker:
    case TSliderPicture::Lighter: {
        const bool dark = which == TSliderPicture::Darker;
        PaintMap(p, 1.0);
        // The veil leaves part of the map's colour: a channel of 236 becomes about 97 under the
        // black one and about 249 under the white one.
        p.fillRect(QRectF(0, 0, 25, 25), dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 170));
        // A sun, dimmed or bright.
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? QColor(120, 100, 20) : QColor(255, 200, 0));
        p.drawEllipse(QPointF(12.5, 12.5), 5, 5);
        break;
    }
    case TSliderPicture::ThinPen:
        PaintTrack(p, 1.2);
        break;
    case TSliderPicture::ThickPen:
        PaintTrack(p, 5.0);
        break;
    case TSliderPicture::CloseUp:
        PaintMap(p, 2.5);
        break;
    case TSliderPicture::Overview:
        PaintMap(p, 0.6);
        break;
    }
    // Without antialiasing the frame falls on whole pixels: a 24 x 24 rectangle with a one-pixel
    // pen touches columns and rows 0 to 24.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 24, 24);
    return image;
}

QImage CalibrationPicture() {
    QImage image(25, 25, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintMap(p, 1.0);
    p.fillRect(QRectF(0, 0, 25, 25), QColor(255, 255, 255, 110));
    // The track, moved over the map: a coloured curve and the anchor's cross.
    QPainterPath path(QPointF(3, 20));
    path.cubicTo(QPointF(8, 6), QPointF(15, 22), QPointF(22, 5));
    p.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(12, 7, 12, 17);
    p.drawLine(7, 12, 17, 12);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 24, 24);
    return image;
}

}  // namespace velomar
