// The parts of a comparison: moments on one axis, the reference at a moment,
// the error series and its value kinds, the figures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "compare/error_series.h"
#include "compare/error_stats.h"
#include "compare/log_moments.h"
#include "compare/reference.h"
#include "compare_fixture.h"

namespace velomar {
namespace {

using test::AddAt;
using test::Offset;
using test::TPlace;

const TPlace kHere{51.4779, -0.0015, 100};
const double kDay = EncodeDate(2023, 6, 30);

bool IsNaN(double v) { return v != v; }

// ---- moments ----

TEST(LogMoments, DatesCarriedOverMidnightAndBackFromTheFirstDate) {
    TGPSPosList track;
    AddAt(track, 0, 86398, kHere);        // before the first date, the day before midnight
    AddAt(track, 0, 86399, kHere, 0);     // invalid: no moment, no part in the days
    AddAt(track, kDay + 1, 0, kHere);     // the first date
    AddAt(track, 0, 1, kHere);            // without a date: the day of the one before
    AddAt(track, 0, 86399, kHere, 0);     // invalid again
    AddAt(track, 0, 2, kHere);
    const TLogMoments m = MomentsOf(track);
    EXPECT_TRUE(m.HasDates);
    EXPECT_EQ(m.ValidCount, 4);
    const double midnight = (kDay + 1) * SecsPerDay;
    EXPECT_NEAR(m.Seconds[0], midnight - 2, 1e-6);
    EXPECT_TRUE(IsNaN(m.Seconds[1]));
    EXPECT_NEAR(m.Seconds[2], midnight, 1e-6);
    EXPECT_NEAR(m.Seconds[3], midnight + 1, 1e-6);
    EXPECT_NEAR(m.Seconds[5], midnight + 2, 1e-6);
    EXPECT_NEAR(m.First, midnight - 2, 1e-6);
    EXPECT_NEAR(m.Last, midnight + 2, 1e-6);
}

TEST(LogMoments, ALogWithoutDatesCountsItsMidnights) {
    TGPSPosList track;
    AddAt(track, 0, 86399, kHere);
    AddAt(track, 0, 0.5, kHere);
    AddAt(track, 0, 50000, kHere);
    AddAt(track, 0, 10, kHere);  // more than 12 h back: a second midnight
    const TLogMoments m = MomentsOf(track);
    EXPECT_FALSE(m.HasDates);
    EXPECT_NEAR(m.Seconds[1], 86400.5, 1e-6);
    EXPECT_NEAR(m.Seconds[3], 2 * 86400 + 10, 1e-6);
}

TEST(LogMoments, PositionsSharingASecondAreSpreadOverIt) {
    // 10 Hz with whole seconds: 4 positions in the first second (the log
    // began at .6), 10, 10, 10, then 3 (it ended at .2); a 1 Hz log as it is.
    TGPSPosList track;
    const int counts[] = {4, 10, 10, 10, 3};
    for (int sec = 0; sec < 5; ++sec) {
        for (int j = 0; j < counts[sec]; ++j) AddAt(track, kDay, 100 + sec, kHere);
    }
    const TLogMoments m = MomentsOf(track);
    EXPECT_EQ(m.PerSecond, 10);
    const double base = kDay * SecsPerDay + 100;
    const std::pair<int, double> expected[] = {{0, 0.6}, {3, 0.9}, {4, 1.0}, {5, 1.1}, {13, 1.9}, {34, 4.0}, {36, 4.2}};
    for (const auto& [index, at] : expected) {
        EXPECT_NEAR(m.Seconds[static_cast<std::size_t>(index)] - base, at, 1e-5) << index;
    }
    TGPSPosList slow;
    for (int sec = 0; sec < 5; ++sec) AddAt(slow, kDay, 100 + sec, kHere);
    AddAt(slow, kDay, 104, kHere);  // one second written twice
    const TLogMoments one = MomentsOf(slow);
    EXPECT_EQ(one.PerSecond, 1);
    EXPECT_NEAR(one.Seconds[3] - base, 3, 1e-5);
    EXPECT_NEAR(one.Seconds[5] - base, 4, 1e-5);  // at 1 Hz a second written twice stays one moment
}

TEST(LogMoments, TheFractionsTheLogWroteComeBeforeTheSpread) {
    // Fixes at .0, .5 and .75 of one second, then .0 of the next: with the
    // fractions as logged; without, spread by the rate (3 in the first second).
    TGPSPosList track;
    for (int j = 0; j < 3; ++j) AddAt(track, kDay, 100, kHere);
    AddAt(track, kDay, 101, kHere);
    const double base = kDay * SecsPerDay + 100;
    const std::vector<float> fractions = {0, 0.5f, 0.75f, 0};
    const TLogMoments logged = MomentsOf(track, fractions);
    const double expected[] = {0, 0.5, 0.75, 1};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(logged.Seconds[i] - base, expected[i], 1e-5) << i;
    const std::vector<float> none(4, 0.0f);
    const TLogMoments spread = MomentsOf(track, none);
    EXPECT_NEAR(spread.Seconds[1] - base, 1.0 / 3, 1e-5);
}

TEST(LogMoments, ALogWithoutDatesLiesOnTheDayItsTimesFallInto) {
    struct TCase {
        double DatedFrom, DatedTo;      // seconds of the day of kDay
        double UndatedFrom, UndatedTo;  // time of day
        int Day;                        // expected, from kDay
    };
    const TCase cases[] = {
        {11 * 3600, 14 * 3600, 12 * 3600, 13 * 3600, 0},
        {23 * 3600, 25 * 3600, 600, 1200, 1},             // after the dated log's midnight
        {23 * 3600, 25 * 3600, 23.5 * 3600, 23.9 * 3600, 0},
        {10 * 3600, 11 * 3600, 20 * 3600, 21 * 3600, 0},  // no overlap: the closest day
    };
    for (const TCase& c : cases) {
        TGPSPosList dated, undated;
        AddAt(dated, kDay + std::floor(c.DatedFrom / 86400), std::fmod(c.DatedFrom, 86400), kHere);
        AddAt(dated, kDay + std::floor(c.DatedTo / 86400), std::fmod(c.DatedTo, 86400), kHere);
        AddAt(undated, 0, c.UndatedFrom, kHere);
        AddAt(undated, 0, c.UndatedTo, kHere);
        EXPECT_EQ(DaysOntoDates(MomentsOf(undated), MomentsOf(dated)), static_cast<int>(kDay) + c.Day)
            << c.UndatedFrom;
    }
}

// ---- the reference at a moment ----

TEST(Reference, InterpolatedBetweenNeighboursAtMostTwoSecondsApart) {
    // Moments 0, 1, 2, 4 (2 s: still interpolated), 7 (3 s: a gap).
    TGPSPosList track;
    const double t0 = 12 * 3600;
    for (double t : {0.0, 1.0, 2.0, 4.0, 7.0}) AddAt(track, kDay, t0 + t, Offset(kHere, 0, 10 * t, t));
    const TReference ref = TReference::OfLog(track);
    ASSERT_EQ(ref.Moments().size(), 5u);
    EXPECT_NEAR(ref.UsualInterval(), 2, 1e-5);  // the median of 1, 1, 2, 3: the upper middle
    const double base = (kDay) * SecsPerDay + t0;
    struct TCase {
        double T;
        bool Has;
        double North;  // of the reference, m from kHere
    };
    const TCase cases[] = {{-0.5, false, 0}, {0, true, 0},    {0.25, true, 2.5}, {2, true, 20},
                           {3, true, 30},    {5, false, 0},   {7, true, 70},     {7.5, false, 0}};
    std::size_t hint = 0;
    for (const TCase& c : cases) {
        TReferenceSample p;
        ASSERT_EQ(ref.At(base + c.T, p, hint), c.Has) << c.T;
        if (!c.Has) continue;
        const TEnu enu = LocalEnu(kHere.Lat, kHere.Lon, kHere.Height, p.Lat, p.Lon, p.Height);
        EXPECT_NEAR(enu.North, c.North, 1e-4) << c.T;
        // Moments of a day 45,107 days from the scale's zero are kept to half a microsecond.
        EXPECT_NEAR(p.Height, kHere.Height + c.T, 1e-5) << c.T;
        // Alone at 7 (its neighbour 3 s away): no direction.
        EXPECT_EQ(p.HasDirection, c.T != 7) << c.T;
    }
}

TEST(Reference, TimesRunningBackAreTakenInOrder) {
    TGPSPosList track;
    AddAt(track, kDay, 100, Offset(kHere, 0, 0, 0));
    AddAt(track, kDay, 102, Offset(kHere, 0, 20, 0));
    AddAt(track, kDay, 101, Offset(kHere, 0, 10, 0));
    AddAt(track, kDay, 101, Offset(kHere, 0, 99, 0));  // the same moment again: left out
    const TReference ref = TReference::OfLog(track);
    ASSERT_EQ(ref.Moments().size(), 3u);
    TReferenceSample p;
    std::size_t hint = 0;
    ASSERT_TRUE(ref.At(kDay * SecsPerDay + 101.5, p, hint));
    EXPECT_NEAR(LocalEnu(kHere.Lat, kHere.Lon, kHere.Height, p.Lat, p.Lon, p.Height).North, 15, 1e-4);
}

// The errors of a position East, North, Up from a reference that moves north
// at Speed m/s, or east.
TEST(ErrorAgainst, AlongAndCrossFollowTheReferencesTravel) {
    struct TCase {
        double StepEast, StepNorth;  // the reference's step in 1 s, m
        double East, North;          // the position's error
        double Along, Cross;         // NaN: no direction
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {0, 20, 3, 4, 4, 3},       // north: ahead is north, right is east
        {20, 0, 3, 4, 3, -4},      // east: ahead is east, right is south
        {-20, 0, 3, 4, -3, 4},     // west
        {0.3, 0.3, 3, 4, none, none},  // 0.42 m/s: standing still
    };
    for (const TCase& c : cases) {
        TGPSPosList ref;
        AddAt(ref, kDay, 10, kHere);
        AddAt(ref, kDay, 11, Offset(kHere, c.StepEast, c.StepNorth, 0));
        const TReference reference = TReference::OfLog(ref);
        TReferenceSample p;
        std::size_t hint = 0;
        ASSERT_TRUE(reference.At(kDay * SecsPerDay + 10, p, hint));
        const TPlace at = Offset(kHere, c.East, c.North, 1.5);
        const TErrorParts e = ErrorAgainst(p, true, at.Lat, at.Lon, at.Height);
        // Up: a point 5 m away at the same height is d² / 2R = 2 µm below the frame.
        EXPECT_NEAR(e.East, c.East, 1e-5);
        EXPECT_NEAR(e.North, c.North, 1e-5);
        EXPECT_NEAR(e.Up, 1.5, 1e-5);
        if (c.Along == c.Along) {
            EXPECT_NEAR(e.Along, c.Along, 1e-3) << c.StepEast;
            EXPECT_NEAR(e.Cross, c.Cross, 1e-3) << c.StepEast;
        } else {
            EXPECT_TRUE(IsNaN(e.Along) && IsNaN(e.Cross)) << c.StepEast;
        }
    }
}

// ---- the series and the value kinds ----

TEST(ErrorSeries, OneEntryPerValidPositionReadThroughTheTrackSettings) {
    TGPSPosList track;
    AddAt(track, kDay, 100, Offset(kHere, 3, 4, 1));
    AddAt(track, kDay, 101, Offset(kHere, 0, 0, 0), 0);  // invalid: no entry
    AddAt(track, kDay, 102, Offset(kHere, -6, 8, -2), 4);
    const TReference point = TReference::FixedPoint(kHere.Lat, kHere.Lon, kHere.Height);
    const std::vector<TErrorSeries> all = ComputeErrors(point, {&track});
    ASSERT_EQ(all.size(), 1u);
    const TErrorSeries& s = all[0];
    EXPECT_EQ(s.Entries().size(), 2u);
    EXPECT_EQ(s.ComparedCount(), 2);
    EXPECT_EQ(s.EntryOf(1), nullptr);
    ASSERT_NE(s.EntryOf(2), nullptr);
    EXPECT_EQ(s.EntryOf(2)->Quality, 4);

    TTrackSettings settings;
    EXPECT_TRUE(IsNaN(track.Value(vk::ErrorHorizontal, 0, settings)));  // no errors given
    settings.Errors = &s;
    EXPECT_NEAR(track.Value(vk::ErrorHorizontal, 0, settings), 5, 1e-5);
    EXPECT_NEAR(track.Value(vk::ErrorVertical, 2, settings), -2, 1e-5);
    EXPECT_TRUE(IsNaN(track.Value(vk::ErrorAlong, 0, settings)));  // a fixed point: no direction
    EXPECT_TRUE(IsNaN(track.Value(vk::ErrorHorizontal, 1, settings)));
    // The other kinds do not see the errors.
    EXPECT_EQ(track.Value(vk::Height, 0, settings), track.Value(vk::Height, 0, TTrackSettings{}));
    double min = 0, max = 0;
    track.MinMax(vk::ErrorHorizontal, min, max, settings);
    EXPECT_NEAR(min, 5, 1e-5);
    EXPECT_NEAR(max, 10, 1e-5);
    track.MinMax(vk::ErrorVertical, min, max, settings);
    EXPECT_NEAR(min, -2, 1e-5);
    EXPECT_NEAR(max, 1, 1e-5);
    track.MinMax(vk::ErrorHorizontal, min, max, TTrackSettings{});
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, -1);
    for (TValueKind kind : kErrorKinds) {
        EXPECT_TRUE(KindHasValue(kind));
        EXPECT_EQ(ValueKindText(kind).Unit, "m");
    }
    EXPECT_EQ(ValueKindText(vk::ErrorHorizontal).Caption, "Abweichung horizontal");
    EXPECT_EQ(ValueKindText(vk::ErrorVertical).Caption, "Abweichung H\xF6he");
    EXPECT_EQ(ValueKindText(vk::ErrorAlong).Caption, "Abweichung l\xE4ngs");
    EXPECT_EQ(ValueKindText(vk::ErrorCross).Caption, "Abweichung quer");
}

TEST(ErrorSeries, TheSameOnOneThreadAndOnMany) {
    // Three logs of 40,000 positions, every seventh invalid, against a
    // reference log: chunks of the entries split over the threads.
    TGPSPosList ref;
    for (int i = 0; i < 40000; ++i) AddAt(ref, kDay, 3600 + i, Offset(kHere, 0, 10.0 * i, 0));
    std::vector<TGPSPosList> logs(3);
    for (int l = 0; l < 3; ++l) {
        for (int i = 0; i < 40000; ++i) {
            AddAt(logs[static_cast<std::size_t>(l)], kDay, 3600.5 + i - l, Offset(kHere, l + 0.5, 10.0 * i, 0),
                  i % 7 == 0 ? 0 : 1);
        }
    }
    const TReference reference = TReference::OfLog(ref);
    const std::vector<const TGPSPosList*> tracks = {&logs[0], &logs[1], &logs[2]};
    const auto one = ComputeErrors(reference, tracks, 1);
    const auto many = ComputeErrors(reference, tracks, 8);
    for (std::size_t l = 0; l < 3; ++l) {
        ASSERT_EQ(one[l].Entries().size(), many[l].Entries().size());
        EXPECT_EQ(one[l].ComparedCount(), many[l].ComparedCount());
        for (std::size_t k = 0; k < one[l].Entries().size(); ++k) {
            const TPositionError& a = one[l].Entries()[k];
            const TPositionError& b = many[l].Entries()[k];
            ASSERT_TRUE((a.East == b.East || (IsNaN(a.East) && IsNaN(b.East))) && a.Moment == b.Moment) << l << " " << k;
        }
        // Log 0's positions lie half a second after the reference's, at the
        // reference's places of half a second before: 5 m behind it (south),
        // 0.5 m east, to its right.
        const TPositionError* e = one[l].EntryOf(1);
        ASSERT_NE(e, nullptr);
        if (l == 0) {
            EXPECT_NEAR(e->North, -5, 1e-3);
            EXPECT_NEAR(e->East, 0.5, 1e-3);
            EXPECT_NEAR(e->Along, -5, 1e-3);
            EXPECT_NEAR(e->Cross, 0.5, 1e-3);
        }
    }
    EXPECT_EQ(one[0].ComparedCount(), 40000 - 40000 / 7 - 1 - 1);  // valid ones less the last (after the reference)
}

// ---- the figures ----

TEST(ErrorStats, FiguresOfAHandfulOfErrors) {
    // Errors E, N, U: (3,4,1) (0,1,-2) (-1,0,0) (6,8,3) (0,0,0); horizontal
    // 5 1 1 10 0. Worked out by hand (and in a few lines of Python):
    // means 1.6 2.6 0.4; std (n - 1) 2.880972 3.435113 1.816590; CEP50 the
    // 3rd of 0 1 1 5 10 = 1, CEP95 the 5th = 10; 2DRMS 2 sqrt(127 / 5) =
    // 10.079683; |U| 95 %: the 5th of 0 0 1 2 3 = 3; RMS 3D sqrt(141 / 5) = 5.310367.
    TGPSPosList track;
    const double errors[][3] = {{3, 4, 1}, {0, 1, -2}, {-1, 0, 0}, {6, 8, 3}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) AddAt(track, kDay, i, Offset(kHere, errors[i][0], errors[i][1], errors[i][2]), i == 4 ? 2 : 1);
    AddAt(track, kDay, 5, kHere, 0);
    const TReference point = TReference::FixedPoint(kHere.Lat, kHere.Lon, kHere.Height);
    const auto series = ComputeErrors(point, {&track});
    const TErrorStats s = ErrorStatsOf(series[0], point);
    EXPECT_EQ(s.Valid, 5);
    EXPECT_EQ(s.Compared, 5);
    EXPECT_EQ(s.WithoutReference, 0);
    EXPECT_NEAR(s.Availability, 5.0 / 6, 1e-12);
    constexpr double kTol = 1e-4;
    EXPECT_NEAR(s.MeanEast, 1.6, kTol);
    EXPECT_NEAR(s.MeanNorth, 2.6, kTol);
    EXPECT_NEAR(s.MeanUp, 0.4, kTol);
    EXPECT_NEAR(s.StdEast, 2.880972, kTol);
    EXPECT_NEAR(s.StdNorth, 3.435113, kTol);
    EXPECT_NEAR(s.StdUp, 1.816590, kTol);
    EXPECT_NEAR(s.Cep50, 1, kTol);
    EXPECT_NEAR(s.Cep95, 10, kTol);
    EXPECT_NEAR(s.R95, 10, kTol);
    EXPECT_NEAR(s.Drms2, 10.079683, kTol);
    EXPECT_NEAR(s.MaxHorizontal, 10, kTol);
    EXPECT_NEAR(s.Vertical95, 3, kTol);
    EXPECT_NEAR(s.Rms3D, 5.310367, kTol);

    // Quality 1 only: the fifth (quality 2) is left out.
    const TErrorStats q = ErrorStatsOf(series[0], point, TQualityFilter::Of(1));
    EXPECT_EQ(q.Compared, 4);
    EXPECT_NEAR(q.MeanEast, 2, kTol);
    EXPECT_NEAR(q.Cep50, 1, kTol);  // the 2nd of 1 1 5 10
    // Nothing passes: every figure missing, none made up.
    const TErrorStats none = ErrorStatsOf(series[0], point, TQualityFilter::RtkFixed());
    EXPECT_EQ(none.Compared, 0);
    EXPECT_TRUE(IsNaN(none.Cep50) && IsNaN(none.MeanEast) && IsNaN(none.Drms2) && IsNaN(none.StdUp));
    // A point without height: the vertical figures are missing, the others stay.
    const TReference flat = TReference::FixedPoint(kHere.Lat, kHere.Lon, std::nullopt);
    const TErrorStats f = ErrorStatsOf(ComputeErrors(flat, {&track})[0], flat);
    EXPECT_TRUE(IsNaN(f.MeanUp) && IsNaN(f.StdUp) && IsNaN(f.Vertical95) && IsNaN(f.Rms3D));
    EXPECT_NEAR(f.Cep95, 10, kTol);
}

TEST(ErrorStats, NearestRankPercentiles) {
    struct TCase {
        int N, Percent;
        float Expected;  // of the values 1 .. N
    };
    const TCase cases[] = {{1, 50, 1}, {1, 95, 1}, {2, 50, 1}, {20, 95, 19}, {21, 95, 20}, {100, 50, 50}, {100, 95, 95}, {101, 50, 51}};
    for (const TCase& c : cases) {
        std::vector<float> values;
        for (int i = c.N; i >= 1; --i) values.push_back(static_cast<float>(i));
        EXPECT_EQ(NearestRankPercentile(values, c.Percent), c.Expected) << c.N << " " << c.Percent;
    }
    std::vector<float> empty;
    EXPECT_TRUE(IsNaN(NearestRankPercentile(empty, 50)));
}

TEST(ErrorStats, StandardDeviationNeedsTwo) {
    TGPSPosList track;
    AddAt(track, kDay, 0, Offset(kHere, 1, 0, 0));
    const TReference point = TReference::FixedPoint(kHere.Lat, kHere.Lon, kHere.Height);
    const TErrorStats s = ErrorStatsOf(ComputeErrors(point, {&track})[0], point);
    EXPECT_EQ(s.Compared, 1);
    EXPECT_TRUE(IsNaN(s.StdEast));
    EXPECT_NEAR(s.Cep50, 1, 1e-5);
}

}  // namespace
}  // namespace velomar
