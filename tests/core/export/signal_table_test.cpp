// The satellite table of velomar-info --signals on the hand-counted track of
// tests/track/signal_fixture.h (figures worked out in satellite_stats_test.cpp).
#include "export/signal_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "track/signal_fixture.h"

namespace velomar {
namespace {

// Runs the whole path from track to summary to table and splits the result, so that a test can
// compare line by line. The line ends are dropped by getline.
std::vector<std::string> TableLines(const TGPSPosList& track) {
    std::string text;
    TTextOut out([&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    WriteSignalTable(track, SummariseSignals(track), out, '\t');
    // TTextOut holds text back until a block is full; without the flush, a table this short might
    // not have reached the string yet.
    out.Flush();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SignalTable, OneLinePerSatelliteInTheCLocale) {
    // German formats: the table keeps its points all the same.
    TScopedFormatSettings german(TFormatSettings::German());
    TGPSPosList track;
    test::FillSignalTrack(track);
    // The shares are fractions of the four positions: G 5 is seen in three of them, 0.7500. The
    // row without a system comes first, then G, R, E, C and J, with ascending numbers within G. J
    // 193 never has a signal strength, so both SNR fields stay empty.
    const std::vector<std::string> expected = {
        "System\tNumber\tFirstSeen\tLastSeen\tSeenShare\tUsedShare\tMeanSNR\tMaxSNR\tMeanElevation",
        "-\t7\t2019-04-07T12:00:03.500Z\t2019-04-07T12:00:03.500Z\t0.2500\t0.0000\t25.0\t25\t20.0",
        "G\t5\t2019-04-07T12:00:00Z\t2019-04-07T12:00:03.500Z\t0.7500\t0.7500\t45.0\t46\t42.0",
        "G\t12\t2019-04-07T12:00:00Z\t2019-04-07T12:00:00Z\t0.2500\t0.2500\t40.0\t40\t30.0",
        "R\t70\t2019-04-07T12:00:00Z\t2019-04-07T12:00:03.500Z\t0.5000\t0.2500\t32.0\t34\t61.0",
        "E\t3\t2019-04-07T12:00:00Z\t2019-04-07T12:00:01Z\t0.5000\t0.2500\t20.0\t20\t11.0",
        "C\t21\t2019-04-07T12:00:01Z\t2019-04-07T12:00:01Z\t0.2500\t0.0000\t35.0\t35\t50.0",
        "J\t193\t2019-04-07T12:00:01Z\t2019-04-07T12:00:01Z\t0.2500\t0.0000\t\t\t5.0",
    };
    EXPECT_EQ(TableLines(track), expected);
}

TEST(SignalTable, TimesWithoutADateAndShares) {
    TGPSPos pos;
    // Time is a fraction of a day: 3723 seconds over 86400. Date stays unset, so the text has no
    // date part.
    pos.Time = (1 * 3600 + 2 * 60 + 3) / 86400.0;
    EXPECT_EQ(SignalTableTime(pos), "01:02:03Z");
    pos.Time += 0.25 / 86400.0;
    EXPECT_EQ(SignalTableTime(pos), "01:02:03.250Z");

    // A share of two thirds, rounded to four decimals; a mean of 30.3 to one.
    TGPSPosList track;
    // The satellite is in two of three positions and used in the first alone: seen 2/3, used 1/3,
    // mean (30 + 30.6) / 2 = 30.3. The third position has no satellites but still counts in the
    // divisor.
    for (int i = 0; i < 3; ++i) {
        TGPSPos p;
        if (i < 2) p.Satellites.Add(test::Sat(TGnssSystem::GPS, 9, 10, 0, i == 0 ? 30 : 30.6, i == 0));
        track.Add(std::move(p));
    }
    const std::vector<std::string> lines = TableLines(track);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "G\t9\t00:00:00Z\t00:00:00Z\t0.6667\t0.3333\t30.3\t30.6\t10.0");
}

TEST(SignalTable, HeaderAloneWithoutSatellites) {
    TGPSPosList track;
    // One position without satellites: it makes no row of its own, and the header is written all
    // the same.
    track.Add(TGPSPos());
    const std::vector<std::string> lines = TableLines(track);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 14), "System\tNumber\t");
}

}  // namespace
}  // namespace velomar
