#include "track/gps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

TGPSPos At(double lat, double lon, double quality = 1) {
    TGPSPos p;
    p.Lat = lat;
    p.Lon = lon;
    p.Quality = quality;
    return p;
}

TSatellit Sat(int prn, double snr = 30) {
    TSatellit s;
    s.PRN = prn;
    s.Elevation = 10 * prn;
    s.Azimuth = 20 * prn;
    s.SNR = snr;
    return s;
}

// The user's geoid correction as the settings file of a first start has it.
TTrackSettings UserGeoid(double separation = -48) {
    TTrackSettings settings;
    settings.UserGeoid = true;
    settings.UserGeoidSep = separation;
    return settings;
}

TEST(Lists, GetAnswersNullOutsideTheList) {
    TVelomarList tracks;
    EXPECT_EQ(tracks.Get(0), nullptr);
    TGPSPosList* track = tracks.AddTrack();
    EXPECT_EQ(tracks.Get(-1), nullptr);
    EXPECT_EQ(tracks.Get(1), nullptr);
    EXPECT_EQ(tracks.Get(0), track);
    track->Add(At(1, 1));
    EXPECT_EQ(track->Get(-1), nullptr);
    EXPECT_EQ(track->Get(1), nullptr);
    TSatellitList sats;
    sats.Add(Sat(3));
    // Outside the list: a default satellite, not the one next to it.
    for (int outside : {-1, 1}) {
        EXPECT_EQ(sats.At(outside).PRN, 0) << outside;
        EXPECT_EQ(sats.At(outside).SNR, 0) << outside;
    }
    EXPECT_EQ(sats.At(0).PRN, 3);
}

TEST(Distance, FlatEarthConstants) {
    EXPECT_EQ(At(48, 11).DistanceTo(At(48, 11)), 0);
    EXPECT_NEAR(At(10, 0).DistanceTo(At(11, 0)), 111.12, 1e-9);
    EXPECT_NEAR(At(-40, 0).DistanceTo(At(-41, 0)), 111.12, 1e-9);
    // A step of 1 degree north is 111.12 km at any longitude, far from the zero meridian too.
    for (double lon : {30.0, -119.0, 179.5, -179.5}) {
        EXPECT_NEAR(At(10, lon).DistanceTo(At(11, lon)), 111.12, 1e-9) << lon;
        EXPECT_NEAR(At(47, lon).DistanceTo(At(46, lon)), 111.12, 1e-9) << lon;
    }
    EXPECT_DOUBLE_EQ(At(0, 0).DistanceTo(At(0, 1)), 111.31954);
    // The east step is taken at the mean latitude: 1 degree east at 48.5 degrees north.
    const double dx = std::cos(48.5 * M_PI / 180) * 111.31954;
    const double expected = std::sqrt(dx * dx + 111.12 * 111.12);
    EXPECT_NEAR(At(48, 11).DistanceTo(At(49, 12)), expected, 1e-9);
    EXPECT_NEAR(At(49, -120).DistanceTo(At(48, -119)), expected, 1e-9);
}

TEST(Distance, AcrossThe180thMeridianTakesTheShortWay) {
    const double d = At(0, 179.9).DistanceTo(At(0, -179.9));
    EXPECT_NEAR(d, 0.2 * 111.31954, 1e-9);
    EXPECT_DOUBLE_EQ(At(0, -179.9).DistanceTo(At(0, 179.9)), d);
    // Exactly 180 degrees apart is not "more than 180": unchanged.
    EXPECT_DOUBLE_EQ(At(0, 90).DistanceTo(At(0, -90)), 180 * 111.31954);
}

TEST(Track, AddFixesRunningDistances) {
    TGPSPosList track;
    EXPECT_EQ(track.Add(At(0, 0)), 0);
    EXPECT_EQ(track.Add(At(1, 0, 0)), 1);  // invalid positions count as well
    EXPECT_EQ(track.Add(At(2, 0)), 2);
    EXPECT_EQ(track.Get(0)->DistPrev, 0);
    EXPECT_EQ(track.Get(0)->DistTotal, 0);
    EXPECT_DOUBLE_EQ(track.Get(1)->DistPrev, 111.12);
    EXPECT_EQ(track.Get(1)->DistTotal, track.Get(1)->DistPrev);
    EXPECT_DOUBLE_EQ(track.Get(2)->DistTotal, 222.24);
    EXPECT_EQ(track.TotalDistance(), track.Get(2)->DistTotal);
    // The running sum is fixed when adding.
    track.Get(2)->Lat = 5;
    EXPECT_DOUBLE_EQ(track.Get(2)->DistTotal, 222.24);
    EXPECT_DOUBLE_EQ(track.TotalDistance(), 5 * 111.12);
}

TEST(Track, PositionsKeepTheirPlaceWhileTheTrackGrows) {
    TGPSPosList track;
    track.Add(At(1, 1));
    const TGPSPos* first = track.Get(0);
    for (int i = 0; i < 40000; ++i) track.Add(At(1, 1 + i * 1e-5));
    EXPECT_EQ(track.Get(0), first);
    EXPECT_EQ(track.Count(), 40001);
    EXPECT_DOUBLE_EQ(track.Get(40000)->Lon, 1 + 39999 * 1e-5);
    track.Clear();
    EXPECT_EQ(track.Count(), 0);
    EXPECT_EQ(track.Add(At(2, 2)), 0);
}

// The place of position I along a made-up route: every step a different length.
TGPSPos Route(int i) {
    TGPSPos p = At(48 + 1e-5 * i + 3e-6 * (i % 7), 11 + 2e-5 * i);
    p.Time = i;
    if (i % 3 == 0) p.Satellites.Add(Sat(i % 32));
    return p;
}

// Splice keeps a track's first positions and takes another's over from some
// place on: the result is the track that adding the positions one by one
// gives, bit for bit, across the borders of the chunks (2 MiB of positions
// each) on both sides; positions added after it follow on.
TEST(Track, SpliceGivesWhatAddingOneByOneGives) {
    struct Case {
        int own, keep, other, first;
    };
    const int chunk = static_cast<int>((std::size_t{2} << 20) / sizeof(TGPSPos));
    const Case cases[] = {
        {100, 60, 80, 10},                                // all within one chunk
        {chunk + 6000, chunk + 1000, 2 * chunk, 5},       // kept part ends inside a chunk
        {chunk + 6000, chunk, 2 * chunk, chunk},          // both on chunk borders
        {chunk + 6000, 0, 2 * chunk, chunk + 200},        // nothing kept, other's second chunk onwards
        {3 * chunk, 3 * chunk - 1, chunk + 200, 0},       // the whole other list
        {500, 500, 500, 500},                             // nothing taken over
        {0, 0, 20, 3},                                    // an empty track
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.own << " " << c.keep << " " << c.other << " " << c.first);
        TGPSPosList track, other, expected;
        for (int i = 0; i < c.own; ++i) track.Add(Route(i));
        // The other list's positions are a route of their own, far from this one.
        for (int j = 0; j < c.other; ++j) other.Add(Route(1000000 + j));
        for (int i = 0; i < c.keep; ++i) expected.Add(Route(i));
        for (int j = c.first; j < c.other; ++j) expected.Add(Route(1000000 + j));
        track.Splice(c.keep, other, c.first);
        EXPECT_EQ(other.Count(), 0);
        const auto expectSame = [&] {
            ASSERT_EQ(track.Count(), expected.Count());
            for (int i = 0; i < track.Count(); ++i) {
                const TGPSPos& got = *track.Get(i);
                const TGPSPos& want = *expected.Get(i);
                ASSERT_EQ(got.Time, want.Time) << i;
                ASSERT_EQ(got.Lat, want.Lat) << i;
                ASSERT_EQ(got.DistPrev, want.DistPrev) << i;
                ASSERT_EQ(got.DistTotal, want.DistTotal) << i;
                ASSERT_EQ(got.Satellites.Count(), want.Satellites.Count()) << i;
                if (got.Satellites.Count() > 0) ASSERT_EQ(got.Satellites.At(0).PRN, want.Satellites.At(0).PRN) << i;
            }
        };
        for (int round = 0; round < 2; ++round) {
            expectSame();
            // More positions after the splice, across a chunk border.
            for (int k = 0; k < chunk + 100; ++k) {
                track.Add(Route(2000000 + k));
                expected.Add(Route(2000000 + k));
            }
        }
        // Further splices onto the spliced track, each keeping part of the
        // positions the one before took over (a list read in many parts: the
        // stretches are looked up among many).
        std::vector<int> ids;  // the route points of Expected, in order
        for (int i = 0; i < c.keep; ++i) ids.push_back(i);
        for (int j = c.first; j < c.other; ++j) ids.push_back(1000000 + j);
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < chunk + 100; ++k) ids.push_back(2000000 + k);
        }
        for (int again = 0; again < 20; ++again) {
            const int route = 3000000 + 100000 * again;
            const int size = again % 8 == 1 ? chunk + 300 : 100 + 37 * again;
            TGPSPosList more;
            for (int j = 0; j < size; ++j) more.Add(Route(route + j));
            const int keep = track.Count() - 7 - again % 4;
            track.Splice(keep, more, 50);
            ids.resize(static_cast<std::size_t>(keep));
            for (int j = 50; j < size; ++j) ids.push_back(route + j);
            expected.Clear();
            for (const int id : ids) expected.Add(Route(id));
            expectSame();
        }
    }
}

TEST(Satellites, MarkInUseOnlySetsAndStopsAtAMatch) {
    TSatellitList sats;
    sats.Add(Sat(0));
    sats.Add(Sat(5));
    sats.Add(Sat(7));
    sats.Edit(2)->InUse = true;
    std::array<std::int32_t, 12> prns{5, 9};  // the rest are 0
    sats.MarkInUse(prns);
    EXPECT_TRUE(sats.At(0).InUse);  // PRN 0 matches the zeros
    EXPECT_TRUE(sats.At(1).InUse);
    EXPECT_TRUE(sats.At(2).InUse);  // never set back to false
}

TEST(Satellites, CopyFromMakesAnIndependentCopyAndNullEmpties) {
    TSatellitList a;
    a.Add(Sat(1));
    a.Add(Sat(2));
    TSatellitList b;
    b.Add(Sat(9));
    b.CopyFrom(&a);
    ASSERT_EQ(b.Count(), 2);
    b.Edit(0)->SNR = 99;
    EXPECT_EQ(a.At(0).SNR, 30);
    b.CopyFrom(nullptr);
    EXPECT_EQ(b.Count(), 0);
    a.CopyFrom(&b);
    EXPECT_EQ(a.Count(), 0);
}

TEST(Satellites, TailCopiesReachBackToTheFirstPositionWithSatellites) {
    TGPSPosList track;
    for (int i = 0; i < 5; ++i) track.Add(At(1, 1 + i));
    TSatellitList first;
    first.Add(Sat(1));
    track.SetTailSatellites(first);  // no position has any: all get them
    for (int i = 0; i < 5; ++i) EXPECT_EQ(track.Get(i)->Satellites.Count(), 1) << i;

    track.SetTailSatellites(first);  // the last already has some: nothing is copied
    track.Add(At(1, 10));
    track.Add(At(1, 11));
    TSatellitList second;
    second.Add(Sat(2));
    second.Add(Sat(3));
    track.SetTailSatellites(second);
    EXPECT_EQ(track.Get(4)->Satellites.Count(), 1);
    EXPECT_EQ(track.Get(5)->Satellites.Count(), 2);
    EXPECT_EQ(track.Get(6)->Satellites.At(1).PRN, 3);

    // Sats stays with the caller; the copies are independent of it and of each other.
    second.Edit(0)->PRN = 77;
    second.Clear();
    EXPECT_EQ(track.Get(5)->Satellites.At(0).PRN, 2);
    track.Get(5)->Satellites.Edit(0)->SNR = 1;
    track.Get(6)->Satellites.MarkInUse({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(track.Get(6)->Satellites.At(0).SNR, 30);
    EXPECT_FALSE(track.Get(5)->Satellites.At(1).InUse);
    EXPECT_TRUE(track.Get(6)->Satellites.At(1).InUse);

    // A copy of a position outlives the track it came from.
    TGPSPos copy = *track.Get(6);
    track.Clear();
    EXPECT_EQ(copy.Satellites.At(1).PRN, 3);
}

TEST(Satellites, AnEmptyGroupLeavesATailWithoutSatellitesAlone) {
    TGPSPosList track;
    track.Add(At(1, 1));
    TSatellitList none;
    track.SetTailSatellites(none);
    EXPECT_EQ(track.Get(0)->Satellites.Count(), 0);
}

TEST(Values, ValueByKind) {
    TGPSPosList track;
    TGPSPos p = At(48.5, 0);
    p.Height = 545.4;
    p.Speed = 12.5;
    p.SatsInUse = 7;
    p.SatsInView = 11;
    p.HDOP = 1.5;
    p.Date = 36525;
    p.Time = 0.25;
    track.Add(std::move(p));
    track.Add(At(49.5, 0));
    const TTrackSettings s = UserGeoid();
    EXPECT_DOUBLE_EQ(track.Value(vk::Height, 0, s), 497.4);
    EXPECT_EQ(track.Value(vk::Height, 0, TTrackSettings{}), 545.4);
    EXPECT_EQ(track.Value(vk::Speed, 0, s), 12.5);
    EXPECT_EQ(track.Value(vk::SatsInUse, 0, s), 7);
    EXPECT_EQ(track.Value(vk::SatsInView, 0, s), 11);
    EXPECT_EQ(track.Value(vk::HDOP, 0, s), 1.5);
    EXPECT_EQ(track.Value(vk::Lat, 0, s), 48.5);
    EXPECT_EQ(track.Value(vk::Lon, 0, s), 0);
    EXPECT_EQ(track.Value(vk::PointIndex, 1, s), 1);
    EXPECT_EQ(track.Value(vk::DateTime, 0, s), 36525.25);
    EXPECT_NEAR(track.Value(vk::Distance, 1, s), 111.12, 1e-9);
    for (TValueKind none : {0, 8, 11, 13, 255}) EXPECT_EQ(track.Value(none, 0, s), 0) << int(none);
    EXPECT_EQ(track.Value(vk::Speed, -1, s), 0);
    EXPECT_EQ(track.Value(vk::Speed, 2, s), 0);
}

TEST(Values, GeoidCorrectionOnlyWithoutLoggedSeparation) {
    TGPSPos logged;
    logged.Height = 545.4;
    logged.GeoidSep = 46.9;
    TGPSPos bare;
    bare.Height = 545.4;
    const TTrackSettings on = UserGeoid();
    EXPECT_EQ(logged.CorrectedHeight(on), 545.4);
    EXPECT_EQ(logged.GeoidValue(on), 46.9);
    EXPECT_FALSE(logged.UserGeoidUsed(on));
    EXPECT_DOUBLE_EQ(bare.CorrectedHeight(on), 497.4);
    EXPECT_EQ(bare.GeoidValue(on), -48);
    EXPECT_TRUE(bare.UserGeoidUsed(on));
    TTrackSettings off = on;
    off.UserGeoid = false;  // switched off, the value stays
    EXPECT_EQ(bare.CorrectedHeight(off), 545.4);
    EXPECT_EQ(bare.GeoidValue(off), 0);
    EXPECT_FALSE(bare.UserGeoidUsed(off));
    // The defaults (no settings file): no correction.
    EXPECT_EQ(bare.CorrectedHeight(TTrackSettings{}), 545.4);
    EXPECT_FALSE(bare.UserGeoidUsed(TTrackSettings{}));
}

// The heights by the reading of their track. The geoid is a table of our
// own: 45 m at every node, 30 m in the blocks from 20 degrees south on.
TEST(Values, TheReadingOfTheTrackDecidesWhoseSeparationAHeightTakes) {
    TGeoidTable geoid;
    geoid.Need(48.1, 11.5);
    geoid.Need(-30, 150);
    geoid.Fill([](const double*, const double* lat, float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) values[i] = lat[0] < -20 ? 30.0f : 45.0f;
        return true;
    });
    constexpr auto Original = THeightReading::Original;
    constexpr auto Nmea = THeightReading::Nmea;
    constexpr auto AsLogged = THeightReading::AsLogged;
    constexpr auto Auto = TGeoidMode::Auto;
    constexpr auto Fixed = TGeoidMode::Fixed;
    struct Case {
        const char* What;
        THeightReading Reading;
        TGeoidMode Mode;
        bool Table;
        double Lat, Lon, Separation;
        double Height, Geoid;
        bool Used;
    };
    const Case cases[] = {
        {"today's NMEA without a separation: the geoid", Nmea, Auto, true, 48.1, 11.5, 0, 500, 45, true},
        {"another place, another geoid", Nmea, Auto, true, -30, 150, 0, 515, 30, true},
        {"a GGA with a separation is left alone", Nmea, Auto, true, 48.1, 11.5, 46.4, 545, 46.4, false},
        {"the fixed value still", Nmea, Fixed, true, 48.1, 11.5, 0, 497, -48, true},
        {"no table (the grid missing): the fixed value", Nmea, Auto, false, 48.1, 11.5, 0, 497, -48, true},
        {"a place the table has no block for: the fixed value", Nmea, Auto, true, 0, 0, 0, 497, -48, true},
        {"GPSU, PocketGPS today: as they stand", AsLogged, Auto, true, 48.1, 11.5, 0, 545, 0, false},
        {"... also with the fixed value", AsLogged, Fixed, true, 48.1, 11.5, 0, 545, 0, false},
        {"read as of old: the fixed value", Original, Auto, true, 48.1, 11.5, 0, 497, -48, true},
        {"... and a logged separation kept", Original, Fixed, true, 48.1, 11.5, 46.4, 545, 46.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTrackSettings s = UserGeoid();
        s.GeoidMode = c.Mode;
        s.Geoid = c.Table ? &geoid : nullptr;
        TGPSPos p = At(c.Lat, c.Lon);
        p.Height = 545;
        p.GeoidSep = c.Separation;
        EXPECT_DOUBLE_EQ(p.CorrectedHeight(s, c.Reading), c.Height);
        EXPECT_DOUBLE_EQ(p.GeoidValue(s, c.Reading), c.Geoid);
        EXPECT_EQ(p.UserGeoidUsed(s, c.Reading), c.Used);
        // The correction switched off: every height as logged.
        s.UserGeoid = false;
        EXPECT_EQ(p.CorrectedHeight(s, c.Reading), 545);
        EXPECT_FALSE(p.UserGeoidUsed(s, c.Reading));

        // A track measures its positions by its own reading.
        s.UserGeoid = true;
        TGPSPosList track;
        track.SetHeightReading(c.Reading);
        track.Add(std::move(p));
        EXPECT_DOUBLE_EQ(track.Value(vk::Height, 0, s), c.Height);
        double min = 0, max = 0;
        track.MinMax(vk::Height, min, max, s);
        EXPECT_DOUBLE_EQ(min, c.Height);
        EXPECT_DOUBLE_EQ(max, c.Height);
        // Cleared for the next log, it keeps its reading until the load sets it.
        track.Clear();
        EXPECT_EQ(track.HeightReading(), c.Reading);
    }
    // A list made by hand reads as of old.
    EXPECT_EQ(TGPSPosList().HeightReading(), Original);
}

class Extremes : public ::testing::Test {
protected:
    void Fill(std::initializer_list<std::pair<double, double>> speedAndQuality) {
        for (auto [speed, quality] : speedAndQuality) {
            TGPSPos p = At(1, 1, quality);
            p.Speed = speed;
            track_.Add(std::move(p));
        }
    }
    std::pair<double, double> MinMax(TValueKind kind, const TTrackSettings& settings = {}) {
        double min = 0, max = 0;
        track_.MinMax(kind, min, max, settings);
        return {min, max};
    }
    TGPSPosList track_;
};

TEST_F(Extremes, SkipInvalidPositionsUnlessUseInvalid) {
    Fill({{3, 0}, {9, 0}});
    EXPECT_EQ(MinMax(vk::Speed), std::make_pair(-1.0, -1.0));  // the defaults skip them
    TTrackSettings all;
    all.UseInvalid = true;
    EXPECT_EQ(MinMax(vk::Speed, all), std::make_pair(3.0, 9.0));
}

// Heights of a track with and without the invalid position and the user's
// correction of -48 m: 500 with its own separation, 600 and 450 without one,
// 700 without one and without a fix.
TEST_F(Extremes, HeightsAsTheSettingsMeasureThem) {
    const std::array<double, 3> positions[] = {{500, 47, 1}, {600, 0, 1}, {700, 0, 0}, {450, 0, 1}};
    for (const auto& [height, separation, quality] : positions) {
        TGPSPos p = At(1, 1, quality);
        p.Height = height;
        p.GeoidSep = separation;
        track_.Add(std::move(p));
    }
    struct Case {
        bool UseInvalid;
        bool Geoid;
        double Min, Max;
    };
    const Case cases[] = {
        {false, false, 450, 600},
        {false, true, 402, 552},  // 500 keeps its own separation
        {true, false, 450, 700},
        {true, true, 402, 652},
    };
    for (const Case& c : cases) {
        TTrackSettings s = c.Geoid ? UserGeoid() : TTrackSettings{};
        s.UseInvalid = c.UseInvalid;
        EXPECT_EQ(MinMax(vk::Height, s), std::make_pair(c.Min, c.Max)) << c.UseInvalid << c.Geoid;
        // The graph's curve goes through every position, the invalid one too.
        EXPECT_EQ(track_.Value(vk::Height, 0, s), 500);
        EXPECT_EQ(track_.Value(vk::Height, 2, s), c.Geoid ? 652 : 700);
    }
}

TEST_F(Extremes, MinusOneCannotBeToldFromUnset) {
    Fill({{5, 1}, {-1, 1}, {3, 1}});
    EXPECT_EQ(MinMax(vk::Speed), std::make_pair(3.0, 5.0));
}

TEST_F(Extremes, IndexRangeOfTheValidPositions) {
    Fill({{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0}});
    EXPECT_EQ(MinMax(vk::PointIndex), std::make_pair(3.0, 7.0));
    EXPECT_EQ(MinMax(8), std::make_pair(-1.0, -1.0));
}

TEST_F(Extremes, DurationSpansValidPositionsOnly) {
    auto timed = [](double date, double time, double quality) {
        TGPSPos p = At(1, 1, quality);
        p.Date = date;
        p.Time = time;
        return p;
    };
    TGPSPosList track;
    const TTrackSettings valid;
    TTrackSettings all;
    all.UseInvalid = true;
    EXPECT_EQ(track.Duration(valid), 0);
    EXPECT_EQ(track.Duration(all), 0);
    track.Add(timed(40000, 0.5, 1));
    EXPECT_EQ(track.Duration(valid), 0);
    track.Add(timed(40000, 0.75, 0));
    EXPECT_EQ(track.Duration(valid), 0);
    EXPECT_DOUBLE_EQ(track.Duration(all), 0.25);
    track.Add(timed(40001, 0.25, 1));
    EXPECT_DOUBLE_EQ(track.Duration(valid), 0.75);
    // An invalid position after the last valid one: 40000.5 to 40001.5 with it.
    track.Add(timed(40001, 0.5, 0));
    EXPECT_DOUBLE_EQ(track.Duration(valid), 0.75);
    EXPECT_DOUBLE_EQ(track.Duration(all), 1.0);
}

TEST_F(Extremes, OverAllTracks) {
    TVelomarList tracks;
    auto add = [&](TGPSPosList* t, double speed) {
        TGPSPos p = At(1, 1);
        p.Speed = speed;
        t->Add(std::move(p));
    };
    TGPSPosList* a = tracks.AddTrack();
    TGPSPosList* b = tracks.AddTrack();
    add(a, 4);
    add(a, 6);
    add(b, 2);
    add(b, 5);
    double min = 0, max = 0;
    tracks.MinMax(vk::Speed, min, max, TTrackSettings{});
    EXPECT_EQ(min, 2);
    EXPECT_EQ(max, 6);
    // The settings reach every track: an invalid position of the second one counts.
    TGPSPos slow = At(1, 1, 0);
    slow.Speed = 1;
    b->Add(std::move(slow));
    tracks.MinMax(vk::Speed, min, max, TTrackSettings{});
    EXPECT_EQ(min, 2);
    TTrackSettings all;
    all.UseInvalid = true;
    tracks.MinMax(vk::Speed, min, max, all);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 6);
    tracks.Clear();
    tracks.MinMax(vk::Speed, min, max, all);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
}

struct DmsCase {
    double Value;
    const char* Text;
};

class CoordinateText : public ::testing::TestWithParam<DmsCase> {};

TEST_P(CoordinateText, DegreesMinutesSecondsCut) {
    TGPSPos p = At(GetParam().Value, GetParam().Value);
    EXPECT_EQ(p.LatText(), GetParam().Text);
    EXPECT_EQ(p.LonText(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Values, CoordinateText,
                         ::testing::Values(DmsCase{48.1173, "48\xB0 7' 2''"}, DmsCase{0.5, "0\xB0 30' 0''"},
                                           DmsCase{-11.5, "-11\xB0 30' 0''"}, DmsCase{0, "0\xB0 0' 0''"},
                                           DmsCase{-0.25, "-0\xB0 15' 0''"},
                                           // 0.7656 degrees = 45.936 minutes; 0.936 minutes = 56.16 seconds
                                           DmsCase{-119.7656, "-119\xB0 45' 56''"},
                                           DmsCase{179.999, "179\xB0 59' 56''"},
                                           DmsCase{-1e20, "-100000000000000000000\xB0 0' 0''"}));

TEST(DateText, ShortDateOrNN) {
    TScopedFormatSettings german(TFormatSettings::German());
    TGPSPos p;
    EXPECT_EQ(p.DateText(), "<NN>");
    p.Date = EncodeDate(1999, 12, 31);
    EXPECT_EQ(p.DateText(), "31.12.1999");
    TScopedFormatSettings english(TFormatSettings::English());
    EXPECT_EQ(p.DateText(), "12/31/1999");
}

}  // namespace
}  // namespace velomar
