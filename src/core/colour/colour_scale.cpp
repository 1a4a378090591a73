/*
 * Turns a number into a colour by laying one scale colour over the next, with an alpha that falls
 * linearly across each half of the scale. Weight computes that alpha for both the value scale and
 * the sample strip. TrackColour keeps the extremes of the selected kind between calls and hands
 * them to ScaleColour with the value it looks up.
 */
#include "colour/colour_scale.h"

#include <algorithm>
#include <cmath>

namespace velomar {

namespace {

// 255 - Trunc(Offset), clamped to 0..255. Offset may be huge, infinite or NaN.
std::uint8_t Weight(double offset) {
    const double w = 255.0 - std::trunc(offset);
    if (std::isnan(w)) return 255;
    return static_cast<std::uint8_t>(std::clamp(w, 0.0, 255.0));
}

}  // namespace

TColor32 ScaleColour(double v, double scaleMin, double scaleMid, double scaleMax,
                     TColor32 colMin, TColor32 colMid, TColor32 colMax) {
    TColor32 f;
    TColor32 b;
    double d;
    double from;
    if (v > scaleMid) {
        f = colMid;
        b = colMax;
        d = scaleMax - scaleMid;
        from = scaleMid;
    } else {
        f = colMin;
        b = colMid;
        d = scaleMid - scaleMin;
        from = scaleMin;
    }
    // A half of no width takes its first colour, which avoids dividing by zero. On a scale of 10,
    // 20, 30 the value 15 has the offset 127.5, so colMin gets the weight 128.
    const std::uint8_t w = d == 0.0 ? 255 : Weight((v - from) * (255.0 / d));
    return Blend(WithAlpha(f, w), b);
}

TColor32 StripColour(int column, int width, TColor32 colMin, TColor32 colMid, TColor32 colMax) {
    const double h = (width - 1) / 2.0;
    const double i = column;
    if (h <= 0.0) return Blend(WithAlpha(colMin, 255), colMid);
    // The middle column belongs to the lower half (h rounded half to even).
    if (i > std::nearbyint(h)) {
        return Blend(WithAlpha(colMid, Weight((255.0 / h) * (i - h))), colMax);
    }
    // With four columns h is 1.5 and column 2 still comes here; its offset of 340 is clamped to
    // the weight 0.
    return Blend(WithAlpha(colMin, Weight((255.0 / h) * i)), colMid);
}

TColor32 TTrackColour::TrackColour(const TGPSPosList& list, int index) {
    if (ColourWindow == nullptr) return 0xFF000000u;
    const TColor32 colMax = ColourWindow->ColMax();
    const TColor32 colMin = ColourWindow->ColMin();
    const TColor32 colMid = ColourWindow->ColMid();
    const TColor32 colSingle = ColourWindow->ColSingle();

    const TValueKind kind = ColourWindow->SelectedKind();
    // While the kind stays the same, changed tracks or settings don't reach the extremes until
    // Reset is called.
    if (kind != cachedKind_) {
        cachedKind_ = kind;
        scaleMin_ = -1.0;
        scaleMax_ = -1.0;
        if (Tracks != nullptr) Tracks->MinMax(kind, scaleMin_, scaleMax_, Settings);
        scaleMid_ = scaleMin_ + (scaleMax_ - scaleMin_) / 2.0;
    }
    if (cachedKind_ == vk::SingleColour) return colSingle;

    const double v = list.Value(cachedKind_, index, Settings);
    const TColor32 c = ScaleColour(v, scaleMin_, scaleMid_, scaleMax_, colMin, colMid, colMax);
    return alpha_ == TColourAlpha::Opaque ? WithAlpha(c, 255) : c;
}

}  // namespace velomar
