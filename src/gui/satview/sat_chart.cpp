/*
 * Draws the sky chart into an image in two steps. DrawChartBase sizes the image, lays the
 * background over white and draws compass letters and circles; DrawSatellites adds the legend and
 * the satellites' discs and labels. The second step takes size, pixel ratio and resolution from
 * the image, so the first must have set them, and both need the same margin. Positions are logical
 * pixels. Compass and legend refer to the whole surface, so they are drawn before the painter is
 * shifted by the margin.
 */
#include "satview/sat_chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui_fonts.h"

namespace velomar {

namespace {

// The surface resolves point sizes at 96 dots per inch (6 points = 8 pixels),
// whatever the screen says: 96 / 0.0254 dots per metre.
constexpr int kSurfaceDotsPerMetre = 3780;

// Coordinates reach the drawing as 16.16 fixed-point numbers.
double Fixed(double v) { return std::round(v * 65536.0) / 65536.0; }

// Whether a point fits the 16.16 range, with room for the disc around it.
bool Drawable(TSkyPoint p) {
    constexpr double kLimit = 32767.0 - 2 * kDiscRadius;
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::fabs(p.X) < kLimit &&
           std::fabs(p.Y) < kLimit;
}

QRectF ToRect(const TSkyBox& box) {
    // Width and height come from the rounded edges, so the right and bottom edges land on their
    // own rounded places.
    const double left = Fixed(box.Left);
    const double top = Fixed(box.Top);
    return QRectF(left, top, Fixed(box.Right) - left, Fixed(box.Bottom) - top);
}

// fromRgba keeps the alpha; QColor's constructor from a QRgb would drop it.
QColor ToColor(TColor32 c) { return QColor::fromRgba(c); }

// Lays Upper with opacity A over Lower; the result is opaque.
TColor32 LayOver(TColor32 upper, int a, TColor32 lower) {
    return WithAlpha(Blend(WithAlpha(upper, static_cast<std::uint8_t>(a)), lower), 255);
}

// Scales Source to the whole of Target by nearest-neighbour sampling and lays
// it over Target with Opacity (times each source pixel's own alpha).
void BlendStretched(QImage& target, const QImage& source, int opacity) {
    if (source.isNull() || target.isNull()) return;
    const QImage src = source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
    const int w = target.width();
    const int h = target.height();
    const long long sw = src.width();
    const long long sh = src.height();
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // The floor of (x + 0.5) * sw / w, in whole numbers. From 244 to 488 pixels, x = 0 and 1
        // take column 0, x = 2 takes column 1 and x = 487 takes column 243, so the index stays
        // below sw.
        columns[static_cast<std::size_t>(x)] = static_cast<int>((2LL * x + 1) * sw / (2LL * w));
    }
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * sh / (2LL * h));
        const auto* in = reinterpret_cast<const TColor32*>(src.constScanLine(sy));
        auto* out = reinterpret_cast<TColor32*>(target.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const TColor32 s = in[columns[static_cast<std::size_t>(x)]];
            // Adding 127 rounds to the nearest: alpha 128 at opacity 128 gives 16511 / 255 = 64. A
            // fully opaque pixel gets Opacity itself.
            const int a = (AlphaOf(s) * opacity + 127) / 255;
            out[x] = LayOver(s, a, out[x]);
        }
    }
}

// The labels' font, resolved for the surface's resolution.
QFont LabelFont(const QImage& surface) { return QFont(UiFontPoints(6, true), &surface); }

void DrawSatellite(QPainter& painter, const QFont& font, const QFontMetrics& metrics,
                   const TSatellit& sat, int w, int h, double hairline) {
    const TSkyPoint centre = SatellitePlace(sat.Elevation, sat.Azimuth, w, h);
    // A nonsense angle in the log puts the satellite far off the chart (or
    // nowhere): there is nothing to draw of it.
    if (!Drawable(centre)) return;
    const QRectF box = ToRect(SatelliteBox(centre));

    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(SignalColour(sat.SNR)));
    painter.drawEllipse(box);

    const QString text = SatelliteLabel(sat);
    // drawText takes the left end of the baseline, so this is not a corner of the text's box.
    const TSkyPoint origin = LabelOrigin(centre, metrics.horizontalAdvance(text), metrics.height());
    painter.setFont(font);
    painter.setPen(ToColor(kSkyBlack));
    painter.drawText(QPointF(Fixed(origin.X), Fixed(origin.Y)), text);

    // Drawn last, so that the ring of a satellite in use lies over its disc and label.
    if (sat.InUse) {
        painter.setPen(QPen(ToColor(kSkyBlack), hairline));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
    }
}

// The compass letters in the band around the chart, their inked glyph centred
// on CompassCentre.
void DrawCompass(QPainter& painter, const QImage& surface, int margin, int w, int h) {
    const QFont font(UiFontPoints(kCompassPoints, true), &surface);
    const QFontMetricsF metrics(font, &surface);
    painter.setFont(font);
    painter.setPen(ToColor(kSkyBlack));
    for (int point = 0; point < 4; ++point) {
        const QString letter(QChar(QLatin1Char(kCompassLetters[point])));
        const QRectF ink = metrics.tightBoundingRect(letter);
        const TSkyPoint centre = CompassCentre(point, margin, w, h);
        // The ink box is measured from the start of the baseline. With ink from 1 to 9 across and
        // -10 to 0 down, its centre is (5, -5), so the text starts 5 left of and 5 below
        // CompassCentre.
        painter.drawText(QPointF(centre.X - ink.center().x(), centre.Y - ink.center().y()), letter);
    }
}

}  // namespace

// Repeats DrawCompass's font and placing without painting; the two must change together, or the
// box no longer matches the letter.
QRectF CompassLetterBox(int point, int margin, int w, int h, const QImage& surface) {
    const QFont font(UiFontPoints(kCompassPoints, true), &surface);
    const QFontMetricsF metrics(font, &surface);
    const QRectF ink = metrics.tightBoundingRect(QString(QChar(QLatin1Char(kCompassLetters[point & 3]))));
    const TSkyPoint centre = CompassCentre(point, margin, w, h);
    return ink.translated(centre.X - ink.center().x(), centre.Y - ink.center().y());
}

QString SatelliteLabel(const TSatellit& sat) {
    const char letter = SystemLetter(sat.System);
    const QString number = QString::number(sat.PRN);
    // A system without a letter shows the bare number: PRN 7 is "7", and with a letter E it would
    // be "E7".
    return letter == '\0' ? number : QChar(QLatin1Char(letter)) + number;
}

void DrawSkyLegend(QPainter& painter, const QImage& surface, const std::vector<TGnssSystem>& systems) {
    if (systems.empty()) return;
    const QFont font(UiFontPoints(6), &surface);
    const QFontMetrics metrics(font, &surface);
    const QSize size = LogicalSize(surface);
    painter.setFont(font);
    painter.setPen(ToColor(kSkyBlack));
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const std::string_view name = SystemName(systems[i]);
        const QString text = QString(QChar(QLatin1Char(SystemLetter(systems[i])))) + QLatin1Char(' ') +
                             QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        const TSkyPoint origin = LegendOrigin(static_cast<int>(i), metrics.horizontalAdvance(text),
                                              metrics.height(), metrics.ascent(), size.width(), size.height());
        painter.drawText(QPointF(Fixed(origin.X), Fixed(origin.Y)), text);
    }
}

void DrawSkyChart(QImage& surface, int w, int h, const QImage& background,
                  const TSatellitList* sats, const TChartFrame& frame) {
    DrawChartBase(surface, w, h, background, frame);
    DrawSatellites(surface, sats, frame.Margin);
}

QSize LogicalSize(const QImage& surface) {
    // Rounding brings back the size asked for: 101 at ratio 1.25 is stored as 126 pixels, which
    // divide to 100.8 and round to 101.
    const QSizeF size = surface.deviceIndependentSize();
    return {qRound(size.width()), qRound(size.height())};
}

// One device pixel in logical units, 0.5 at ratio 2.
double HairlineWidth(const QImage& surface) { return 1.0 / surface.devicePixelRatio(); }

void DrawChartBase(QImage& surface, int w, int h, const QImage& background, const TChartFrame& frame) {
    const double ratio = frame.PixelRatio > 0 ? frame.PixelRatio : 1.0;
    const int dw = static_cast<int>(std::lround(w * ratio));
    const int dh = static_cast<int>(std::lround(h * ratio));
    // With no room to draw, the surface becomes a null image, which DrawSatellites tests for.
    if (w < 1 || h < 1 || dw < 1 || dh < 1) {
        surface = QImage();
        return;
    }
    if (surface.width() != dw || surface.height() != dh ||
        surface.format() != QImage::Format_ARGB32) {
        surface = QImage(dw, dh, QImage::Format_ARGB32);
    }
    // Set on every call, after the image may have been replaced, as a new QImage starts with ratio
    // 1. The fonts take their size from the dots per metre, so those come before any text.
    surface.setDevicePixelRatio(ratio);
    surface.setDotsPerMeterX(kSurfaceDotsPerMetre);
    surface.setDotsPerMeterY(kSurfaceDotsPerMetre);
    surface.fill(ToColor(kSkyWhite));
    BlendStretched(surface, background, kBackgroundOpacity);

    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // At most half the shorter side, so the circles' width and height never fall below zero.
    const int m = std::clamp(frame.Margin, 0, std::min(w, h) / 2);
    if (m > 0) DrawCompass(painter, surface, m, w, h);
    painter.translate(m, m);
    painter.setPen(QPen(ToColor(kSkyBlack), HairlineWidth(surface)));
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 3; ++ring) painter.drawEllipse(ToRect(ChartCircleBox(ring, w - 2 * m, h - 2 * m)));
}

void DrawSatellites(QImage& surface, const TSatellitList* sats, int margin) {
    if (sats == nullptr || surface.isNull()) return;
    const QSize size = LogicalSize(surface);
    // The same clamp as in DrawChartBase, or discs and circles would part.
    const int m = std::clamp(margin, 0, std::min(size.width(), size.height()) / 2);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = LabelFont(surface);
    const QFontMetrics metrics(font, &surface);
    DrawSkyLegend(painter, surface, LegendSystems(sats));
    painter.translate(m, m);
    for (const TSatellit& sat : *sats) {
        DrawSatellite(painter, font, metrics, sat, size.width() - 2 * m, size.height() - 2 * m, HairlineWidth(surface));
    }
}

}  // namespace velomar
