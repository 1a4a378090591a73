// How a track keeps the satellite groups of its positions: a group whose values
// are all small whole numbers is kept as a layout of 6 bytes a satellite,
// shared with the groups after it that differ only in their signals and the
// satellites in use, and of its own 8 bytes, one a satellite and a bit a
// satellite; any other group in 32 bytes a satellite. Either way every value
// reads back bit for bit.

#include "track/gps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "track/signal_fixture.h"

namespace velomar {
namespace {

using S = TGnssSystem;

TSatellit Sat(std::int32_t prn, double elevation, double azimuth, double snr, bool inUse = false,
              S system = S::GPS) {
    return test::Sat(system, prn, elevation, azimuth, snr, inUse);
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void ExpectSame(const TSatellit& got, const TSatellit& want, const std::string& where) {
    EXPECT_EQ(got.PRN, want.PRN) << where;
    EXPECT_EQ(Bits(got.Elevation), Bits(want.Elevation)) << where << " elevation " << got.Elevation;
    EXPECT_EQ(Bits(got.Azimuth), Bits(want.Azimuth)) << where << " azimuth " << got.Azimuth;
    EXPECT_EQ(Bits(got.SNR), Bits(want.SNR)) << where << " SNR " << got.SNR;
    EXPECT_EQ(got.InUse, want.InUse) << where;
    EXPECT_EQ(got.System, want.System) << where;
}

TSatellitList ListOf(const std::vector<TSatellit>& sats) {
    TSatellitList list;
    for (const TSatellit& s : sats) list.Add(s);
    return list;
}

// A track of Positions positions that all show Sats.
void FillTrack(TGPSPosList& track, const std::vector<TSatellit>& sats, int positions = 2) {
    for (int i = 0; i < positions; ++i) {
        TGPSPos p;
        p.Lat = 48;
        p.Lon = 11 + 0.001 * i;
        track.Add(std::move(p));
    }
    track.SetTailSatellites(ListOf(sats));
}

struct GroupCase {
    const char* name;
    std::vector<TSatellit> sats;
    bool packs;
};

std::vector<GroupCase> GroupCases() {
    const double minusZero = -0.0;
    return {
        // Packed: whole numbers within int16 PRN, int8 elevation and SNR, azimuth 0..4095.
        {"typical", {Sat(7, 45, 180, 38, true), Sat(12, 0, 0, -1), Sat(30, 90, 359, 0, true)}, true},
        {"empty SNR", {Sat(1, 10, 20, -1), Sat(2, 11, 21, -1, true)}, true},
        {"range ends",
         {Sat(32767, 127, 4095, 127, true), Sat(-32768, -128, 0, -128), Sat(0, -1, 1, 99, true)},
         true},
        {"every system",
         {Sat(1, 5, 6, 7, true, S::None), Sat(2, 5, 6, 7, false, S::GPS), Sat(3, 5, 6, 7, true, S::GLONASS),
          Sat(4, 5, 6, 7, false, S::Galileo), Sat(5, 5, 6, 7, true, S::BeiDou), Sat(6, 5, 6, 7, false, S::QZSS),
          Sat(7, 5, 6, 7, true, S::NavIC), Sat(8, 5, 6, 7, false, S::SBAS)},
         true},
        {"twelve, in use on both sides of eight",
         {Sat(1, 1, 10, 20, true), Sat(2, 2, 20, 21), Sat(3, 3, 30, 22), Sat(4, 4, 40, 23, true),
          Sat(5, 5, 50, 24), Sat(6, 6, 60, 25), Sat(7, 7, 70, 26, true), Sat(8, 8, 80, 27, true),
          Sat(9, 9, 90, 28, true), Sat(10, 10, 100, 29), Sat(11, 11, 110, -1), Sat(12, 12, 120, 31, true)},
         true},
        // Full records: one value the packed record cannot give back sends the whole group there.
        {"fractional elevation", {Sat(7, 45, 180, 38), Sat(8, 45.5, 180, 38)}, false},
        {"fractional azimuth", {Sat(7, 45, 256.25, 38)}, false},
        {"fractional SNR", {Sat(7, 45, 180, 30.6, true)}, false},
        {"PRN above int16", {Sat(32768, 45, 180, 38)}, false},
        {"PRN below int16", {Sat(-32769, 45, 180, 38)}, false},
        {"negative azimuth", {Sat(7, 45, -1, 38)}, false},
        {"azimuth above 4095", {Sat(7, 45, 4096, 38, true, S::SBAS)}, false},
        {"azimuth above uint16", {Sat(7, 45, 65536, 38)}, false},
        {"elevation above int8", {Sat(7, 128, 180, 38)}, false},
        {"elevation below int8", {Sat(7, -129, 180, 38)}, false},
        {"SNR above int8", {Sat(7, 45, 180, 128)}, false},
        {"minus zero", {Sat(7, minusZero, 180, 38)}, false},
        {"tiny", {Sat(7, 45, 1e-300, 38)}, false},
        {"huge", {Sat(7, 1e300, 180, 38)}, false},
        {"just below a whole number", {Sat(7, 45, std::nextafter(180.0, 0.0), 38)}, false},
        {"infinite SNR", {Sat(7, 45, 180, std::numeric_limits<double>::infinity())}, false},
    };
}

TEST(SatelliteStore, GroupsReadBackBitForBitPackedWhereTheyFit) {
    for (const GroupCase& c : GroupCases()) {
        TGPSPosList track;
        FillTrack(track, c.sats);
        const std::size_t n = c.sats.size();
        EXPECT_EQ(track.SatelliteBytes(), c.packs ? 6 * n + 8 + n + (n + 7) / 8 : 32 * n) << c.name;
        for (int p = 0; p < track.Count(); ++p) {
            const TSatellitList& list = track.Get(p)->Satellites;
            ASSERT_EQ(list.Count(), static_cast<int>(c.sats.size())) << c.name;
            std::size_t i = 0;
            for (const TSatellit& s : list) {
                ExpectSame(s, c.sats[i], std::string(c.name) + " walk " + std::to_string(i));
                ExpectSame(list.At(static_cast<int>(i)), c.sats[i], std::string(c.name) + " at " + std::to_string(i));
                ++i;
            }
            EXPECT_EQ(i, c.sats.size()) << c.name;
        }
    }
}

TEST(SatelliteStore, PackedAndFullGroupsSideBySideInOneTrack) {
    const std::vector<TSatellit> packed = {Sat(3, 30, 60, 30, true), Sat(4, 40, 80, -1)};
    const std::vector<TSatellit> full = {Sat(5, 12.5, 90, 33), Sat(6, 20, 100, 21, true), Sat(9, 1, 2, 3)};
    const std::vector<TSatellit> one = {Sat(8, 1, 2, 3)};
    TGPSPosList track;
    FillTrack(track, packed, 2);  // positions 0, 1
    FillTrack(track, full, 3);    // positions 2..4
    FillTrack(track, packed, 1);  // position 5: the layout of positions 0 and 1 again
    FillTrack(track, one, 1);     // position 6: ten bytes, so the next group needs room to start aligned
    FillTrack(track, full, 1);    // position 7
    EXPECT_EQ(track.SatelliteBytes(), std::size_t{(12 + 8 + 2 + 1) + 96 + (8 + 2 + 1) + (6 + 8 + 1 + 1) + 96});
    const std::vector<TSatellit>* expected[] = {&packed, &packed, &full, &full, &full, &packed, &one, &full};
    for (int p = 0; p < track.Count(); ++p) {
        const TSatellitList& list = track.Get(p)->Satellites;
        const std::vector<TSatellit>& want = *expected[p];
        ASSERT_EQ(list.Count(), static_cast<int>(want.size())) << p;
        for (int i = 0; i < list.Count(); ++i) ExpectSame(list.At(i), want[static_cast<std::size_t>(i)], std::to_string(p));
    }
    track.Clear();
    EXPECT_EQ(track.SatelliteBytes(), 0u);
}

// Seconds in a row that see the same sky keep its layout once; a group that
// differs in more than its signals and the satellites in use (an elevation, a
// satellite fewer) gets a layout of its own, and only the last layout is
// looked at.
TEST(SatelliteStore, GroupsOfTheSameSkyShareOneLayout) {
    const std::vector<TSatellit> a = {Sat(3, 30, 60, 30, true), Sat(4, 40, 80, -1)};
    const std::vector<TSatellit> b = {Sat(3, 30, 60, 31, true), Sat(4, 40, 80, 17)};    // other signals
    const std::vector<TSatellit> c = {Sat(3, 30, 60, 31, false), Sat(4, 40, 80, 17, true)};  // in use swapped
    const std::vector<TSatellit> f = {Sat(3, 30, 60, 31, false), Sat(4, 41, 80, 17, true)};  // 4 rose
    const std::vector<TSatellit> d = {Sat(3, 30, 60, 31, false)};                        // a satellite fewer
    const std::vector<TSatellit> e = {Sat(3, 30, 60, 5, true)};                          // d's sky again
    const std::vector<TSatellit>* groups[] = {&a, &b, &c, &f, &d, &e, &a};
    TGPSPosList track;
    for (const auto* group : groups) FillTrack(track, *group, 1);
    // A layout is 6 bytes a satellite, a group 8 + 1 a satellite + 1 for up to
    // eight bits. a: 12 + 11; b: 11; c: 11; f: 12 + 11; d: 6 + 10; e: 10; a again: 12 + 11.
    EXPECT_EQ(track.SatelliteBytes(), std::size_t{23 + 11 + 11 + 23 + 16 + 10 + 23});
    ASSERT_EQ(track.Count(), 7);
    for (int p = 0; p < track.Count(); ++p) {
        const TSatellitList& list = track.Get(p)->Satellites;
        const std::vector<TSatellit>& want = *groups[p];
        ASSERT_EQ(list.Count(), static_cast<int>(want.size())) << p;
        int i = 0;
        for (const TSatellit& s : list) {
            ExpectSame(s, want[static_cast<std::size_t>(i)], "position " + std::to_string(p));
            ++i;
        }
    }
    // A copy made its own, changed, leaves the shared layout as it was.
    TSatellitList copy = track.Get(1)->Satellites;
    copy.Edit(0)->Elevation = 89;
    ExpectSame(copy.At(1), b[1], "copy");
    ExpectSame(track.Get(0)->Satellites.At(0), a[0], "position 0 after the copy changed");
    ExpectSame(track.Get(1)->Satellites.At(0), b[0], "position 1 after the copy changed");
}

// Each position of a stored group, and every copy of one, changes on its own.
TEST(SatelliteStore, ChangesStayWithTheListChanged) {
    const std::vector<std::vector<TSatellit>> groups = {
        {Sat(3, 30, 60, 30), Sat(4, 40, 80, -1)},    // packed
        {Sat(3, 30.5, 60, 30), Sat(4, 40, 80, -1)},  // full
    };
    for (const std::vector<TSatellit>& group : groups) {
        const std::string which = group[0].Elevation == 30 ? "packed" : "full";
        TGPSPosList track;
        FillTrack(track, group, 4);
        TSatellitList copy = track.Get(3)->Satellites;

        track.Get(0)->Satellites.Edit(0)->SNR = 99;
        track.Get(1)->Satellites.MarkInUse({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
        track.Get(2)->Satellites.Add(Sat(5, 1, 2, 3));
        copy.Edit(1)->Azimuth = 7;

        EXPECT_EQ(track.Get(0)->Satellites.At(0).SNR, 99) << which;
        EXPECT_TRUE(track.Get(1)->Satellites.At(1).InUse) << which;
        EXPECT_EQ(track.Get(2)->Satellites.Count(), 3) << which;
        EXPECT_EQ(copy.At(1).Azimuth, 7) << which;
        // Position 3 still shows the group as stored.
        const TSatellitList& untouched = track.Get(3)->Satellites;
        ASSERT_EQ(untouched.Count(), 2) << which;
        for (int i = 0; i < 2; ++i) ExpectSame(untouched.At(i), group[static_cast<std::size_t>(i)], which);
        // Changed lists keep the values they did not change.
        ExpectSame(track.Get(0)->Satellites.At(1), group[1], which + " edited");
        ExpectSame(track.Get(1)->Satellites.At(0), group[0], which + " marked");

        // A copy of a stored group outlives the track.
        TSatellitList kept = track.Get(3)->Satellites;
        track.Clear();
        ASSERT_EQ(kept.Count(), 2) << which;
        for (int i = 0; i < 2; ++i) ExpectSame(kept.At(i), group[static_cast<std::size_t>(i)], which + " kept");
    }
}

// Moving a list: one of its own hands its satellites over and is left empty;
// one showing a stored group goes on showing it. Lists grow past any size.
TEST(SatelliteStore, MovedAndGrowingLists) {
    std::vector<TSatellit> many;
    for (int i = 0; i < 100; ++i) many.push_back(Sat(i, i % 90, i * 3, i % 50 - 1, i % 2 == 0));
    TSatellitList own;
    for (const TSatellit& sat : many) own.Add(sat);
    ASSERT_EQ(own.Count(), 100);
    for (int i = 0; i < 100; ++i) ExpectSame(own.At(i), many[static_cast<std::size_t>(i)], "grown " + std::to_string(i));

    TSatellitList moved(std::move(own));
    EXPECT_EQ(own.Count(), 0);  // NOLINT(bugprone-use-after-move): the moved-from state is what is tested
    ASSERT_EQ(moved.Count(), 100);
    ExpectSame(moved.At(99), many[99], "moved");

    TGPSPosList track;
    FillTrack(track, {many[1], many[2]});
    TSatellitList shown;
    shown = track.Get(0)->Satellites;  // a copy of its own
    TSatellitList view(std::move(track.Get(1)->Satellites));
    EXPECT_EQ(track.Get(1)->Satellites.Count(), 2);  // NOLINT(bugprone-use-after-move)
    ASSERT_EQ(view.Count(), 2);
    ExpectSame(view.At(1), many[2], "view");
    moved = std::move(view);
    ASSERT_EQ(moved.Count(), 2);
    ExpectSame(moved.At(0), many[1], "assigned");

    // Cleared, a list takes a new group; a copy onto itself changes nothing.
    shown.Clear();
    EXPECT_EQ(shown.Count(), 0);
    shown.Add(many[7]);
    shown = *&shown;
    ASSERT_EQ(shown.Count(), 1);
    ExpectSame(shown.At(0), many[7], "after clear");
}

}  // namespace
}  // namespace velomar
