// The checks over the positions: time (interval, gaps, time running
// backwards, repeated times, midnight, dates that jump), the fix and jumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <algorithm>
#include <array>

#include "check/check_text.h"
#include "check/jump_check.h"
#include "check/position_times.h"
#include "check/time_check.h"
#include "check_fixture.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

using test::Gga;
using test::Log;
using test::Rmc;
using test::RunCheck;
using K = TCheckKind;

// "hhmmss.ss" of a second of the day (fractions to the hundredth).
std::string Time(double seconds) {
    const int whole = static_cast<int>(seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d.%02d", whole / 3600, whole / 60 % 60, whole % 60,
                  static_cast<int>((seconds - whole) * 100 + 0.5));
    return buf;
}

// One GGA per time; with Dates one RMC after each (the date "ddmmyy").
std::string TimesLog(const std::vector<double>& seconds, const std::vector<std::string>& dates = {}) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        lines.push_back(Gga(Time(seconds[i])));
        if (!dates.empty()) lines.push_back(Rmc(Time(seconds[i]), dates[i]));
    }
    return Log(lines);
}

class PositionChecks : public ::testing::Test {
    TScopedFormatSettings german_{TFormatSettings::German()};
};

struct TTimeCase {
    const char* Name;
    std::vector<double> Seconds;
    std::vector<std::string> Dates;
    std::map<K, int> Kinds;  // time findings expected; other time kinds: none
    double Interval;
    std::string Text;  // of the first time finding
    int Position;      // its position
};

TEST_F(PositionChecks, JudgesTime) {
    const double noon = 12 * 3600;
    const double late = 23 * 3600 + 59 * 60;
    const std::vector<TTimeCase> cases = {
        {"every second", {noon, noon + 1, noon + 2, noon + 3}, {}, {}, 1, "", 0},
        {"a gap of seven seconds",
         {noon, noon + 1, noon + 2, noon + 3, noon + 10, noon + 11, noon + 12}, {}, {{K::TimeGap, 1}}, 1,
         "Keine Position f\xFCr 7 s ab 12:00:03 (etwa 6 fehlen, Intervall 1 s)", 3},
        {"two seconds are no gap", {noon, noon + 1, noon + 3, noon + 4}, {}, {}, 1, "", 0},
        {"back by a second", {noon, noon + 1, noon + 2, noon + 1, noon + 3}, {}, {{K::TimeBackwards, 1}}, 1,
         "12:00:01 nach 12:00:02 (1 s zur\xFC" "ck)", 3},
        {"a second twice", {noon, noon + 1, noon + 1, noon + 2}, {}, {{K::TimeRepeated, 1}}, 1,
         "12:00:01 wie bei der Position davor", 2},
        {"two fixes a second are no repeats", {noon, noon + 0.5, noon + 1, noon + 1.5, noon + 2}, {}, {}, 0.5, "", 0},
        {"a gap in a fast log", {noon, noon + 0.25, noon + 0.5, noon + 1.5, noon + 1.75}, {}, {{K::TimeGap, 1}}, 0.25,
         "Keine Position f\xFCr 1 s ab 12:00:00,5 (etwa 3 fehlen, Intervall 0,25 s)", 2},
        {"midnight without dates", {late + 58, late + 59, 0, 1}, {}, {{K::Midnight, 1}}, 1,
         "Tageswechsel von 23:59:59 auf 00:00:00", 2},
        {"midnight with dates", {late + 59, 0, 1}, {"070419", "080419", "080419"}, {{K::Midnight, 1}}, 1,
         "Tageswechsel von 23:59:59 auf 00:00:00 (07.04.2019 auf 08.04.2019)", 1},
        {"midnight whose date stayed", {late + 59, 0, 1}, {"070419", "070419", "070419"}, {{K::TimeBackwards, 1}}, 1,
         "00:00:00 nach 23:59:59 (23:59:59 zur\xFC" "ck)", 1},
        {"a date two days on", {noon, noon + 1, noon + 2}, {"070419", "090419", "090419"}, {{K::DateJump, 1}}, 1,
         "Datum 09.04.2019 nach 07.04.2019 (+2 Tage)", 1},
        {"a date back", {noon, noon + 1, noon + 2}, {"070419", "161206", "161206"}, {{K::DateJump, 1}}, 1,
         "Datum 16.12.2006 nach 07.04.2019 (-4495 Tage)", 1},
    };
    for (const TTimeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const test::TCheckRun run = RunCheck(TimesLog(c.Seconds, c.Dates));
        ASSERT_TRUE(run.Result.Ok);
        const TCheckReport& r = run.Report;
        for (K kind : {K::TimeGap, K::TimeBackwards, K::TimeRepeated, K::Midnight, K::DateJump}) {
            const auto it = c.Kinds.find(kind);
            EXPECT_EQ(r.Findings.Count(kind), it == c.Kinds.end() ? 0 : it->second) << KindId(kind);
        }
        EXPECT_DOUBLE_EQ(r.IntervalSeconds, c.Interval);
        if (c.Text.empty()) continue;
        const auto found = test::FindingsOf(r, c.Kinds.begin()->first);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0].Text, c.Text);
        EXPECT_EQ(found[0].Position, c.Position);
    }
}

TEST_F(PositionChecks, FindingsOfPositionsStandAtTheLineOfTheirGga) {
    // Two lines per second (GGA, RMC): position P stands at line 2 P + 1.
    const double noon = 12 * 3600;
    const TCheckReport r =
        RunCheck(TimesLog({noon, noon + 1, noon + 2, noon + 1}, {"070419", "070419", "070419", "070419"})).Report;
    const auto found = test::FindingsOf(r, K::TimeBackwards);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Position, 3);
    EXPECT_EQ(found[0].Line, 7);
    EXPECT_EQ(found[0].Raw, Gga(Time(noon + 1)));
    // The summary's times.
    EXPECT_EQ(r.FirstSeconds, noon);
    EXPECT_EQ(r.LastSeconds, noon + 1);
    EXPECT_EQ(r.DurationSeconds, 2);
}

TEST_F(PositionChecks, JudgesTheFix) {
    // Qualities of ten positions, satellites in use and HDOP.
    const int quality[] = {1, 1, 0, 0, 0, 1, 2, 4, 5, 6};
    const int sats[] = {8, 8, 0, 0, 0, 6, 9, 12, 12, 4};
    const char* hdop[] = {"1.0", "1.0", "", "", "", "2.0", "0.9", "0.6", "0.7", "3.0"};
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back(Gga(Time(12 * 3600 + i), "4807.0000", "01131.0000", quality[i], sats[i], hdop[i]));
    const TCheckReport r = RunCheck(Log(lines)).Report;
    EXPECT_EQ(r.Positions, 10);
    EXPECT_EQ(r.ValidPositions, 7);
    const std::array<std::int32_t, kQualityCount> shares = {3, 3, 1, 0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(r.Quality, shares);
    // (8 + 8 + 6 + 9 + 12 + 12 + 4) / 10 and (1 + 1 + 2 + 0.9 + 0.6 + 0.7 + 3) / 7.
    EXPECT_DOUBLE_EQ(r.MeanSatsInUse, 5.9);
    EXPECT_EQ(r.HdopPositions, 7);
    EXPECT_NEAR(r.MeanHdop, 9.2 / 7, 1e-12);
    const auto found = test::FindingsOf(r, K::NoFix);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Position, 2);
    EXPECT_EQ(found[0].Text, "3 Positionen ohne g\xFCltigen Fix ab 12:00:02 bis 12:00:04");
}

TEST_F(PositionChecks, JumpRule) {
    struct TJumpCase {
        double Metres, Seconds, LoggedKmh;
        bool LogHasSpeed;
        double MaxSpeedKmh;
        bool Jump;
    };
    // Speeds by hand: 100 m in 1 s are 360 km/h, 60 m in 0.1 s 2160 km/h.
    const TJumpCase cases[] = {
        {49, 0.01, 0, false, 500, false},   // closer than 50 m: never a jump
        {60, 0.1, 0, false, 500, true},     // above the limit
        {100, 1, 0, false, 500, false},     // below it, and the log says no speed
        {100, 1, 0, false, 300, true},      // above a lower limit
        {100, 1, 100, true, 500, true},     // above 3 x 100 + 50 = 350
        {100, 1, 110, true, 500, false},    // below 3 x 110 + 50 = 380
        {100, 0, 0, false, 500, false},     // no time between: said by the time check
        {100, -1, 0, false, 500, false},
    };
    for (const TJumpCase& c : cases) {
        EXPECT_EQ(IsJump(c.Metres, c.Seconds, c.LoggedKmh, c.LogHasSpeed, c.MaxSpeedKmh), c.Jump)
            << c.Metres << " m in " << c.Seconds << " s";
    }
}

// A walk north at 0.006' (11.1 m) a second with the speed given, and one
// position 0.6' (1.1 km) off the way.
std::string WalkWithSpike(const char* knots) {
    std::vector<std::string> lines;
    for (int i = 0; i < 8; ++i) {
        char lat[16];
        std::snprintf(lat, sizeof lat, "4807.%04d", i * 60 + (i == 4 ? 6000 : 0));
        const std::string time = Time(12 * 3600 + i);
        lines.push_back(Gga(time, lat));
        lines.push_back(Rmc(time, "070419", knots, lat));
    }
    return Log(lines);
}

TEST_F(PositionChecks, FindsJumps) {
    const TCheckReport r = RunCheck(WalkWithSpike("21.6")).Report;
    const auto found = test::FindingsOf(r, K::Jump);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Position, 4);
    EXPECT_EQ(found[1].Position, 5);
    // Out: 0.624' - 0.018' = 0.606' north, 0.0101 degrees of 111.12 km = 1.1223 km
    // in a second, 4040 km/h; back: 0.594', 1.1001 km. 21.6 knots are 40.0 km/h.
    EXPECT_EQ(found[0].Text, "1,12 km in 1 s, also 4.040 km/h (geloggt 40,0 km/h)");
    EXPECT_EQ(found[1].Text, "1,10 km in 1 s, also 3.960 km/h (geloggt 40,0 km/h)");
}

TEST_F(PositionChecks, MaxSpeedSetsTheLimit) {
    // A car at 0.03' (55.6 m) a second, 200 km/h, without speeds in the log.
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
        char lat[16];
        std::snprintf(lat, sizeof lat, "4807.%04d", i * 300);
        lines.push_back(Gga(Time(12 * 3600 + i), lat));
    }
    EXPECT_EQ(RunCheck(Log(lines)).Report.Findings.Count(K::Jump), 0);
    TCheckOptions slow;
    slow.MaxSpeedKmh = 150;
    const TCheckReport r = RunCheck(Log(lines), slow).Report;
    EXPECT_EQ(r.Findings.Count(K::Jump), 4);
    EXPECT_EQ(r.MaxSpeedKmh, 150);
}

TEST(PositionTimes, StepsAcrossMidnightAndDates) {
    // Dates in days, times in seconds of the day.
    const TTimeStep plain = StepBetween(100, 10, 100, 11);
    EXPECT_EQ(plain.Kind, TStepKind::Plain);
    EXPECT_EQ(plain.Seconds, 1);
    const TTimeStep midnight = StepBetween(100, 86399, 101, 0);
    EXPECT_EQ(midnight.Kind, TStepKind::Midnight);
    EXPECT_EQ(midnight.Seconds, 1);
    EXPECT_EQ(StepBetween(0, 86399, 0, 0).Kind, TStepKind::Midnight);
    // Back by a minute: shorter than forward by a day less a minute.
    const TTimeStep back = StepBetween(0, 600, 0, 540);
    EXPECT_EQ(back.Kind, TStepKind::Plain);
    EXPECT_EQ(back.Seconds, -60);
    EXPECT_EQ(StepBetween(100, 10, 103, 10).Kind, TStepKind::DateJump);
    EXPECT_EQ(StepBetween(100, 10, 103, 10).Days, 3);
    // A date that appears says nothing.
    EXPECT_EQ(StepBetween(0, 10, 100, 11).Kind, TStepKind::Plain);
    EXPECT_EQ(FractionOfTimeField("120000.25"), 0.25);
    EXPECT_EQ(FractionOfTimeField("120000"), 0);
    EXPECT_EQ(FractionOfTimeField("120000.2x"), 0);
    // Medians of the steps forward, given in milliseconds, in seconds.
    std::vector<std::int32_t> steps = {1000, 1000, 2000, 0, -1000, 1000};
    EXPECT_EQ(UsualInterval(steps), 1);
    steps = {1000, 2000};
    EXPECT_EQ(UsualInterval(steps), 1.5);
    steps = {250, 251};
    EXPECT_EQ(UsualInterval(steps), 0.251);  // 250.5 ms to the millisecond
    steps = {0, -3};
    EXPECT_EQ(UsualInterval(steps), 0);
}

}  // namespace
}  // namespace velomar

namespace velomar {
namespace {

// Which sentence made the positions: said when any besides GGA did; the RMC of
// a second without GGA keeps the fraction of its time for the time checks.
TEST_F(PositionChecks, SaysWhichSentenceMadeThePositions) {
    const TCheckReport r = RunCheck(Log({Gga("120000.00"), Rmc("120000.00", "010524"), Rmc("120000.50", "010524"),
                                         Gga("120001.00"), Rmc("120001.00", "010524"),
                                         "$IIGLL,4807.0000,N,01131.0000,E,120001.50,A,A*00"}))
                               .Report;
    EXPECT_EQ(r.Positions, 4);
    EXPECT_EQ(r.PositionSentences, (std::array<std::int32_t, 4>{2, 1, 0, 1}));
    EXPECT_EQ(r.IntervalSeconds, 0.5);
    EXPECT_EQ(r.Findings.Count(K::TimeRepeated), 0);
    const std::vector<std::string> summary = CheckSummaryLines(r, false);
    EXPECT_NE(std::find(summary.begin(), summary.end(), "Positionen aus: GGA 2, RMC 1, GLL 1"), summary.end());

    const TCheckReport gga = RunCheck(Log({Gga("120000.00"), Gga("120001.00")})).Report;
    EXPECT_FALSE(gga.PositionsBesidesGga());
    for (const std::string& line : CheckSummaryLines(gga, false)) EXPECT_EQ(line.find("Positionen aus"), std::string::npos);
}

}  // namespace
}  // namespace velomar
