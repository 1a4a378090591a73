// The tracks placed on the map's surface: the positions drawn, where, and
// where each track begins.
#include <gtest/gtest.h>

#include <vector>

#include "map/track_projection.h"

namespace velomar {
namespace {

void AddPos(TGPSPosList& track, double lon, double lat, int quality) {
    TGPSPos pos;
    pos.Lon = lon;
    pos.Lat = lat;
    pos.Quality = quality;
    track.Add(std::move(pos));
}

TEST(TrackProjection, ValidPositionsAtTheStepOnTheSurface) {
    TVelomarList tracks;
    TGPSPosList& first = *tracks.AddTrack();
    AddPos(first, 8.00, 48.00, 1);
    AddPos(first, 8.01, 48.02, 1);
    AddPos(first, 8.02, 48.04, 0);  // invalid
    AddPos(first, 8.03, 48.05, 1);
    TGPSPosList& second = *tracks.AddTrack();
    AddPos(second, 8.05, 48.00, 2);

    TTrackScene scene;
    scene.Tracks = &tracks;
    // 1000 pixels a degree east, 2000 north; 8 E at column 0, 48 N on the bottom row 100.
    scene.Calibration = {8.0, 48.0, 1000, 2000};
    scene.PenWidth = 3;
    const TTrackDrawing drawing = ProjectTracks(scene, 101);
    EXPECT_EQ(drawing.PenWidth, 3);
    ASSERT_EQ(drawing.Points.size(), 4u);
    EXPECT_EQ(drawing.Starts, (std::vector<std::size_t>{0, 3}));
    // By hand: x = (lon - 8) * 1000, y = 100 - (lat - 48) * 2000.
    const double expected[][2] = {{0, 100}, {10, 60}, {30, 0}, {50, 100}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(drawing.Points[i].X, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(drawing.Points[i].Y, expected[i][1], 1e-9) << i;
        EXPECT_EQ(drawing.Points[i].Colour, 0xFF000000u) << i;  // without colours: opaque black
    }

    // Every second position: 0 and the invalid 2 of the first track, 0 of the second.
    scene.Step = 2;
    const TTrackDrawing fast = ProjectTracks(scene, 101);
    ASSERT_EQ(fast.Points.size(), 2u);
    EXPECT_EQ(fast.Starts, (std::vector<std::size_t>{0, 1}));
    EXPECT_NEAR(fast.Points[1].X, 50, 1e-9);
    // A step below one is one.
    scene.Step = 0;
    EXPECT_EQ(ProjectTracks(scene, 101).Points.size(), 4u);

    scene.Tracks = nullptr;
    const TTrackDrawing none = ProjectTracks(scene, 101);
    EXPECT_TRUE(none.Points.empty());
    EXPECT_TRUE(none.Starts.empty());
}

TEST(TrackProjection, WebMercatorPlacesPositionsInTheWorldSquare) {
    TVelomarList tracks;
    TGPSPosList& track = *tracks.AddTrack();
    AddPos(track, 0, 0, 1);
    AddPos(track, -180, 0, 1);
    AddPos(track, 90, 66.51326044311186, 1);  // tan(pi/4 + lat/2) = e^(pi/2): a quarter of the world up
    TTrackScene scene;
    scene.Tracks = &tracks;
    const TTrackDrawing drawing = ProjectTracks(scene, TMercatorProjection(1024));
    ASSERT_EQ(drawing.Points.size(), 3u);
    const double expected[][2] = {{512, 512}, {0, 512}, {768, 256}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(drawing.Points[i].X, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(drawing.Points[i].Y, expected[i][1], 1e-6) << i;
    }
}

TEST(TrackProjection, ThinningKeepsEndsAndPointsAStepApart) {
    TTrackDrawing drawing;
    drawing.PenWidth = 2;
    // Track one along x: 0, 0.4, 0.8, 1.2, 5, 5.3; track two a single point; track three empty.
    for (double x : {0.0, 0.4, 0.8, 1.2, 5.0, 5.3}) drawing.Points.push_back({x, 0, TColor32(x * 10)});
    drawing.Points.push_back({9, 9, 7});
    drawing.Starts = {0, 6, 7};
    const TTrackDrawing thin = ThinTracks(drawing, 1.0);
    EXPECT_EQ(thin.PenWidth, 2);
    // Kept: 0 (first), 1.2 (1.2 from 0), 5 (3.8 from 1.2), 5.3 (the last); then 9; nothing.
    std::vector<double> xs;
    for (const TTrackPoint& p : thin.Points) xs.push_back(p.X);
    EXPECT_EQ(xs, (std::vector<double>{0, 1.2, 5, 5.3, 9}));
    EXPECT_EQ(thin.Starts, (std::vector<std::size_t>{0, 4, 5}));
    EXPECT_EQ(thin.Points[2].Colour, TColor32(50));
    // A step of 0 keeps everything.
    EXPECT_EQ(ThinTracks(drawing, 0).Points.size(), drawing.Points.size());
}

}  // namespace
}  // namespace velomar
