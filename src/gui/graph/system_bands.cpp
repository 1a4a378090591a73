/*
 * Paints stacked bands of satellite counts straight into the pixels of the graph's picture, then a
 * legend over them. The bands work in device pixels: each column right of the plot's left edge
 * gets at most one track position, whose counts per system are piled up from the value 0. The list
 * of systems that the band drawing returns is what the legend takes, so the bands come first.
 */
#include "graph/system_bands.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "colour/system_colours.h"
#include "graph/graph_render.h"
#include "graph/plot_columns.h"

namespace velomar {

namespace {

// The device row of the picture (Ratio device pixels a graph pixel) where the
// band of a value ends, limited to a sensible range of int.
int RowOf(const TGraphScale& s, double value, double ratio) {
    const double y = std::nearbyint(CurveY(s, value) * ratio);
    // Written as a negated comparison so that NaN ends here too; converting NaN or a value outside
    // int's range would be undefined.
    if (!(y > -1e6)) return -1000000;
    if (!(y < 1e6)) return 1000000;
    return static_cast<int>(y);
}

}  // namespace

std::vector<TGnssSystem> DrawSystemBands(QImage& main, const TGraphScale& s, const TGPSPosList& track,
                                         const TTrackSettings& settings) {
    std::vector<TGnssSystem> systems;
    if (main.isNull() || main.format() != QImage::Format_ARGB32 || track.Count() == 0) return systems;
    std::vector<double> xs(static_cast<std::size_t>(track.Count()));
    for (int j = 0; j < track.Count(); ++j) {
        xs[static_cast<std::size_t>(j)] = CurveX(s, track.Value(s.XKind, j, settings));
    }
    // One position per device column: the points and the gap limit in device pixels.
    const double ratio = main.devicePixelRatio();
    // Measured while xs still holds graph pixels, then scaled; after the loop below the ratio
    // would count twice.
    const double gap = ColumnGapLimit(s.XKind, xs) * ratio;
    if (ratio != 1) {
        // Maps pixel centres to pixel centres: at ratio 2, graph column 10 covers device columns
        // 20 and 21, so it becomes 20.5.
        for (double& x : xs) x = (x + 0.5) * ratio - 0.5;
    }
    const int first = static_cast<int>(std::lround(std::max(0, s.PlotLeft) * ratio));
    const int count = main.width() - first;
    const std::vector<int> columns = PlotColumns(xs, first, count, gap);

    const QSize size = GraphSize(main);
    // Exclusive end of the rows: with PlotBottom 99 in a taller picture and ratio 1.5, (99 + 1) *
    // 1.5 = 150, so row 149 is the last painted.
    const int lowestEnd = std::min(main.height(), static_cast<int>(std::lround(
                                                      (std::min(s.PlotBottom, size.height() - 1) + 1) * ratio)));
    std::array<bool, kGnssSystemCount> present{};
    std::array<int, kGnssSystemCount> used{};
    int shownIndex = -1;
    for (int c = 0; c < count; ++c) {
        const int index = columns[static_cast<std::size_t>(c)];
        if (index < 0) continue;
        // Neighbouring columns often share a position, so its satellites are counted once per run.
        if (index != shownIndex) {
            UsedBySystem(track.Get(index)->Satellites, used);
            shownIndex = index;
        }
        const int x = first + c;
        int total = 0;
        int bottom = RowOf(s, 0, ratio);
        for (int system = 0; system < kGnssSystemCount; ++system) {
            const int n = used[static_cast<std::size_t>(system)];
            if (n == 0) continue;
            present[static_cast<std::size_t>(system)] = true;
            total += n;
            // Rows come from the running total, so bands meet without gap or overlap: counts 5 and
            // 3 fill 0 to 5 and 5 to 8.
            const int top = RowOf(s, total, ratio);
            const TColor32 colour = SystemColour(static_cast<TGnssSystem>(system));
            for (int y = std::max(0, top); y < std::min(bottom, lowestEnd); ++y) {
                // Needs the four-byte pixels that the format check at the top ensures.
                reinterpret_cast<TColor32*>(main.scanLine(y))[x] = colour;
            }
            bottom = top;
        }
    }
    for (int system = 0; system < kGnssSystemCount; ++system) {
        if (present[static_cast<std::size_t>(system)]) systems.push_back(static_cast<TGnssSystem>(system));
    }
    return systems;
}

void DrawSystemLegend(QImage& main, const TGraphScale& s, const std::vector<TGnssSystem>& systems) {
    if (main.isNull() || systems.empty()) return;
    constexpr int kSquare = 9;
    QPainter painter(&main);
    const QFont font = GraphFont();
    const QFontMetrics fm = GraphFontMetrics();
    painter.setFont(font);
    int x = s.PlotLeft + 4;
    const int top = 3;
    for (TGnssSystem system : systems) {
        // A grey frame of one pixel round the system's colour.
        painter.fillRect(QRect(x, top, kSquare, kSquare), QColor(0x60, 0x60, 0x60));
        painter.fillRect(QRect(x + 1, top + 1, kSquare - 2, kSquare - 2), QColor::fromRgba(SystemColour(system)));
        const char letter = SystemLetter(system);
        const QString text = letter != '\0' ? QString(QLatin1Char(letter)) : QStringLiteral("?");
        painter.setPen(Qt::black);
        // Sets the baseline so that the text is centred on the square: ascent 10 and descent 2
        // give 3 + 4 + 4 = 11.
        painter.drawText(x + kSquare + 2, top + kSquare / 2 + (fm.ascent() - fm.descent()) / 2, text);
        x += kSquare + 2 + fm.horizontalAdvance(text) + 8;
    }
}

}  // namespace velomar
