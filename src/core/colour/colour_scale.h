#pragma once
// The three-colour scale that turns a value of a position into a colour, and the
// small colour state that the graph and the map each keep.

#include "platform/colour32.h"
#include "track/gps.h"

namespace velomar {

// What colours the track: the colour window implements it.
class IColourChoice {
public:
    virtual ~IColourChoice() = default;
    // 1 height, 2 speed, 3 satellites in use, 4 satellites in view, 5 HDOP,
    // 13 mean SNR in use, 14 satellites in use per system, 8 one colour.
    virtual TValueKind SelectedKind() const = 0;
    virtual TColor32 ColMin() const = 0;
    virtual TColor32 ColMid() const = 0;
    virtual TColor32 ColMax() const = 0;
    virtual TColor32 ColSingle() const = 0;
};

// Colour of value V on the scale Min..Mid..Max: ColMin at Min, ColMid at Mid,
// ColMax at Max, linear in each half. The alpha is what the blend gives.
TColor32 ScaleColour(double v, double scaleMin, double scaleMid, double scaleMax,
                     TColor32 colMin, TColor32 colMid, TColor32 colMax);

// Colour of column I of a sample strip Width columns wide: the scale from ColMin
// at column 0 over ColMid in the middle column to ColMax at the last one.
TColor32 StripColour(int column, int width, TColor32 colMin, TColor32 colMid, TColor32 colMax);

// How a view uses the alpha of a scale colour.
enum class TColourAlpha {
    Blended,  // the graph: lines partly transparent towards the middle of each half
    Opaque,   // the map
};

// The colour state of one view. The extremes of the selected kind are computed
// once after every Reset or kind change; every other call is a cache test, one
// value lookup and one blend.
class TTrackColour {
public:
    explicit TTrackColour(TColourAlpha alpha) : alpha_(alpha) {}

    // Not owned; null until the main window sets it (every colour is then opaque black).
    const IColourChoice* ColourWindow = nullptr;
    // The view's tracks, for the extremes; not owned.
    const TVelomarList* Tracks = nullptr;
    // How the view measures them: the positions the extremes take in, the heights' correction.
    TTrackSettings Settings;

    // Forgets the cached kind so that the next call computes the extremes again.
    void Reset() { cachedKind_ = 0; }

    TColor32 TrackColour(const TGPSPosList& list, int index);

    TValueKind CachedKind() const { return cachedKind_; }
    double ScaleMin() const { return scaleMin_; }
    double ScaleMax() const { return scaleMax_; }
    double ScaleMid() const { return scaleMid_; }

private:
    TColourAlpha alpha_;
    TValueKind cachedKind_ = 0;
    double scaleMin_ = -1.0;
    double scaleMax_ = -1.0;
    double scaleMid_ = -1.0;
};

}  // namespace velomar
