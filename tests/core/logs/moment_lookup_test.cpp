// The positions of a log by moment: the nearest within twice the usual interval.
#include "logs/moment_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "logs/log_palette.h"

namespace velomar {
namespace {

// Moments by hand: NaN marks a position without a valid fix.
TLogMoments Moments(std::vector<double> seconds) {
    TLogMoments m;
    for (double s : seconds) m.ValidCount += s == s ? 1 : 0;
    m.Seconds = std::move(seconds);
    return m;
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct NearestCase {
    double Moment;
    int Index;
};

TEST(MomentLookup, TheNearestPositionWithinTwiceTheUsualInterval) {
    // Every 2 s (usual interval 2 s, limit 4 s), a gap of 10 s after 104, position 3 invalid.
    const TMomentLookup lookup(Moments({100, 102, 104, kNone, 114, 116}), 0);
    EXPECT_DOUBLE_EQ(lookup.UsualInterval(), 2);
    for (const NearestCase& c : std::initializer_list<NearestCase>{
             {100, 0}, {100.9, 0}, {101.1, 1}, {101, 0},  // halfway: the earlier
             {96, 0}, {95.9, -1},                          // before the first, up to 4 s
             {108, 2}, {108.1, -1}, {109.9, -1}, {110, 4}, // in the gap, 4 s from each side
             {120, 5}, {120.1, -1}}) {
        EXPECT_EQ(lookup.Nearest(c.Moment), c.Index) << c.Moment;
    }
    EXPECT_TRUE(std::isnan(lookup.MomentOf(3)));
    EXPECT_TRUE(std::isnan(lookup.MomentOf(6)));
    EXPECT_EQ(lookup.Nearest(kNone), -1);
}

TEST(MomentLookup, AShiftLaysTheLogOntoAnotherDayAndTenHertzHasItsOwnInterval) {
    std::vector<double> tenth;
    for (int i = 0; i < 50; ++i) tenth.push_back(10 + i * 0.1);
    const TMomentLookup lookup(Moments(tenth), 86400);
    EXPECT_NEAR(lookup.UsualInterval(), 0.1, 1e-9);
    EXPECT_NEAR(lookup.First(), 86410, 1e-9);
    EXPECT_NEAR(lookup.MomentOf(5), 86410.5, 1e-9);
    EXPECT_EQ(lookup.Nearest(86410.52), 5);
    EXPECT_EQ(lookup.Nearest(86414.9 + 0.21), -1);  // 0.21 s after the last: beyond 2 × 0.1 s
    EXPECT_EQ(lookup.Nearest(10.5), -1);            // its own day no more
    // Overlap with a 1 Hz log of the next day.
    EXPECT_TRUE(MomentsOverlap(lookup, TMomentLookup(Moments({86400, 86412}), 0)));
    EXPECT_FALSE(MomentsOverlap(lookup, TMomentLookup(Moments({86415, 86420}), 0)));
    EXPECT_FALSE(MomentsOverlap(lookup, TMomentLookup()));
}

TEST(MomentLookup, OnePositionStandsForItsOwnMomentOnly) {
    const TMomentLookup lookup(Moments({kNone, 50}), 0);
    EXPECT_EQ(lookup.UsualInterval(), 0);
    EXPECT_EQ(lookup.Nearest(50), 1);
    EXPECT_EQ(lookup.Nearest(50.5), -1);
    EXPECT_EQ(TMomentLookup(Moments({kNone}), 0).Nearest(0), -1);
}

TEST(LogPalette, EightDistinctColoursEachTakenOnceBeforeAnyTwice) {
    for (std::size_t i = 0; i < kLogColours.size(); ++i) {
        EXPECT_EQ(kLogColours[i] >> 24, 0xFFu);
        for (std::size_t j = i + 1; j < kLogColours.size(); ++j) {
            // Apart by at least 120 over the three channels.
            int apart = 0;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((kLogColours[i] >> shift) & 0xFF);
                const int b = static_cast<int>((kLogColours[j] >> shift) & 0xFF);
                apart += std::abs(a - b);
            }
            EXPECT_GE(apart, 120) << i << " " << j;
        }
    }
    EXPECT_EQ(NextLogColour({}), kLogColours[0]);
    const std::vector<TColor32> some = {kLogColours[0], kLogColours[2], 0xFF000000u};
    EXPECT_EQ(NextLogColour(some), kLogColours[1]);
    std::vector<TColor32> all(kLogColours.begin(), kLogColours.end());
    all.push_back(kLogColours[0]);
    EXPECT_EQ(NextLogColour(all), kLogColours[1]);
}

}  // namespace
}  // namespace velomar
