// Cost of colouring every position of a large track, as the graph and the map do
// at each redraw: the first call after a reset pays for the extremes, every
// other call for one value and one blend.
#include <benchmark/benchmark.h>

#include <cmath>

#include "colour/colour_scale.h"
#include "fixed_colours.h"

namespace {

using namespace velomar;

// A track of Count positions with heights along a gentle wave.
TVelomarList& Track(int count) {
    static TVelomarList tracks;
    if (tracks.Count() == 0) {
        TGPSPosList* track = tracks.AddTrack();
        for (int i = 0; i < count; ++i) {
            TGPSPos p;
            p.Quality = 1;
            p.Height = 400 + 300 * std::sin(i / 5000.0);
            p.Speed = 30 + 20 * std::cos(i / 700.0);
            track->Add(std::move(p));
        }
    }
    return tracks;
}

void ColourAll(benchmark::State& state, TColourAlpha alpha, bool resetEachRedraw) {
    TVelomarList& tracks = Track(200000);
    const TGPSPosList& track = *tracks.Get(0);
    TFixedChoice choice;
    TTrackColour colour(alpha);
    colour.ColourWindow = &choice;
    colour.Tracks = &tracks;
    for (auto _ : state) {
        if (resetEachRedraw) colour.Reset();
        TColor32 sum = 0;
        for (int i = 0; i < track.Count(); ++i) sum += colour.TrackColour(track, i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * track.Count());
}

void BM_TrackColourRedraw(benchmark::State& state) { ColourAll(state, TColourAlpha::Opaque, false); }
void BM_TrackColourAfterRebuild(benchmark::State& state) { ColourAll(state, TColourAlpha::Blended, true); }

BENCHMARK(BM_TrackColourRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackColourAfterRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
