#include "satview/sat_chart.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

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
    const double left = Fixed(box.Left);
    const double top = Fixed(box.Top);
    return QRectF(left, top, Fixed(box.Right) - left, Fixed(box.Bottom) - top);
}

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
        columns[static_cast<std::size_t>(x)] = static_cast<int>((2LL * x + 1) * sw / (2LL * w));
    }
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * sh / (2LL * h));
        const auto* in = reinterpret_cast<const TColor32*>(src.constScanLine(sy));
        auto* out = reinterpret_cast<TColor32*>(target.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const TColor32 s = in[columns[static_cast<std::size_t>(x)]];
            const int a = (AlphaOf(s) * opacity + 127) / 255;
            out[x] = LayOver(s, a, out[x]);
        }
    }
}

// The labels' font, resolved for the surface's resolution.
QFont LabelFont(const QImage& surface) { return QFont(UiFontPoints(6, true), &surface); }

void DrawSatellite(QPainter& painter, const QFont& font, const QFontMetrics& metrics,
                   const TSatellit& sat, int w, int h) {
    const TSkyPoint centre = SatellitePlace(sat.Elevation, sat.Azimuth, w, h);
    // A nonsense angle in the log puts the satellite far off the chart (or
    // nowhere): there is nothing to draw of it.
    if (!Drawable(centre)) return;
    const QRectF box = ToRect(SatelliteBox(centre));

    painter.setPen(Qt::NoPen);
    painter.setBrush(ToColor(SignalColour(sat.SNR)));
    painter.drawEllipse(box);

    const QString text = SatelliteLabel(sat);
    const TSkyPoint origin = LabelOrigin(centre, metrics.horizontalAdvance(text), metrics.height());
    painter.setFont(font);
    painter.setPen(ToColor(kSkyBlack));
    painter.drawText(QPointF(Fixed(origin.X), Fixed(origin.Y)), text);

    if (sat.InUse) {
        painter.setPen(QPen(ToColor(kSkyBlack), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
    }
}

}  // namespace

QString SatelliteLabel(const TSatellit& sat) {
    const char letter = SystemLetter(sat.System);
    const QString number = QString::number(sat.PRN);
    return letter == '\0' ? number : QChar(QLatin1Char(letter)) + number;
}

void DrawSkyLegend(QPainter& painter, const QImage& surface, const std::vector<TGnssSystem>& systems) {
    if (systems.empty()) return;
    const QFont font(UiFontPoints(6), &surface);
    const QFontMetrics metrics(font, &surface);
    painter.setFont(font);
    painter.setPen(ToColor(kSkyBlack));
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const std::string_view name = SystemName(systems[i]);
        const QString text = QString(QChar(QLatin1Char(SystemLetter(systems[i])))) + QLatin1Char(' ') +
                             QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        const TSkyPoint origin = LegendOrigin(static_cast<int>(i), metrics.horizontalAdvance(text),
                                              metrics.height(), metrics.ascent(), surface.width(), surface.height());
        painter.drawText(QPointF(Fixed(origin.X), Fixed(origin.Y)), text);
    }
}

void DrawSkyChart(QImage& surface, int w, int h, const QImage& background,
                  const TSatellitList* sats) {
    DrawChartBase(surface, w, h, background);
    DrawSatellites(surface, sats);
}

void DrawChartBase(QImage& surface, int w, int h, const QImage& background) {
    if (w < 1 || h < 1) {
        surface = QImage();
        return;
    }
    if (surface.width() != w || surface.height() != h ||
        surface.format() != QImage::Format_ARGB32) {
        surface = QImage(w, h, QImage::Format_ARGB32);
    }
    surface.setDotsPerMeterX(kSurfaceDotsPerMetre);
    surface.setDotsPerMeterY(kSurfaceDotsPerMetre);
    surface.fill(ToColor(kSkyWhite));
    BlendStretched(surface, background, kBackgroundOpacity);

    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ToColor(kSkyBlack), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 3; ++ring) painter.drawEllipse(ToRect(ChartCircleBox(ring, w, h)));
}

void DrawSatellites(QImage& surface, const TSatellitList* sats) {
    if (sats == nullptr || surface.isNull()) return;
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = LabelFont(surface);
    const QFontMetrics metrics(font, &surface);
    DrawSkyLegend(painter, surface, LegendSystems(sats));
    for (const TSatellit& sat : *sats) DrawSatellite(painter, font, metrics, sat, surface.width(), surface.height());
}

}  // namespace velomar
