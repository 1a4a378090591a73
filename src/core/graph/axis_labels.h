#pragma once
// Where the profile graph's axis texts go, and which of them are left out so
// that no two texts touch: the end values and units of both axes, and the
// cursor's two value texts, which are never left out themselves.

#include <array>
#include <span>

#include "graph/graph_scale.h"

namespace velomar {

// The axis texts, in the order in which they are given room: the y axis's top
// value, its bottom value, the x axis's right text (value and unit), its left
// value, the y axis's unit.
enum class TAxisLabel : int { YTop, YBottom, XRight, XLeft, YUnit };
inline constexpr int kAxisLabelCount = 5;

// A text's box in picture pixels: from (Left, Top) Width columns and Height rows.
struct TLabelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Shown = false;  // PlaceAxisLabels: drawn
    int Right() const { return Left + Width; }    // first column after the text
    int Bottom() const { return Top + Height; }  // first row after the text
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

using TAxisLabelRects = std::array<TLabelRect, kAxisLabelCount>;

inline TLabelRect& LabelOf(TAxisLabelRects& rects, TAxisLabel label) {
    return rects[static_cast<std::size_t>(label)];
}
inline const TLabelRect& LabelOf(const TAxisLabelRects& rects, TAxisLabel label) {
    return rects[static_cast<std::size_t>(label)];
}

// Texts on common rows keep at least this many columns between them.
inline constexpr int kLabelGap = 8;

// True when A and B share a row and come closer than kLabelGap columns; an
// empty box meets nothing.
bool LabelsCollide(const TLabelRect& a, const TLabelRect& b);

// The axis texts of Widths (in the order of TAxisLabel; 0 for no text), each
// Height rows high, in a picture of PictureWidth x PictureHeight pixels, at the
// places the graph has always given them: the y texts right-aligned to the
// column left of the y axis at rows 0 (top value), Height (unit) and
// PlotBottom + 1 - Height (bottom value); the x texts under the x axis, the
// left one from PlotLeft + 1, the right one ending two columns left of
// PlotRight. In the order of TAxisLabel a text is shown when it lies inside
// the picture and collides neither with a text shown before it nor with one
// of the Obstacles (the cursor's texts).
TAxisLabelRects PlaceAxisLabels(const TGraphScale& s, int pictureWidth, int pictureHeight,
                                const std::array<int, kAxisLabelCount>& widths, int height,
                                std::span<const TLabelRect> obstacles = {});

// The boxes of the cursor's texts at the cross (X, Y) (already limited to the
// plot area): the y text of YWidth columns (CursorYTextPlace) and the x text
// of XWidth columns (CursorXTextBox), both Height rows high.
std::array<TLabelRect, 2> CursorTextRects(const TGraphScale& s, double x, double y, int yWidth, int xWidth,
                                          int height);

}  // namespace velomar
