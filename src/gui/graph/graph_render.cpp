/*
 * Draws the profile graph as three images of equal size and puts them together: the curves on
 * white, then the axes and the cursor on transparent layers. Keeping them apart lets a cursor
 * movement go without drawing the curves again, since ComposeArea only needs the finished base and
 * the cursor layer. While drawing, DrawCurves also records each position's column in the links, by
 * which the cursor finds positions. Sizes and areas are given in picture coordinates; DeviceRect
 * turns them into device pixels for the functions that work on pixels directly.
 */
#include "graph/graph_render.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graph/plot_columns.h"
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
    // drawText takes the baseline and not the top edge, so the ascent is added.
    painter.drawText(x, y + fm.ascent(), text);
}

// SetPictureSize keeps an image that already fits, together with its old content, so the fill is
// what clears the layer. Without memory the layer is null, which the callers have to test.
void NewLayer(QImage& layer, QSize size, double ratio) {
    SetPictureSize(layer, size, ratio);
    layer.fill(Qt::transparent);
}

// Blends the pixels of Layer inside Area onto Target, whose pixel (0, 0) lies at
// Origin in picture coordinates: each pixel's alpha weighted by MasterAlpha
// (0..255), through Blend on the colour channels; Target stays opaque.
void BlendInto(QImage& target, QPoint origin, const QImage& layer, int masterAlpha, QRect area) {
    // The area is cut to the layer and to the target as it lies at Origin, so the loops can
    // address the pixels without further tests. All coordinates here are device pixels.
    area &= layer.rect();
    area &= QRect(origin, target.size());
    if (area.isEmpty() || masterAlpha <= 0) return;
    if (masterAlpha > 255) masterAlpha = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const TColor32*>(layer.constScanLine(y));
        // The row pointer is moved back by the origin, so that one x serves both images. With an
        // origin at x = 100, to[100] is the target's first pixel.
        auto* to = reinterpret_cast<TColor32*>(target.scanLine(y - origin.y())) - origin.x();
        for (int x = area.left(); x <= area.right(); ++x) {
            const TColor32 f = from[x];
            const int a = AlphaOf(f);
            if (a == 0) continue;
            // The product is rounded to the nearest whole weight: alpha 200 with a master alpha of
            // 128 gives 25727 / 255, so 100.
            const int weight = masterAlpha == 255 ? a : (a * masterAlpha + 127) / 255;
            if (weight == 255) {
                // A weight of 255 comes about only if the pixel and the master alpha are both
                // full, so the pixel is already opaque and can be copied.
                to[x] = f;
            } else if (weight > 0) {
                to[x] = Blend(WithAlpha(f, static_cast<std::uint8_t>(weight)), to[x]) | 0xFF000000u;
            }
        }
    }
}

// The links DrawCurves makes while it draws, without drawing.
void LinkPoints(const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings,
                TMesspunktLinkList& links) {
    for (int t = 0; t < tracks.Count(); ++t) {
        const TGPSPosList* track = tracks.Get(t);
        // The list is emptied for each track, so in the end it holds the points of the last one,
        // just as after DrawCurves. The two loops must stay alike in this.
        links.Clear();
        if (track == nullptr) continue;
        const int count = track->Count();
        links.Reserve(count);
        for (int j = 0; j < count; ++j) links.Add(j, CurveX(s, track->Value(s.XKind, j, settings)));
    }
}

}  // namespace

QFont GraphFont() {
    QFont font = UiFontPixels(11);
    // Without smoothing, a text pixel is either fully set or not at all, so the layers carry no
    // half-transparent letter edges.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFontMetrics GraphFontMetrics() {
    // The layers' texts are measured on a picture, at the pictures' 96 dpi.
    static const QImage probe(1, 1, QImage::Format_ARGB32);
    return QFontMetrics(GraphFont(), &probe);
}

// Replaces the picture only if its size, format or ratio differs. A new image has undefined
// content and a kept one its old content, so the caller has to fill it in both cases.
void SetPictureSize(QImage& picture, QSize size, double ratio) {
    // Written as a negation so that NaN is caught as well as zero and negative ratios.
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1;
    // The device size is rounded to whole pixels: 801 by 300 at ratio 1.5 gives 1202 by 450.
    const QSize device = ratio == 1 ? size
                                    : QSize(static_cast<int>(std::lround(size.width() * ratio)),
                                            static_cast<int>(std::lround(size.height() * ratio)));
    if (picture.size() != device || picture.format() != QImage::Format_ARGB32 ||
        picture.devicePixelRatio() != ratio) {
        picture = QImage(device, QImage::Format_ARGB32);
        picture.setDevicePixelRatio(ratio);
    }
}

// Undoes the rounding of SetPictureSize: 1202 device pixels at ratio 1.5 are 801.33 and give 801
// again.
QSize GraphSize(const QImage& picture) {
    const double ratio = picture.devicePixelRatio();
    if (ratio == 1) return picture.size();
    return {static_cast<int>(std::lround(picture.width() / ratio)),
            static_cast<int>(std::lround(picture.height() / ratio))};
}

// Finds the usual time step of each track, from which DrawCurves derives its limit for a gap. The
// result is empty unless the x axis is the time.
std::vector<double> TimeSteps(const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings) {
    std::vector<double> steps;
    if (s.XKind != vk::DateTime) return steps;
    std::vector<double> times;
    for (int t = 0; t < tracks.Count(); ++t) {
        const TGPSPosList* track = tracks.Get(t);
        const int count = track != nullptr ? track->Count() : 0;
        times.resize(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) times[static_cast<std::size_t>(j)] = track->Value(s.XKind, j, settings);
        // A missing track gets an entry too, so that the index of a step remains the index of its
        // track.
        steps.push_back(MedianStep(times));
    }
    return steps;
}

// Draws all tracks into main and fills links on the way. Each track is one pass over its
// positions: the pen moves from point to point, a wide gap in time lifts it, and each segment
// takes the colour of the position it leads to.
void DrawCurves(QImage& main, const TGraphScale& s, const TVelomarList& tracks, const TTrackSettings& settings,
                TTrackColour& colour, TMesspunktLinkList& links, std::span<const double> timeSteps) {
    if (main.format() != QImage::Format_ARGB32) main = main.convertToFormat(QImage::Format_ARGB32);
    main.fill(kWhite);
    if (main.isNull()) {
        // Nothing to draw into, but the points still have their columns: the
        // cursor finds its position also in a graph without height.
        LinkPoints(s, tracks, settings, links);
        return;
    }

    // Pixel centres lie on whole coordinates, so a line along column X covers that column.
    const QSize size = GraphSize(main);
    // The clip area reaches two pixels beyond the outermost pixel centres, so that cut line ends
    // stay out of sight. In a picture 800 wide the centres run from 0 to 799 and the right limit
    // is 801.
    const double left = -2.0;
    const double top = -2.0;
    const double right = size.width() + 1.0;
    const double bottom = size.height() + 1.0;

    // "Satelliten je System": the systems' bands under the curve of their sum.
    std::vector<TGnssSystem> bandSystems;
    // Only the first track gets bands. They are drawn before the curves and so lie beneath them.
    if (s.YKind == vk::SatsPerSystem && tracks.Get(0) != nullptr) {
        bandSystems = DrawSystemBands(main, s, *tracks.Get(0), settings);
    }

    std::vector<double> steps;  // found here when not given
    if (s.XKind == vk::DateTime && timeSteps.size() < static_cast<std::size_t>(tracks.Count())) {
        steps = TimeSteps(s, tracks, settings);
        // The span only points into the local vector, which is therefore declared outside this
        // block and lives until the drawing is done.
        timeSteps = steps;
    }
    {
        // The enclosing block ends this painter before main is handed on to DrawSystemLegend,
        // since an image can have only one active painter at a time.
        QPainter painter(&main);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(0.5, 0.5);
        bool penSet = false;
        TColor32 penColour = 0;
        const auto usePen = [&](TColor32 c) {
            // The flag is needed because the first colour could equal the initial 0, and the pen
            // would then never be set.
            if (!penSet || c != penColour) {
                painter.setPen(QColor::fromRgba(c));
                penColour = c;
                penSet = true;
            }
        };
        // A point with a gap on both sides: the pixel it lies on (drawPoint
        // draws nothing with antialiasing on).
        const auto dot = [&](double x, double y, TColor32 c) {
            if (x < left || x > right || y < top || y > bottom) return;
            painter.fillRect(QRectF(x - 0.5, y - 0.5, 1, 1), QColor::fromRgba(c));
        };
        for (int t = 0; t < tracks.Count(); ++t) {
            const TGPSPosList* track = tracks.Get(t);
            links.Clear();
            if (track == nullptr) continue;
            const int count = track->Count();
            links.Reserve(count);
            // The limit is in columns, as it is compared with distances between points in the
            // picture. On the other axes it is infinite, so the curve never breaks there.
            const double gap = s.XKind == vk::DateTime
                                   ? ColumnGapLimitOfStep(timeSteps[static_cast<std::size_t>(t)], s.XScale)
                                   : std::numeric_limits<double>::infinity();
            // The pen starts in the lower left corner of the plot. As the gap test leaves out
            // position 0, the first position is always joined to that corner.
            double penX = s.PlotLeft;
            double penY = s.PlotBottom;
            bool joined = true;  // the piece the pen is in has a segment (the first begins at the corner)
            TColor32 lastColour = 0;
            for (int j = 0; j < count; ++j) {
                const double v = track->Value(s.YKind, j, settings);
                const double u = track->Value(s.XKind, j, settings);
                const float px = CurveX(s, u);
                const float py = CurveY(s, v);
                // Each position is linked, even if it lies outside the picture or draws no
                // segment, so that the index can still be found from the column.
                links.Add(j, px);
                const TColor32 c = colour.TrackColour(*track, j);
                // A point gets a dot when the pen leaves it without having drawn to it. With
                // columns 10, 11, 50 and 90 and a limit of 5, the step to 50 draws no dot, since
                // 11 has its segment; the step to 90 marks 50, and the test after the loop marks
                // 90.
                if (j > 0 && std::fabs(px - penX) > gap) {
                    if (!joined) dot(penX, penY, lastColour);
                    joined = false;
                } else {
                    joined = true;
                    double ax = penX, ay = penY, bx = px, by = py;
                    // ClipSegment changes the ends it is given, so it works on copies; the pen
                    // must keep the true point, or the next segment would start with a wrong
                    // slope. A segment without length is skipped.
                    if (ClipSegment(ax, ay, bx, by, left, top, right, bottom) && (ax != bx || ay != by)) {
                        usePen(c);
                        painter.drawLine(QLineF(ax, ay, bx, by));
                    }
                }
                penX = px;
                penY = py;
                lastColour = c;
            }
            if (!joined) dot(penX, penY, lastColour);
        }
    }
    // The legend comes last, so that no curve covers it.
    DrawSystemLegend(main, s, bandSystems);
}

// Measures each text in the font that DrawAxisLayer uses and has the rectangles placed
// accordingly. The texts are returned along with them, so that what is drawn is what was measured.
TAxisLabels LayoutAxisLabels(const TGraphScale& s, QSize size, const TFormatSettings& fs, const TTimeAxisView& time,
                             std::span<const TLabelRect> obstacles) {
    TAxisLabels labels;
    labels.Texts = AxisTexts(s, fs, time);
    const QFontMetrics fm = GraphFontMetrics();
    const auto width = [&fm](const std::string& cp1252) { return fm.horizontalAdvance(UiText(cp1252)); };
    std::array<int, kAxisLabelCount> widths{};
    widths[static_cast<std::size_t>(TAxisLabel::YTop)] = width(labels.Texts.YTop);
    widths[static_cast<std::size_t>(TAxisLabel::YBottom)] = width(labels.Texts.YBottom);
    widths[static_cast<std::size_t>(TAxisLabel::YUnit)] = width(labels.Texts.YUnit);
    widths[static_cast<std::size_t>(TAxisLabel::XLeft)] = width(labels.Texts.XLeft);
    widths[static_cast<std::size_t>(TAxisLabel::XRight)] = width(labels.Texts.XRight);
    labels.Rects = PlaceAxisLabels(s, size.width(), size.height(), widths, fm.height(), obstacles);
    return labels;
}

void DrawAxisLayer(QImage& layer, QSize size, double ratio, const TGraphScale& s, const TAxisLabels& labels) {
    NewLayer(layer, size, ratio);
    if (layer.isNull()) return;
    const QFont font = GraphFont();
    const QFontMetrics fm = GraphFontMetrics();
    const int h = fm.height();

    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    const QColor black = QColor::fromRgba(kBlack);
    painter.setPen(black);
    // The lines as blocks of whole pixels, so that they stay on their pixels at any ratio.
    const auto line = [&](QPoint from, QPoint to) { painter.fillRect(QRect(from, to).normalized(), black); };

    // y axis, and x axis from under the y texts to the right end.
    line({s.PlotLeft - 1, 0}, {s.PlotLeft - 1, s.PlotBottom + 1 + h / 2});
    // Both axes lie one pixel outside the plot and run half a text height past their crossing.
    // With PlotLeft 40 and a text height of 14, the x axis starts at 32.
    line({s.PlotLeft - 1 - h / 2, s.PlotBottom + 1}, {s.PlotRight, s.PlotBottom + 1});

    // Their end values and the y unit, where they have room.
    const std::array<const std::string*, kAxisLabelCount> texts = {
        &labels.Texts.YTop, &labels.Texts.YBottom, &labels.Texts.XRight, &labels.Texts.XLeft, &labels.Texts.YUnit};
    // One index serves the texts and the rectangles, so the list above must keep the order in
    // which PlaceAxisLabels returns its results.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TLabelRect& r = labels.Rects[i];
        if (r.Shown) DrawTextAt(painter, fm, r.Left, r.Top, UiText(*texts[i]));
    }
}

// Gives the places of the two cursor texts without drawing them. It has to use the same texts and
// font as DrawCursorLayer, or the rectangles would not cover what is drawn there.
std::array<TLabelRect, 2> CursorTextBoxes(const TGraphScale& s, double x, double y, const TFormatSettings& fs,
                                          const TTimeAxisView& time) {
    const QFontMetrics fm = GraphFontMetrics();
    return CursorTextRects(s, x, y, fm.horizontalAdvance(UiText(CursorYText(s, y, fs))),
                           fm.horizontalAdvance(UiText(CursorXText(s, x, fs, time))), fm.height());
}

// Empties the layer before drawing, so anything else meant for it must be added afterwards. The
// cross comes first and the texts after it, so that the white box covers the line under the x
// value.
void DrawCursorLayer(QImage& layer, QSize size, double ratio, const TGraphScale& s, double x, double y,
                     const TFormatSettings& fs, const TTimeAxisView& time) {
    NewLayer(layer, size, ratio);
    if (layer.isNull()) return;
    const QFont font = GraphFont();
    const QFontMetrics fm = GraphFontMetrics();

    QPainter painter(&layer);
    painter.setFont(font);

    // The cross over the whole picture.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor::fromRgba(kCursorBlue));
    painter.translate(0.5, 0.5);
    painter.drawLine(QLineF(x, 0, x, size.height() - 1));
    painter.drawLine(QLineF(0, y, size.width() - 1, y));
    // Drops the shift by half a pixel, which only the lines need; the box and the texts lie on
    // whole coordinates.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(kBlack));

    // The y value above the horizontal line, right of the vertical one.
    const QString yText = UiText(CursorYText(s, y, fs));
    const TTextPlace yPlace = CursorYTextPlace(s, x, y, fm.horizontalAdvance(yText), fm.height());
    DrawTextAt(painter, fm, yPlace.Left, yPlace.Top, yText);

    // The x value under the x axis, left of the vertical line, on white.
    const QString xText = UiText(CursorXText(s, x, fs, time));
    const TXTextBox box = CursorXTextBox(s, x, fm.horizontalAdvance(xText), fm.height());
    // The right and bottom edges are exclusive: a box from 10 to 50 is 40 wide and covers columns
    // 10 to 49. An empty box is not filled, but the text is still drawn.
    if (box.BoxRight > box.BoxLeft && box.BoxBottom > box.BoxTop) {
        painter.fillRect(QRect(box.BoxLeft, box.BoxTop, box.BoxRight - box.BoxLeft, box.BoxBottom - box.BoxTop),
                         QColor::fromRgba(kWhite));
    }
    DrawTextAt(painter, fm, box.TextLeft, box.TextTop, xText);
}

QImage ComposeBase(const QImage& main, const QImage& axisLayer) {
    // The copy may share its pixels with main at first; writing to it separates the two, so main
    // stays without the axes and can serve RecomposeBase later.
    QImage base = main.convertToFormat(QImage::Format_ARGB32);
    BlendInto(base, QPoint(0, 0), axisLayer, 255, base.rect());
    return base;
}

// Rounds outwards, so that device pixels only partly inside the area are included. Columns 3 to 5
// at ratio 1.5 reach from 4.5 to 9 and give the device columns 4 to 8.
QRect DeviceRect(const QImage& picture, const QRect& area) {
    const double ratio = picture.devicePixelRatio();
    if (ratio == 1) return area & picture.rect();
    const int left = static_cast<int>(std::floor(area.left() * ratio));
    const int top = static_cast<int>(std::floor(area.top() * ratio));
    const int right = static_cast<int>(std::ceil((area.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * ratio));
    return QRect(left, top, right - left, bottom - top) & picture.rect();
}

// Renews a part of the base after the axis layer has changed there. The rows are copied byte by
// byte, so a base of another size or format is left as it is.
void RecomposeBase(QImage& base, const QImage& main, const QImage& axisLayer, const QRect& area) {
    if (base.size() != main.size() || base.format() != QImage::Format_ARGB32 ||
        main.format() != QImage::Format_ARGB32)
        return;
    const QRect device = DeviceRect(base, area);
    if (device.isEmpty()) return;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        // The curves are copied back first, at four bytes per pixel; this removes the old axis
        // pixels, which would otherwise show beneath the new ones.
        std::memcpy(base.scanLine(y) + device.left() * 4, main.constScanLine(y) + device.left() * 4,
                    static_cast<std::size_t>(device.width()) * 4);
    }
    BlendInto(base, QPoint(0, 0), axisLayer, 255, device);
}

// Cuts the area out of the base and blends the cursor into that copy only. The base stays free of
// the cursor and can be used again for its next position.
QImage ComposeArea(const QImage& base, const QImage& cursorLayer, const QRect& area) {
    const QRect device = DeviceRect(base, area);
    QImage out = base.copy(device);
    if (out.isNull()) return out;
    if (out.format() != QImage::Format_ARGB32) out = out.convertToFormat(QImage::Format_ARGB32);
    // The cut-out begins at the area's corner, so this corner is passed as the origin to line it
    // up with the layer.
    BlendInto(out, device.topLeft(), cursorLayer, kCursorMasterAlpha, device);
    return out;
}

QImage ComposePicture(const QImage& main, const QImage& axisLayer, const QImage& cursorLayer) {
    QImage picture(main.size(), QImage::Format_ARGB32);
    // With the same ratio on both images, drawImage copies pixel for pixel; without it, a main
    // picture of ratio 2 would be drawn at half its size.
    picture.setDevicePixelRatio(main.devicePixelRatio());
    picture.fill(kWhite);
    {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, main);
    }
    // The axes go in at full strength and the cursor after them with kCursorMasterAlpha, the same
    // order and weights as in ComposeBase and ComposeArea, so the saved picture matches the
    // screen.
    BlendInto(picture, QPoint(0, 0), axisLayer, 255, picture.rect());
    BlendInto(picture, QPoint(0, 0), cursorLayer, kCursorMasterAlpha, picture.rect());
    return picture;
}

}  // namespace velomar
