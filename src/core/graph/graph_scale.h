#pragma once
// The arithmetic of the profile graph, without a window: plot area, scales,
// the mapping between picture pixels and values, the picture's width, the axis
// and cursor texts and where they go, and stretching by mouse.

#include <cstdint>
#include <string>

#include "platform/format_settings.h"
#include "platform/time_zone.h"
#include "track/gps.h"

namespace velomar {

// Picture pixels are counted from the top-left corner of the main picture.
struct TGraphScale {
    TValueKind XKind = vk::PointIndex;
    TValueKind YKind = vk::Height;
    double XMin = -1, XMax = -1, YMin = -1, YMax = -1;
    double XScale = 1, YScale = 1;  // pixels per unit
    int PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
};

struct TValuePoint {
    double X = 0;
    double Y = 0;
};

// The plot area of a view with this client size: the y axis texts take
// LeftTextWidth + 2 columns, the vertical scroll bar Sb columns, and the
// horizontal scroll bar and one line of x texts (TextHeight) the bottom rows.
void SetPlotArea(TGraphScale& s, int clientWidth, int clientHeight, int sb, int leftTextWidth, int textHeight);

// Pixels per unit from the plot area and the extremes; a range of 0 counts as 1.
// The HDOP graph reaches up to HdopMax, whatever the data's largest HDOP.
void ComputeScales(TGraphScale& s, double hdopMax);

// The values at a picture pixel.
TValuePoint PixelToValue(const TGraphScale& s, double x, double y);
// The y value at picture row Y.
double ValueAtRow(const TGraphScale& s, double y);
// Pixel of a value pair without the left margin, rows counted from the
// picture's last row (PictureHeight - 1); only stretching uses it.
TValuePoint ValueToPixel(const TGraphScale& s, double xValue, double yValue, int pictureHeight);

// Where the curve puts a value pair.
inline float CurveX(const TGraphScale& s, double u) {
    return static_cast<float>((u - s.XMin) * s.XScale + s.PlotLeft);
}
inline float CurveY(const TGraphScale& s, double v) {
    return static_cast<float>(s.PlotBottom - (v - s.YMin) * s.YScale);
}

// Widest picture the graph draws; a stronger stretch is cut off on the right.
inline constexpr int kMaxPictureWidth = 32767;

// The main picture's width: the x range in pixels (halves to even) plus the left margin,
// at most kMaxPictureWidth and at least 1.
int PictureWidth(const TGraphScale& s);

// What the time axis ("Zeit") writes at its ends and under the cursor: the
// time since its first position ("hh:nn:ss", all hours), or the time of day
// in the user's long time format, in UTC or local (Zone's offset in force at
// that moment; a position without a date takes the rules of the day Today).
enum class TTimeAxis : std::uint8_t { Elapsed = 0, Utc = 1, Local = 2 };
struct TTimeAxisView {
    TTimeAxis Kind = TTimeAxis::Elapsed;
    const ITimeZone* Zone = nullptr;  // Local: the read-out's zone (UTC when null); not owned
    TDateTime Today = 0;
};

// A value of the time axis (date and time, days) as the axis writes it.
std::string TimeAxisText(const TGraphScale& s, double value, const TFormatSettings& fs, const TTimeAxisView& time);

// Texts at the ends of the axes (Windows-1252).
struct TAxisTexts {
    std::string YTop, YBottom, YUnit;
    std::string XLeft, XRight;  // XRight ends with a blank and the unit
};
// The time axis's unit is "Zeit", for the time of day "Zeit (UTC)" or "Zeit (lokal)".
TAxisTexts AxisTexts(const TGraphScale& s, const TFormatSettings& fs, const TTimeAxisView& time = {});

// The cursor's value texts at picture column X and row Y.
std::string CursorYText(const TGraphScale& s, double y, const TFormatSettings& fs);
std::string CursorXText(const TGraphScale& s, double x, const TFormatSettings& fs, const TTimeAxisView& time = {});

// The cursor at picture point (X, Y), limited to the plot area.
TValuePoint ClampToPlot(const TGraphScale& s, double x, double y);

// Top-left corner of the cursor's y text (W x H pixels) for the cross at (X, Y):
// above the horizontal line, never above row 0, never past PlotRight.
struct TTextPlace {
    int Left = 0;
    int Top = 0;
};
TTextPlace CursorYTextPlace(const TGraphScale& s, double x, double y, int w, int h);

// The cursor's x text (W x H pixels) under the x axis, ending two pixels left of
// column X, on a white box from column BoxLeft up to BoxRight and from row
// BoxTop up to BoxBottom (ends excluded).
// (Near the picture's left end, where it would begin left of column 0, it
// begins two pixels right of the line instead.)
struct TXTextBox {
    int TextLeft = 0, TextTop = 0;
    int BoxLeft = 0, BoxRight = 0, BoxTop = 0, BoxBottom = 0;
};
TXTextBox CursorXTextBox(const TGraphScale& s, double x, int w, int h);

// New scales for a stretch: the values (GrabX, GrabY) grabbed when the right
// button went down move to the picture point (NewX, NewY), the origin staying
// at column 0 and the picture's last row.
void StretchScales(TGraphScale& s, double grabX, double grabY, double newX, double newY, int pictureHeight);

// Stretches the x axis by Factor (Ctrl and the mouse wheel): XScale grows or
// shrinks, but not below FitScale (the scale that shows the whole graph; a
// stretch below it by mouse is kept) and not so far that the picture would
// grow wider than kMaxPictureWidth. False when the scale stays as it is.
bool StretchX(TGraphScale& s, double factor, double fitScale);

}  // namespace velomar
