#include "map/track_projection.h"

#include <algorithm>

namespace velomar {

TTrackDrawing ProjectTracks(const TTrackScene& scene, int h) {
    TTrackDrawing drawing;
    drawing.PenWidth = scene.PenWidth;
    if (scene.Tracks == nullptr) return drawing;
    const int step = std::max(1, scene.Step);
    std::size_t count = 0;
    for (int t = 0; t < scene.Tracks->Count(); ++t) {
        if (const TGPSPosList* track = scene.Tracks->Get(t)) count += static_cast<std::size_t>(track->Count() / step + 1);
    }
    drawing.Points.reserve(count);
    for (int t = 0; t < scene.Tracks->Count(); ++t) {
        const TGPSPosList* track = scene.Tracks->Get(t);
        if (track == nullptr) continue;
        drawing.Starts.push_back(drawing.Points.size());
        const int last = track->Count() - 1;
        for (int j = 0; j <= last; j += step) {
            const TGPSPos* pos = track->Get(j);
            // The map never draws invalid positions, whatever the options say.
            if (!pos->IsValid()) continue;
            const TPointD p = GeoToPixel(scene.Calibration, h, pos->Lon, pos->Lat);
            const TColor32 colour = scene.Colours != nullptr ? scene.Colours->TrackColour(*track, j) : 0xFF000000u;
            drawing.Points.push_back({p.X, p.Y, colour});
        }
    }
    return drawing;
}

}  // namespace velomar
