/*
 * Paints the cells of a whole log over a finished base chart, and apart from that the rings of one
 * position's satellites. Both drawing steps take the surface's logical size, clamp the margin and
 * shift the painter by it, so places are computed for the inner chart alone. The cells come first,
 * the circles over them and the legend last; sat_view.cpp keeps that picture per size and puts the
 * rings on a copy for each position.
 */
#include "satview/sky_map.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "satview/sat_chart.h"

namespace velomar {

namespace {

constexpr int kArcSteps = 4;  // 5 degrees in steps of 1.25
constexpr double kMarkRadius = 4.0;

QPointF ToPoint(TSkyPoint p) { return {p.X, p.Y}; }

void DrawCircles(QPainter& painter, int w, int h, double hairline) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgba(kSkyBlack), hairline));
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 3; ++ring) {
        const TSkyBox box = ChartCircleBox(ring, w, h);
        painter.drawEllipse(QRectF(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top));
    }
}

}  // namespace

// Ring 2, sector 3 spans elevations 10 to 15 and azimuths 15 to 20: five points along the lower
// elevation (15, 16.25 and so on to 20), then five along the upper one.
QPolygonF SkyCellOutline(int ring, int sector, int w, int h) {
    const double low = ring * kSkyCellDegrees;
    const double high = low + kSkyCellDegrees;
    const double from = sector * kSkyCellDegrees;
    QPolygonF outline;
    outline.reserve(2 * (kArcSteps + 1));
    for (int i = 0; i <= kArcSteps; ++i) {
        outline << ToPoint(SatellitePlace(low, from + kSkyCellDegrees * i / double(kArcSteps), w, h));
    }
    // Runs backwards, so that the outline goes round the cell; forwards, its two sides would
    // cross.
    for (int i = kArcSteps; i >= 0; --i) {
        outline << ToPoint(SatellitePlace(high, from + kSkyCellDegrees * i / double(kArcSteps), w, h));
    }
    return outline;
}

TColor32 SkyCellColour(const TSkyCell& cell) { return SignalColour(cell.MeanSnr()); }

void DrawSkyCells(QImage& surface, const TSkyCells& cells, int margin) {
    if (surface.isNull()) return;
    const QSize size = LogicalSize(surface);
    // At most half the shorter side, so w and h cannot turn negative: a margin of 200 on 300 x 300
    // becomes 150 and leaves a chart of size 0.
    const int m = std::clamp(margin, 0, std::min(size.width(), size.height()) / 2);
    const int w = size.width() - 2 * m;
    const int h = size.height() - 2 * m;
    QPainter painter(&surface);
    painter.translate(m, m);
    // Without antialiasing neighbouring cells meet without seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (int ring = 0; ring < kSkyRings; ++ring) {
        for (int sector = 0; sector < kSkySectors; ++sector) {
            const TSkyCell& cell = cells.At(ring, sector);
            if (!cell.Reached()) continue;
            painter.setBrush(QColor::fromRgba(SkyCellColour(cell)));
            painter.drawPolygon(SkyCellOutline(ring, sector, w, h));
        }
    }
    DrawCircles(painter, w, h, HairlineWidth(surface));

    // The legend is placed from the corners of the surface, not of the inset chart, so the shift
    // by the margin has to go first.
    painter.resetTransform();
    DrawSkyLegend(painter, surface, cells.Systems());
}

void DrawSatelliteMarks(QImage& surface, const TSatellitList* sats, int margin) {
    if (sats == nullptr || surface.isNull()) return;
    const QSize size = LogicalSize(surface);
    const int m = std::clamp(margin, 0, std::min(size.width(), size.height()) / 2);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(m, m);
    painter.setBrush(Qt::NoBrush);
    for (const TSatellit& sat : *sats) {
        const TSkyPoint p = SatellitePlace(sat.Elevation, sat.Azimuth, size.width() - 2 * m, size.height() - 2 * m);
        // A place that is no number or lies far outside is skipped; the finite test is needed of
        // its own, as a comparison with NaN is false and would let it pass.
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || std::fabs(p.X) > 30000 || std::fabs(p.Y) > 30000) continue;
        painter.setPen(QPen(QColor::fromRgba(kSkyBlack), sat.InUse ? 2.0 : HairlineWidth(surface)));
        painter.drawEllipse(QPointF(p.X, p.Y), kMarkRadius, kMarkRadius);
    }
}

}  // namespace velomar
