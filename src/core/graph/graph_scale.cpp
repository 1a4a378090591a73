/*
 * Converts between track values and picture pixels, and makes and places the texts that depend on
 * this. SetPlotArea must run before ComputeScales, which divides the plot's extent by the value
 * ranges; the remaining functions read the resulting scales. The stretch functions change the
 * scales alone and leave the value limits as they are, so texts read back from pixels follow a
 * stretched graph.
 */
#include "graph/graph_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/convert.h"
#include "platform/date_time.h"

namespace velomar {

namespace {

// Halves to even, as everywhere in the graph.
int RoundInt(double v) {
    const double r = std::nearbyint(v);
    // The comparisons are negated so that NaN also ends here. Casting a value outside the range of
    // int would be undefined.
    if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// A track whose values are all equal has a range of 0; dividing by 1 instead keeps the scale
// finite.
double NonZero(double range) { return range == 0.0 ? 1.0 : range; }

}  // namespace

void SetPlotArea(TGraphScale& s, int clientWidth, int clientHeight, int sb, int leftTextWidth, int textHeight) {
    // With a client area of 640 x 400, sb 16, a left text 40 wide and texts 12 high, the plot runs
    // from column 42 to 623 and from row 0 to 370. In a small view the right or bottom end can
    // fall below the left or top one.
    s.PlotLeft = leftTextWidth + 2;
    s.PlotTop = 0;
    s.PlotRight = clientWidth - 1 - sb;
    s.PlotBottom = clientHeight - 1 - sb - textHeight - 1;
}

void ComputeScales(TGraphScale& s, double hdopMax) {
    const double xRange = NonZero(s.XMax - s.XMin);
    // For HDOP the given maximum replaces YMax as the top of the scale; YMax itself stays
    // unchanged.
    const double yTop = s.YKind == vk::HDOP ? hdopMax : s.YMax;
    const double yRange = NonZero(yTop - s.YMin);
    // Pixels per unit: 581 columns for a range of 1162 give 0.5.
    s.XScale = (s.PlotRight - s.PlotLeft) / xRange;
    s.YScale = (s.PlotBottom - s.PlotTop) / yRange;
}

TValuePoint PixelToValue(const TGraphScale& s, double x, double y) {
    return {(x - s.PlotLeft) / s.XScale + s.XMin, ((s.PlotBottom - s.PlotTop) - y) / s.YScale + s.YMin};
}

double ValueAtRow(const TGraphScale& s, double y) { return (s.PlotBottom - y) / s.YScale + s.YMin; }

// Not the inverse of PixelToValue: X comes without PlotLeft, so XMin lies at 0, and Y is counted
// up from the picture's last row, where YMin lies.
TValuePoint ValueToPixel(const TGraphScale& s, double xValue, double yValue, int pictureHeight) {
    return {(xValue - s.XMin) * s.XScale, pictureHeight - 1 - (yValue - s.YMin) * s.YScale};
}

int PictureWidth(const TGraphScale& s) {
    const double w = std::nearbyint((s.XMax - s.XMin) * s.XScale) + s.PlotLeft;
    if (!(w >= 1.0)) return 1;  // also NaN
    return w > kMaxPictureWidth ? kMaxPictureWidth : static_cast<int>(w);
}

std::string TimeAxisText(const TGraphScale& s, double value, const TFormatSettings& fs, const TTimeAxisView& time) {
    // No clock time can be made from NaN or infinity, so the text stays empty; the elapsed form
    // does not stop here.
    if (time.Kind != TTimeAxis::Elapsed && !std::isfinite(value)) return std::string();
    switch (time.Kind) {
    case TTimeAxis::Utc: return FormatLongTime(value, fs);
    case TTimeAxis::Local: {
        // Whole days are the date; 0 is a position without one.
        const double date = std::floor(value);
        // Only the fraction of the day is converted, with the date passed beside it: 43562.5 is
        // day 43562 and 0.5. Without a zone the time of day is shown unconverted.
        const double local = time.Zone != nullptr ? LocalTimeOfDay(*time.Zone, date, value - date, time.Today)
                                                  : value - date;
        return FormatLongTime(local, fs);
    }
    case TTimeAxis::Elapsed: break;
    }
    return FormatDuration(value - s.XMin);
}

TAxisTexts AxisTexts(const TGraphScale& s, const TFormatSettings& fs, const TTimeAxisView& time) {
    TAxisTexts t;
    const TValueKindText& y = ValueKindText(s.YKind);
    // The y texts are read back from the top and bottom rows, not taken from the limits, so they
    // stay right after the y scale was stretched.
    t.YTop = FormatNumber(PixelToValue(s, 0, 0).Y, y.AxisDecimals, fs);
    t.YBottom = FormatNumber(PixelToValue(s, 0, s.PlotBottom).Y, y.AxisDecimals, fs);
    t.YUnit = y.Unit;
    const TValueKindText& x = ValueKindText(s.XKind);
    std::string unit(x.Unit);
    if (s.XKind == vk::DateTime) {
        t.XLeft = TimeAxisText(s, s.XMin, fs, time);
        t.XRight = TimeAxisText(s, s.XMax, fs, time);
        if (time.Kind == TTimeAxis::Utc) unit = "Zeit (UTC)";
        if (time.Kind == TTimeAxis::Local) unit = "Zeit (lokal)";
    } else if (IsXAxisKind(s.XKind)) {
        t.XLeft = FormatNumber(s.XMin, x.AxisDecimals, fs);
        t.XRight = FormatNumber(s.XMax, x.AxisDecimals, fs);
    }
    t.XRight += ' ';
    t.XRight += unit;
    return t;
}

std::string CursorYText(const TGraphScale& s, double y, const TFormatSettings& fs) {
    return FormatNumber(ValueAtRow(s, y), ValueKindText(s.YKind).CursorDecimals, fs);
}

std::string CursorXText(const TGraphScale& s, double x, const TFormatSettings& fs, const TTimeAxisView& time) {
    const double value = PixelToValue(s, x, 0).X;
    if (s.XKind == vk::DateTime) return TimeAxisText(s, value, fs, time);
    if (IsXAxisKind(s.XKind)) return FormatNumber(value, ValueKindText(s.XKind).CursorDecimals, fs);
    return std::string();
}

// The upper limit is applied first and the lower one last: with PlotLeft 42 and PlotRight 30 any x
// ends at 42. std::clamp is undefined for limits in that order.
TValuePoint ClampToPlot(const TGraphScale& s, double x, double y) {
    // Not std::clamp: in a view too small for a plot area the left and top ends win.
    if (x > s.PlotRight) x = s.PlotRight;
    if (x < s.PlotLeft) x = s.PlotLeft;
    if (y > s.PlotBottom) y = s.PlotBottom;
    if (y < s.PlotTop) y = s.PlotTop;
    return {x, y};
}

TTextPlace CursorYTextPlace(const TGraphScale& s, double x, double y, int w, int h) {
    // The text stands above the cross and is pushed down to row 0 near the top. To the side it
    // starts two columns right of the line, but no further than where it still ends at PlotRight:
    // with 623 and a width of 50, at most at 573.
    const double top = std::max(0.0, y - h);
    const double left = std::min<double>(s.PlotRight - w, x + 2);
    return {RoundInt(left), RoundInt(top)};
}

TXTextBox CursorXTextBox(const TGraphScale& s, double x, int w, int h) {
    TXTextBox box;
    // The text normally ends two columns left of the line. At x 30 with a width of 40 it would
    // start at -12, so it goes to 32 to 72 instead.
    box.BoxLeft = RoundInt(x - 2 - w);
    box.BoxRight = RoundInt(x - 2);
    if (box.BoxLeft < 0) {
        // Near the picture's left end the text would be cut off: it goes right of the line.
        box.BoxLeft = RoundInt(x + 2);
        // Taken from the rounded left end, so the box is exactly w wide.
        box.BoxRight = box.BoxLeft + w;
    }
    box.BoxTop = s.PlotBottom + 2;
    box.BoxBottom = s.PlotBottom + 1 + h;
    box.TextLeft = box.BoxLeft;
    box.TextTop = s.PlotBottom + 1;
    return box;
}

void StretchScales(TGraphScale& s, double grabX, double grabY, double newX, double newY, int pictureHeight) {
    // The grabbed point is given in values, the new one in pixels. A point 100 units from XMin
    // dragged to pixel 250 gives a scale of 2.5. The lower bound of 1e-8 prevents a division by
    // zero here and a scale of 0 below, and the absolute values keep a drag past the origin from
    // turning the axis round.
    const double gx = std::max(1e-8, std::fabs(grabX - s.XMin));
    const double gy = std::max(1e-8, std::fabs(grabY - s.YMin));
    TValuePoint origin = ValueToPixel(s, s.XMin, s.YMin, pictureHeight);
    origin.X = 0;
    s.XScale = std::max(1e-8, std::fabs(newX - origin.X)) / gx;
    s.YScale = std::max(1e-8, std::fabs(newY - origin.Y)) / gy;
}

bool StretchX(TGraphScale& s, double factor, double fitScale) {
    if (!(factor > 0) || !std::isfinite(factor)) return false;
    const double old = s.XScale;
    // The scale at which PictureWidth, which counts PlotLeft in, reaches its limit.
    const double widest = (kMaxPictureWidth - s.PlotLeft) / NonZero(s.XMax - s.XMin);
    // Both limits are widened to take in the current scale. That keeps low at or below high, as
    // std::clamp requires, and a scale already outside the usual limits does not jump back but can
    // only move towards them.
    const double low = std::min(fitScale, old);
    const double high = std::max(widest, old);
    const double scale = std::clamp(old * factor, low, high);
    // At a limit nothing changes, and the caller learns so from the result.
    if (scale == old) return false;
    s.XScale = scale;
    return true;
}

}  // namespace velomar
