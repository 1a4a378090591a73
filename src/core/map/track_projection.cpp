/*
 * Turns GPS tracks into a flat list of coloured surface points, and thins such a list for a
 * coarser view. The overload taking a height wraps the scene's calibration in a projection and
 * hands over to the general one. Starts holds indexes into Points, and a track's range ends where
 * the next one begins; thinning keeps one entry per track, so both drawings have the same track
 * numbering.
 */
#include "map/track_projection.h"

#include <algorithm>

namespace velomar {

TPointD TMercatorProjection::Project(double lon, double lat) const {
    const TWorldPoint world = LonLatToWorld(lon, lat);
    return {world.X * size_, world.Y * size_};
}

TTrackDrawing ProjectTracks(const TTrackScene& scene, int h) {
    return ProjectTracks(scene, TCalibrationProjection(scene.Calibration, h));
}

TTrackDrawing ProjectTracks(const TTrackScene& scene, const ITrackProjection& projection) {
    TTrackDrawing drawing;
    drawing.PenWidth = scene.PenWidth;
    if (scene.Tracks == nullptr) return drawing;
    const int step = std::max(1, scene.Step);
    std::size_t count = 0;
    // An upper bound for the reserve: 10 positions at step 3 give 10 / 3 + 1 = 4, namely 0, 3, 6
    // and 9; invalid ones only lower it.
    for (int t = 0; t < scene.Tracks->Count(); ++t) {
        if (const TGPSPosList* track = scene.Tracks->Get(t)) count += static_cast<std::size_t>(track->Count() / step + 1);
    }
    drawing.Points.reserve(count);
    for (int t = 0; t < scene.Tracks->Count(); ++t) {
        const TGPSPosList* track = scene.Tracks->Get(t);
        if (track == nullptr) continue;
        // Pushed before any point, so a track without valid positions stays as an empty range. A
        // null track gets no entry.
        drawing.Starts.push_back(drawing.Points.size());
        const int last = track->Count() - 1;
        for (int j = 0; j <= last; j += step) {
            const TGPSPos* pos = track->Get(j);
            // The map never draws invalid positions, whatever the options say.
            if (!pos->IsValid()) continue;
            const TPointD p = projection.Project(pos->Lon, pos->Lat);
            const TColor32 colour = scene.Colours != nullptr ? scene.Colours->TrackColour(*track, j) : 0xFF000000u;
            drawing.Points.push_back({p.X, p.Y, colour});
        }
    }
    return drawing;
}

TTrackDrawing ThinTracks(const TTrackDrawing& drawing, double minStep) {
    TTrackDrawing thin;
    thin.PenWidth = drawing.PenWidth;
    thin.Starts.reserve(drawing.Starts.size());
    const double min2 = minStep * minStep;
    for (std::size_t t = 0; t < drawing.Starts.size(); ++t) {
        const std::size_t first = drawing.Starts[t];
        const std::size_t end = t + 1 < drawing.Starts.size() ? drawing.Starts[t + 1] : drawing.Points.size();
        thin.Starts.push_back(thin.Points.size());
        if (first >= end) continue;
        thin.Points.push_back(drawing.Points[first]);
        for (std::size_t i = first + 1; i < end; ++i) {
            const TTrackPoint& p = drawing.Points[i];
            const TTrackPoint& kept = thin.Points.back();
            const double dx = p.X - kept.X, dy = p.Y - kept.Y;
            // A track's last point is kept however near it lies. With MinStep 2 and X = 0, 1, 2, 3
            // on a line, 0, 2 and 3 remain.
            if (i + 1 == end || dx * dx + dy * dy >= min2) thin.Points.push_back(p);
        }
    }
    return thin;
}

}  // namespace velomar
