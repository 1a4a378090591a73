#include "app/logo_picture.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velomar {

namespace {

// The colour of a track at T (0..1) along the program's scale: red, yellow, green.
QColor BandColour(double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.5) return QColor::fromRgbF(0.90f, static_cast<float>(0.12 + 1.64 * t), 0.10f);
    const double u = (t - 0.5) * 2;
    return QColor::fromRgbF(static_cast<float>(0.90 - 0.78 * u), static_cast<float>(0.94 - 0.16 * u),
                            static_cast<float>(0.10 + 0.12 * u));
}

// The track: it climbs from the lower left to the upper right and turns one
// loop on its way (a stretched cycloid, tilted). Points are fractions of the
// picture's side, fitted into the middle of the tile.
std::vector<QPointF> TrackPoints(int count) {
    const double tilt = -24 * M_PI / 180;
    std::vector<QPointF> pts;
    for (int i = 0; i < count; ++i) {
        const double theta = (2.0 * i / (count - 1) - 1) * 1.2 * M_PI;
        const double x = 0.34 * theta - std::sin(theta);
        const double y = -std::cos(theta);
        pts.emplace_back(x * std::cos(tilt) - y * std::sin(tilt), x * std::sin(tilt) + y * std::cos(tilt));
    }
    double left = pts[0].x(), right = left, top = pts[0].y(), bottom = top;
    for (const QPointF& p : pts) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const double span = 0.64;
    const double scale = span / std::max(right - left, bottom - top);
    const QPointF middle((left + right) / 2, (top + bottom) / 2);
    for (QPointF& p : pts) p = (p - middle) * scale + QPointF(0.5, 0.5);
    return pts;
}

}  // namespace

QImage LogoPicture(int size) {
    size = std::max(size, 1);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(0);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;

    // The tile: a dark blue rounded square, a little lighter at the top.
    const double inset = s * 0.03;
    const QRectF tile(inset, inset, s - 2 * inset, s - 2 * inset);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, s * 0.2, s * 0.2);
    QLinearGradient sky(0, 0, 0, s);
    sky.setColorAt(0.0, QColor(36, 70, 138));
    sky.setColorAt(1.0, QColor(12, 28, 72));
    p.fillPath(tilePath, sky);

    p.save();
    p.setClipPath(tilePath);

    // A faint map grid, where there is room for it.
    if (size >= 32) {
        QPen grid(QColor(255, 255, 255, 34));
        grid.setWidthF(std::max(1.0, s / 128));
        p.setPen(grid);
        for (int i = 1; i < 4; ++i) {
            const double at = s * i / 4;
            p.drawLine(QPointF(at, 0), QPointF(at, s));
            p.drawLine(QPointF(0, at), QPointF(s, at));
        }
    }

    // The track, coloured from red at its start to green at its end. Short
    // pieces with round caps join into one smooth band.
    const int pieces = 160;
    std::vector<QPointF> track = TrackPoints(pieces + 1);
    for (QPointF& point : track) point *= s;
    const double width = std::max(1.6, s * 0.085);
    // A dark shadow first, so the band stands out of the tile.
    p.setPen(QPen(QColor(0, 0, 20, 110), width + std::max(1.0, s * 0.03), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPolyline(track.data(), static_cast<int>(track.size()));
    for (int i = 0; i < pieces; ++i) {
        p.setPen(QPen(BandColour((i + 0.5) / pieces), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(track[static_cast<std::size_t>(i)], track[static_cast<std::size_t>(i) + 1]);
    }

    // The current position: a white dot with a dark rim at the end of the track.
    const QPointF here = track.back();
    const double dot = std::max(1.6, s * 0.075);
    p.setPen(QPen(QColor(10, 20, 50), std::max(1.0, s * 0.025)));
    QRadialGradient shine(here - QPointF(dot, dot) * 0.35, dot * 1.4);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(1, QColor(214, 226, 246));
    p.setBrush(shine);
    p.drawEllipse(here, dot, dot);
    p.restore();

    // A thin light rim around the tile.
    if (size >= 24) {
        QPen rim(QColor(255, 255, 255, 60));
        rim.setWidthF(std::max(1.0, s / 96));
        p.setPen(rim);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tilePath);
    }
    p.end();
    return image;
}

}  // namespace velomar
