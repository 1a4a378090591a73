/*
 * Composes the signal chart in two passes: areas and cells are written straight into the picture's
 * rows through TPixels, then a QPainter adds the texts. Callers and both passes count in logical
 * pixels, and only TPixels turns them into device pixels itself. ScrollY moves everything, ScrollX
 * the cells alone. Later fills cover earlier ones, so the headers come after the cells and the
 * labels' background, and the separator after the headers.
 */
#include "signals/signal_chart.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "colour/system_colours.h"
#include "platform/ui_fonts.h"
#include "satview/sat_chart.h"

namespace velomar {

namespace {

// Pixel writes straight into the picture's rows, in pixels of the chart: at a
// pixel ratio R, pixel X covers the device columns from floor(X R) up to
// floor((X + 1) R) (excluded), and likewise for the rows.
class TPixels {
public:
    // Keeps a raw pointer into the image, which must outlive this object and not be reallocated
    // meanwhile. bits() detaches a shared image first, so copies of it keep their pixels.
    TPixels(QImage& image, double ratio)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()),
          ratio_(ratio) {}
    // Rows From up to To (both included) of column X, clipped to the picture.
    void Column(int x, int from, int to, TColor32 colour) { Fill(x, from, x, to, colour); }
    // The top (or the bottom) device row of row Y in column X: a line one
    // device pixel high at any ratio.
    void Hairline(int x, int y, bool bottom, TColor32 colour) {
        // At ratio 1.5, row 3 covers device rows 4 and 5: the bottom line goes to Device(4) - 1 =
        // 5, the top line to Device(3) = 4.
        const int row = bottom ? Device(y + 1) - 1 : Device(y);
        FillDevice(Device(x), row, Device(x + 1) - 1, row, colour);
    }
    // The last device pixel is the one before the next pixel's first, so neighbours neither
    // overlap nor leave a gap: at ratio 1.5 pixel 0 covers column 0 and pixel 1 covers columns 1
    // and 2.
    void Fill(int left, int top, int right, int bottom, TColor32 colour) {
        FillDevice(Device(left), Device(top), Device(right + 1) - 1, Device(bottom + 1) - 1, colour);
    }

private:
    // Rounds down for negative values too, which occur for rows scrolled off the top: -1 at ratio
    // 1.5 is -2, where a plain cast would give -1.
    int Device(int v) const { return ratio_ == 1.0 ? v : static_cast<int>(std::floor(v * ratio_)); }
    void FillDevice(int left, int top, int right, int bottom, TColor32 colour) {
        left = std::max(left, 0);
        right = std::min(right, width_ - 1);
        top = std::max(top, 0);
        bottom = std::min(bottom, height_ - 1);
        // std::fill needs its end not before its start; an empty range of rows simply ends the
        // loop below.
        if (left > right) return;
        for (int y = top; y <= bottom; ++y) {
            // The stride counts bytes, so it is added before the cast to 32-bit pixels.
            auto* row = reinterpret_cast<TColor32*>(bits_ + y * stride_);
            std::fill(row + left, row + right + 1, colour);
        }
    }

    uchar* bits_;
    qsizetype stride_;
    int width_;
    int height_;
    double ratio_;
};

// Every satellite row of the view in column X: no position there.
void NoPosition(TPixels& pixels, const TSignalLayout& layout, int scrollY, int height, int x) {
    // One run per system, from below its header over all its rows; this relies on a system's rows
    // following each other without gaps.
    for (const TSignalHeader& header : layout.Headers) {
        const int top = header.Top + kSignalHeaderHeight - scrollY;
        const int bottom = top + header.Rows * kSignalRowHeight - 1;
        if (bottom < 0 || top >= height) continue;
        pixels.Column(x, top, bottom, kNoPositionColour);
    }
}

// Each picture column leads to a chart column, from there to a position index and then to the
// position. If any link is missing, the column turns grey; otherwise each reported satellite
// colours its own row, and rows without a report keep the white of the first fill.
void DrawCells(TPixels& pixels, QSize size, const TSignalScene& scene) {
    const int w = size.width();
    const int h = size.height();
    const TSignalLayout& layout = *scene.Layout;
    const std::vector<int>* columns = scene.Columns;
    const int columnCount = columns != nullptr ? static_cast<int>(columns->size()) : 0;
    for (int x = kSignalLabelWidth; x < w; ++x) {
        const int c = ChartColumnAt(x, scene.ScrollX);
        const int index = c >= 0 && c < columnCount ? (*columns)[static_cast<std::size_t>(c)] : -1;
        const TGPSPos* pos = index >= 0 && scene.Track != nullptr ? scene.Track->Get(index) : nullptr;
        if (pos == nullptr) {
            NoPosition(pixels, layout, scene.ScrollY, h, x);
            continue;
        }
        for (const TSatellit& sat : pos->Satellites) {
            // Satellites are found by key, as their order in a position need not be that of the
            // rows; one without a row is passed over.
            const int row = scene.Summary->RowOf(KeyOf(sat));
            if (row < 0 || row >= static_cast<int>(layout.RowTop.size())) continue;
            const int top = layout.RowTop[static_cast<std::size_t>(row)] - scene.ScrollY;
            if (top + kSignalRowHeight <= 0 || top >= h) continue;
            pixels.Column(x, top + kCellBandTop, top + kCellBandBottom, SignalColour(sat.SNR));
            if (sat.InUse) {
                // Next to the band, as at ratio 1.
                pixels.Hairline(x, top + kCellFrameTop, true, kInUseFrame);
                pixels.Hairline(x, top + kCellFrameBottom, false, kInUseFrame);
            }
        }
    }
}

}  // namespace

QString SignalHeaderText(TGnssSystem system, int satellites) {
    // The name is a view that need not end in a zero byte, hence the conversion with an explicit
    // length.
    const std::string_view name = SystemName(system);
    const QString text = name.empty() ? QStringLiteral("Satelliten")
                                      : QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return QStringLiteral("%1 (%2)").arg(text).arg(satellites);
}

void DrawSignalChart(QImage& picture, QSize size, const TSignalScene& scene, double ratio) {
    // Written as a negation so that NaN falls back to 1 as well as zero and negative ratios.
    if (!(ratio > 0)) ratio = 1.0;
    const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    // A buffer of the right size is used again, as scrolling redraws often. The format is fixed
    // because TPixels writes whole 32-bit values.
    if (picture.size() != device || picture.format() != QImage::Format_ARGB32) {
        picture = QImage(device, QImage::Format_ARGB32);
    }
    picture.setDevicePixelRatio(ratio);
    picture.fill(0xFFFFFFFFu);
    // Layout and Summary are required, and without them the picture stays white; Track and Columns
    // may be null, which makes every column one without a position.
    if (picture.isNull() || scene.Layout == nullptr || scene.Summary == nullptr) return;
    const TSignalLayout& layout = *scene.Layout;
    const int w = size.width();
    const int h = size.height();
    TPixels pixels(picture, ratio);

    // Below the last row: nothing.
    pixels.Fill(0, layout.Height - scene.ScrollY, w - 1, h - 1, kNoPositionColour);
    DrawCells(pixels, size, scene);

    // The systems' headers across the whole width, the labels' column.
    pixels.Fill(0, 0, kSignalLabelWidth - 1, std::min(h, layout.Height - scene.ScrollY) - 1, kLabelBackground);
    for (const TSignalHeader& header : layout.Headers) {
        const int top = header.Top - scene.ScrollY;
        pixels.Fill(0, top, w - 1, top + kSignalHeaderHeight - 1, SystemColour(header.System));
    }
    pixels.Column(kSignalLabelWidth - 1, 0, std::min(h, layout.Height - scene.ScrollY) - 1, kChartSeparator);

    // Opened only after the last direct write, so the two ways of drawing do not mix; it scales by
    // the picture's pixel ratio on its own.
    QPainter painter(&picture);
    const QFont labelFont = UiFontPixels(10);
    const QFont headerFont = UiFontPixels(11, true);
    const QFontMetrics labelMetrics(labelFont, &picture);
    const QFontMetrics headerMetrics(headerFont, &picture);
    painter.setPen(Qt::black);
    painter.setFont(headerFont);
    for (const TSignalHeader& header : layout.Headers) {
        const int top = header.Top - scene.ScrollY;
        if (top + kSignalHeaderHeight <= 0 || top >= h) continue;
        // Centres ascent and descent together: in a height of 20 with ascent 11 and descent 3 the
        // baseline is 14 down, leaving 3 pixels above and below.
        const int baseline = top + (kSignalHeaderHeight + headerMetrics.ascent() - headerMetrics.descent()) / 2;
        painter.drawText(4, baseline, SignalHeaderText(header.System, header.Rows));
    }
    painter.setFont(labelFont);
    // A negative result starts at row 0, and the loop then skips what lies above the picture.
    // Stopping at the first row below it relies on RowTop ascending.
    const int first = std::max(0, layout.RowAt(scene.ScrollY));
    for (std::size_t row = static_cast<std::size_t>(first); row < layout.RowTop.size(); ++row) {
        const int top = layout.RowTop[row] - scene.ScrollY;
        if (top >= h) break;
        if (top + kSignalRowHeight <= 0) continue;
        TSatellit sat;
        // The same index serves RowTop and Satellites, so the layout must have been made from this
        // very summary.
        sat.System = scene.Summary->Satellites[row].Key.System;
        sat.PRN = scene.Summary->Satellites[row].Key.PRN;
        const QString text = SatelliteLabel(sat);
        const int baseline = top + (kSignalRowHeight + labelMetrics.ascent() - labelMetrics.descent()) / 2;
        // Right-aligned, ending 5 pixels before the cells begin.
        painter.drawText(kSignalLabelWidth - 5 - labelMetrics.horizontalAdvance(text), baseline, text);
    }
}

}  // namespace velomar
