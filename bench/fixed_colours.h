#pragma once
// The colour choice of the benchmarks: red, yellow and green over the height
// (or Kind), blue as the single colour.
#include "colour/colour_scale.h"
#include "track/gps.h"

namespace velomar {

class TFixedChoice : public IColourChoice {
public:
    TValueKind Kind = vk::Height;
    TValueKind SelectedKind() const override { return Kind; }
    TColor32 ColMin() const override { return 0xFFFF0000; }
    TColor32 ColMid() const override { return 0xFFFFFF00; }
    TColor32 ColMax() const override { return 0xFF008000; }
    TColor32 ColSingle() const override { return 0xFF0000FF; }
};

}  // namespace velomar
