// Per-satellite figures of a whole track and the two value kinds of the
// satellites in use, on the hand-counted track of signal_fixture.h.
#include "track/satellite_stats.h"

#include <gtest/gtest.h>

#include "import/load_log.h"
#include "import/progress.h"
#include "test_data.h"
#include "track/signal_fixture.h"

namespace velomar {
namespace {

using S = TGnssSystem;

TEST(SatelliteStats, RowsBySystemThenNumber) {
    TGPSPosList track;
    test::FillSignalTrack(track);
    const TSignalSummary summary = SummariseSignals(track);
    // No system first (the order of TGnssSystem), then G, R, E, C, J; numbers rising.
    const std::vector<TSatelliteKey> expected = {{S::None, 7},    {S::GPS, 5},     {S::GPS, 12}, {S::GLONASS, 70},
                                                 {S::Galileo, 3}, {S::BeiDou, 21}, {S::QZSS, 193}};
    ASSERT_EQ(summary.Satellites.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(summary.Satellites[i].Key, expected[i]) << i;
        EXPECT_EQ(summary.RowOf(expected[i]), static_cast<int>(i));
    }
    EXPECT_EQ(summary.RowOf({S::GPS, 6}), -1);
    EXPECT_EQ(summary.RowOf({S::Galileo, 5}), -1);
    EXPECT_EQ(summary.PositionCount, 4);
}

// Counted by hand from the fixture: a position counts once per satellite; the
// duplicate G5 at position 3 adds neither a report nor its ratio, but makes
// the satellite used there.
TEST(SatelliteStats, FiguresPerSatellite) {
    TGPSPosList track;
    test::FillSignalTrack(track);
    const TSignalSummary summary = SummariseSignals(track);
    struct Case {
        TSatelliteKey Key;
        int First, Last, Seen, Used;
        double SeenShare, UsedShare, MeanSnr, MaxSnr, MeanElevation;
    };
    const Case cases[] = {
        {{S::None, 7}, 3, 3, 1, 0, 0.25, 0.0, 25, 25, 20},
        {{S::GPS, 5}, 0, 3, 3, 3, 0.75, 0.75, 45, 46, 42},      // (46 + 44) / 2; (40 + 42 + 44) / 3
        {{S::GPS, 12}, 0, 0, 1, 1, 0.25, 0.25, 40, 40, 30},
        {{S::GLONASS, 70}, 0, 3, 2, 1, 0.5, 0.25, 32, 34, 61},  // (30 + 34) / 2; (60 + 62) / 2
        {{S::Galileo, 3}, 0, 1, 2, 1, 0.5, 0.25, 20, 20, 11},   // the first report has no ratio
        {{S::BeiDou, 21}, 1, 1, 1, 0, 0.25, 0.0, 35, 35, 50},
        {{S::QZSS, 193}, 1, 1, 1, 0, 0.25, 0.0, -1, -1, 5},     // never a ratio
    };
    for (const Case& c : cases) {
        const int row = summary.RowOf(c.Key);
        ASSERT_GE(row, 0) << c.Key.PRN;
        const TSatelliteStats& s = summary.Satellites[static_cast<std::size_t>(row)];
        SCOPED_TRACE(std::string(1, SystemLetter(c.Key.System)) + std::to_string(c.Key.PRN));
        EXPECT_EQ(s.FirstIndex, c.First);
        EXPECT_EQ(s.LastIndex, c.Last);
        EXPECT_EQ(s.SeenCount, c.Seen);
        EXPECT_EQ(s.UsedCount, c.Used);
        EXPECT_DOUBLE_EQ(summary.SeenShare(row), c.SeenShare);
        EXPECT_DOUBLE_EQ(summary.UsedShare(row), c.UsedShare);
        EXPECT_DOUBLE_EQ(s.MeanSnr(), c.MeanSnr);
        EXPECT_DOUBLE_EQ(s.SnrMax, c.MaxSnr);
        EXPECT_DOUBLE_EQ(s.MeanElevation(), c.MeanElevation);
    }
}

TEST(SatelliteStats, EmptyTrack) {
    TGPSPosList track;
    const TSignalSummary summary = SummariseSignals(track);
    EXPECT_EQ(summary.PositionCount, 0);
    EXPECT_TRUE(summary.Satellites.empty());
    EXPECT_EQ(summary.SeenShare(0), 0.0);
}

// Numbers beyond the direct table (and negative ones) are found as well.
TEST(SatelliteIndex, NumbersInAndBeyondTheTable) {
    TSatelliteIndex index;
    const TSatelliteKey keys[] = {{S::GPS, 5}, {S::GPS, 255}, {S::GPS, 256}, {S::BeiDou, 100000}, {S::None, -3},
                                  {S::SBAS, 5}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(index.Add(keys[i]), i);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(index.Add(keys[i]), i) << "added once";
        EXPECT_EQ(index.Find(keys[i]), i);
        EXPECT_EQ(index.Key(i), keys[i]);
    }
    EXPECT_EQ(index.Count(), 6);
    EXPECT_EQ(index.Find({S::GPS, 6}), -1);
    EXPECT_EQ(index.Find({S::GPS, 257}), -1);
    EXPECT_EQ(index.Find({S::Galileo, 5}), -1);
}

// A four-system receiver's log: the reports and uses summed per system match
// tools/count_nmea.py, which counts the log apart from the program's code:
//   tests/data/nmea/TrimbleR2SampleData.txt  positions 34  E:102/0 G:236/201 R:136/134
TEST(SatelliteStats, RealLogAgreesWithTheIndependentCount) {
    const std::string file = test::DataFile("nmea/TrimbleR2SampleData.txt");
    ASSERT_DATA_FILE(file);
    TLogLines lines;
    TVelomarList tracks;
    TSilentProgress progress;
    ASSERT_TRUE(LoadLogFile(file, lines, tracks, progress).Ok);
    const TSignalSummary summary = SummariseSignals(*tracks.Get(0));
    EXPECT_EQ(summary.PositionCount, 34);
    std::array<int, kGnssSystemCount> seen{}, used{};
    for (const TSatelliteStats& s : summary.Satellites) {
        seen[static_cast<std::size_t>(s.Key.System)] += s.SeenCount;
        used[static_cast<std::size_t>(s.Key.System)] += s.UsedCount;
        EXPECT_LE(s.FirstIndex, s.LastIndex);
    }
    EXPECT_EQ(seen[static_cast<std::size_t>(S::Galileo)], 102);
    EXPECT_EQ(used[static_cast<std::size_t>(S::Galileo)], 0);
    EXPECT_EQ(seen[static_cast<std::size_t>(S::GPS)], 236);
    EXPECT_EQ(used[static_cast<std::size_t>(S::GPS)], 201);
    EXPECT_EQ(seen[static_cast<std::size_t>(S::GLONASS)], 136);
    EXPECT_EQ(used[static_cast<std::size_t>(S::GLONASS)], 134);
    EXPECT_EQ(summary.Satellites.size(), 14u);
}

// Value kinds 13 and 14 per position of the fixture:
//   13 mean SNR in use: (40 + 46) / 2 = 43; (44 + 20) / 2 = 32; none: 0;
//      the used second G5 (50) and R70 (34): 42.
//   14 satellites in use: 2 (G, G); 2 (G, E); 0; 2 (G, R).
TEST(SignalValueKinds, MeanSnrInUseAndSatellitesPerSystem) {
    TGPSPosList track;
    test::FillSignalTrack(track);
    const double snr[] = {43, 32, 0, 42};
    const double used[] = {2, 2, 0, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(track.Value(vk::SnrInUse, i, TTrackSettings{}), snr[i]) << i;
        EXPECT_DOUBLE_EQ(track.Value(vk::SatsPerSystem, i, TTrackSettings{}), used[i]) << i;
    }
    std::array<int, kGnssSystemCount> counts{};
    EXPECT_EQ(UsedBySystem(track.Get(1)->Satellites, counts), 2);
    EXPECT_EQ(counts[static_cast<std::size_t>(S::GPS)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(S::Galileo)], 1);
    EXPECT_EQ(counts[static_cast<std::size_t>(S::BeiDou)], 0);
    double min = 0, max = 0;
    track.MinMax(vk::SnrInUse, min, max, TTrackSettings{});
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 43);
    track.MinMax(vk::SatsPerSystem, min, max, TTrackSettings{});
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 2);
    EXPECT_TRUE(KindHasValue(vk::SnrInUse));
    EXPECT_TRUE(KindHasValue(vk::SatsPerSystem));
    EXPECT_FALSE(KindHasValue(11));
    EXPECT_FALSE(KindHasValue(19));
}

}  // namespace
}  // namespace velomar
