/*
 * Computes the boxes of the axis texts and decides which of them can be drawn without touching.
 * All boxes are placed first, from the plot edges in the scale; a second pass then goes through
 * them in enum order and shows a text only if it fits beside those already shown. The cursor's
 * boxes can be worked out beforehand and passed in as obstacles, so that axis texts give way to
 * them.
 */
#include "graph/axis_labels.h"

namespace velomar {

bool LabelsCollide(const TLabelRect& a, const TLabelRect& b) {
    // Without this test a text of no width would still keep its neighbours away through the gap.
    if (a.Empty() || b.Empty()) return false;
    const bool commonRows = a.Top < b.Bottom() && b.Top < a.Bottom();
    // Right() is the first column after a box, so with A ending at 30 a B starting at 37 collides
    // and one starting at 38 does not.
    const bool near = a.Left < b.Right() + kLabelGap && b.Left < a.Right() + kLabelGap;
    return commonRows && near;
}

TAxisLabelRects PlaceAxisLabels(const TGraphScale& s, int pictureWidth, int pictureHeight,
                                const std::array<int, kAxisLabelCount>& widths, int height,
                                std::span<const TLabelRect> obstacles) {
    TAxisLabelRects rects;
    const auto place = [&](TAxisLabel label, int left, int top) {
        TLabelRect& r = LabelOf(rects, label);
        r.Width = widths[static_cast<std::size_t>(label)];
        r.Height = height;
        r.Left = left;
        r.Top = top;
    };
    const auto width = [&](TAxisLabel label) { return widths[static_cast<std::size_t>(label)]; };
    // The first column after the y texts: with PlotLeft 42 and a text 40 wide, Left is 1 and the
    // text covers columns 1 to 40.
    const int yTextRight = s.PlotLeft - 1;
    place(TAxisLabel::YTop, yTextRight - width(TAxisLabel::YTop), 0);
    place(TAxisLabel::YUnit, yTextRight - width(TAxisLabel::YUnit), height);
    // The last row of this text is PlotBottom, so it shares no row with the x texts, which start
    // one row lower.
    place(TAxisLabel::YBottom, yTextRight - width(TAxisLabel::YBottom), s.PlotBottom + 1 - height);
    place(TAxisLabel::XLeft, s.PlotLeft + 1, s.PlotBottom + 1);
    place(TAxisLabel::XRight, s.PlotRight - width(TAxisLabel::XRight) - 2, s.PlotBottom + 1);

    for (TLabelRect& r : rects) {
        if (r.Empty()) continue;
        // The right and bottom ends are exclusive, so a text may end exactly at the picture's
        // edge.
        bool free = r.Left >= 0 && r.Top >= 0 && r.Right() <= pictureWidth && r.Bottom() <= pictureHeight;
        for (const TLabelRect& obstacle : obstacles) free = free && !LabelsCollide(r, obstacle);
        // The texts before this one in the order have had their turn.
        for (const TLabelRect* other = rects.data(); other != &r; ++other) {
            // A text that was left out takes no room, so a later one may still be shown near its
            // place.
            free = free && !(other->Shown && LabelsCollide(r, *other));
        }
        r.Shown = free;
    }
    return rects;
}

std::array<TLabelRect, 2> CursorTextRects(const TGraphScale& s, double x, double y, int yWidth, int xWidth,
                                          int height) {
    const TTextPlace yPlace = CursorYTextPlace(s, x, y, yWidth, height);
    const TXTextBox xBox = CursorXTextBox(s, x, xWidth, height);
    return {TLabelRect{yPlace.Left, yPlace.Top, yWidth, height, true},
            TLabelRect{xBox.TextLeft, xBox.TextTop, xWidth, height, true}};
}

}  // namespace velomar
