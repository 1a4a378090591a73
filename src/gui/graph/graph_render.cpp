#include "graph/graph_render.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <cmath>

#include "graph/system_bands.h"
#include "platform/colour32.h"
#include "platform/segment_clip.h"
#include "platform/ui_fonts.h"
#include "platform/ui_text.h"

namespace velomar {

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFFu;
constexpr TColor32 kBlack = 0xFF000000u;
constexpr TColor32 kCursorBlue = 0xFF0000FFu;

// Text drawn with its top-left corner at (X, Y), in the painter's pen.
void DrawTextAt(QPainter& painter, const QFontMetrics& fm, int x, int y, const QString& text) {
    painter.drawText(x, y + fm.ascent(), text);
}

void NewLayer(QImage& layer, QSize size) {
    if (layer.size() != size || layer.format() != QImage::Format_ARGB32) {
        layer = QImage(size, QImage::Format_ARGB32);
    }
    layer.fill(Qt::transparent);
}

// Blends the pixels of Layer inside Area onto Target, whose pixel (0, 0) lies at
// Origin in picture coordinates: each pixel's alpha weighted by MasterAlpha
// (0..255), through Blend on the colour channels; Target stays opaque.
void BlendInto(QImage& target, QPoint origin, const QImage& layer, int masterAlpha, QRect area) {
    area &= layer.rect();
    area &= QRect(origin, target.size());
    if (area.isEmpty() || masterAlpha <= 0) return;
    if (masterAlpha > 255) masterAlpha = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(layer.constScanLine(y));
        auto* to = reinterpret_cast<TColor32*>(target.scanLine(y - origin.y())) - origin.x();
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor32 f = from[x];
            const int a = AlphaOf(f);
            if (a == 0) continue;
            const int weight = masterAlpha == 255 ? a : (a * masterAlpha + 127) / 255;
            if (weight == 255) {
                to[x] = f;
            } else if (weight > 0) {
                to[x] = Blend(WithAlpha(f, static_cast<std::uint8_t>(weight)), to[x]) | 0xFF000000u;
            }
        }
    }
}

}  // namespace

QFont GraphFont() {
    QFont font = UiFontPixels(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void DrawCurves(QImage& main, const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings,
                TTrackColour& colour, TMesspunktLinkList& links) {
    if (main.format() != QImage::Format_ARGB32) main = main.convertToFormat(QImage::Format_ARGB32);
    main.fill(kWhite);
    if (main.isNull()) return;

    // Pixel centres lie on whole coordinates, so a line along column X covers that column.
    const double left = -2.0;
    const double top = -2.0;
    const double right = main.width() + 1.0;
    const double bottom = main.height() + 1.0;

    // "Satelliten je System": the systems' bands under the curve of their sum.
    std::vector<TGnssSystem> bandSystems;
    if (s.YKind == vk::SatsPerSystem && tracks.Get(0) != nullptr) {
        bandSystems = DrawSystemBands(main, s, *tracks.Get(0), settings);
    }

    {
        QPainter painter(&main);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(0.5, 0.5);
        for (int t = 0; t < tracks.Count(); ++t) {
            const TGPSPosList* track = tracks.Get(t);
            links.Clear();
            if (track == nullptr) continue;
            const int count = track->Count();
            links.Reserve(count);
            double penX = s.PlotLeft;
            double penY = s.PlotBottom;
            bool penSet = false;
            TColor32 penColour = 0;
            for (int j = 0; j < count; ++j) {
                const double v = track->Value(s.YKind, j, settings);
                const double u = track->Value(s.XKind, j, settings);
                const float px = CurveX(s, u);
                const float py = CurveY(s, v);
                links.Add(j, px);
                const TColor32 c = colour.TrackColour(*track, j);
                double ax = penX, ay = penY, bx = px, by = py;
                if (ClipSegment(ax, ay, bx, by, left, top, right, bottom) && (ax != bx || ay != by)) {
                    if (!penSet || c != penColour) {
                        painter.setPen(QColor::fromRgba(c));
                        penColour = c;
                        penSet = true;
                    }
                    painter.drawLine(QLineF(ax, ay, bx, by));
                }
                penX = px;
                penY = py;
            }
        }
    }
    DrawSystemLegend(main, s, bandSystems);
}

void DrawAxisLayer(QImage& layer, QSize size, const TGraphScale& s, const TFormatSettings& fs) {
    NewLayer(layer, size);
    if (layer.isNull()) return;
    const TAxisTexts texts = AxisTexts(s, fs);
    const QFont font = GraphFont();
    const QFontMetrics fm(font, &layer);
    const int h = fm.height();

    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kBlack));

    // y axis with its top and bottom values and the unit, right-aligned to the axis.
    painter.drawLine(s.PlotLeft - 1, 0, s.PlotLeft - 1, s.PlotBottom + 1 + h / 2);
    const auto rightAligned = [&](const std::string& cp1252, int row) {
        const QString text = UiText(cp1252);
        DrawTextAt(painter, fm, s.PlotLeft - 1 - fm.horizontalAdvance(text), row, text);
    };
    rightAligned(texts.YTop, 0);
    rightAligned(texts.YUnit, h);
    rightAligned(texts.YBottom, s.PlotBottom + 1 - h);

    // x axis with its left and right values.
    painter.drawLine(s.PlotLeft - 1 - h / 2, s.PlotBottom + 1, s.PlotRight, s.PlotBottom + 1);
    DrawTextAt(painter, fm, s.PlotLeft + 1, s.PlotBottom + 1, UiText(texts.XLeft));
    const QString right = UiText(texts.XRight);
    DrawTextAt(painter, fm, s.PlotRight - fm.horizontalAdvance(right) - 2, s.PlotBottom + 1, right);
}

void DrawCursorLayer(QImage& layer, QSize size, const TGraphScale& s, double x, double y,
                     const TFormatSettings& fs) {
    NewLayer(layer, size);
    if (layer.isNull()) return;
    const QFont font = GraphFont();
    const QFontMetrics fm(font, &layer);

    QPainter painter(&layer);
    painter.setFont(font);

    // The cross over the whole picture.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor::fromRgba(kCursorBlue));
    painter.translate(0.5, 0.5);
    painter.drawLine(QLineF(x, 0, x, layer.height() - 1));
    painter.drawLine(QLineF(0, y, layer.width() - 1, y));
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(kBlack));

    // The y value above the horizontal line, right of the vertical one.
    const QString yText = UiText(CursorYText(s, y, fs));
    const TTextPlace yPlace = CursorYTextPlace(s, x, y, fm.horizontalAdvance(yText), fm.height());
    DrawTextAt(painter, fm, yPlace.Left, yPlace.Top, yText);

    // The x value under the x axis, left of the vertical line, on white.
    const QString xText = UiText(CursorXText(s, x, fs));
    const TXTextBox box = CursorXTextBox(s, x, fm.horizontalAdvance(xText), fm.height());
    if (box.BoxRight > box.BoxLeft && box.BoxBottom > box.BoxTop) {
        painter.fillRect(QRect(box.BoxLeft, box.BoxTop, box.BoxRight - box.BoxLeft, box.BoxBottom - box.BoxTop),
                         QColor::fromRgba(kWhite));
    }
    DrawTextAt(painter, fm, box.TextLeft, box.TextTop, xText);
}

QImage ComposeBase(const QImage& main, const QImage& axisLayer) {
    QImage base = main.convertToFormat(QImage::Format_ARGB32);
    BlendInto(base, QPoint(0, 0), axisLayer, 255, base.rect());
    return base;
}

QImage ComposeArea(const QImage& base, const QImage& cursorLayer, const QRect& area) {
    QImage out = base.copy(area);
    if (out.isNull()) return out;
    if (out.format() != QImage::Format_ARGB32) out = out.convertToFormat(QImage::Format_ARGB32);
    BlendInto(out, area.topLeft(), cursorLayer, kCursorMasterAlpha, area);
    return out;
}

QImage ComposePicture(const QImage& main, const QImage& axisLayer, const QImage& cursorLayer) {
    QImage picture(main.size(), QImage::Format_ARGB32);
    picture.fill(kWhite);
    {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, main);
    }
    BlendInto(picture, QPoint(0, 0), axisLayer, 255, picture.rect());
    BlendInto(picture, QPoint(0, 0), cursorLayer, kCursorMasterAlpha, picture.rect());
    return picture;
}

}  // namespace velomar
