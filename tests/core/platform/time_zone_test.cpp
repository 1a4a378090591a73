// Local time from UTC by the zone's rules at the moment in question.
#include "platform/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <ctime>
#include <optional>
#include <string>

#include "platform/scoped_zone_rule.h"

namespace velomar {
namespace {

using test::TScopedZoneRule;

// The time of day of a moment, to the second.
std::string Hms(TDateTime value) { return FormatDateTime("hh:nn:ss", value); }

// POSIX counts offsets westward, so CET-1 means one hour ahead of UTC. Summer time starts on the
// last Sunday of March at 02:00, the default hour, and ends on the last Sunday of October at 03:00
// summer time. Both switches fall at 01:00 UTC.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday of March to the first Sunday of
// November.
constexpr const char* kUsEast = "EST5EDT,M3.2.0,M11.1.0";

struct OffsetCase {
    const char* Rule;
    int Year, Month, Day, Hour, Min;  // UTC
    // Expected offset, positive east of UTC.
    int Minutes;
};

class SystemZoneOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(SystemZoneOffset, FollowsTheRulesInForceAtThatMoment) {
    const OffsetCase& c = GetParam();
    // Must stand before the offset is asked for and live until the check is done, since the system
    // zone follows TZ.
    TScopedZoneRule zone(c.Rule);
    const TDateTime utc = EncodeDate(c.Year, c.Month, c.Day) + EncodeTime(c.Hour, c.Min, 0, 0);
    EXPECT_EQ(SystemTimeZone().OffsetMinutesAt(utc), c.Minutes);
}

// The switch rows sit one minute apart around 01:00 UTC, so a rule applied to local instead of UTC
// time would fail there.
INSTANTIATE_TEST_SUITE_P(
    Seasons, SystemZoneOffset,
    ::testing::Values(OffsetCase{kCentralEurope, 2026, 1, 15, 12, 0, 60},     // winter
                      OffsetCase{kCentralEurope, 2026, 7, 15, 12, 0, 120},    // summer
                      OffsetCase{kCentralEurope, 2026, 3, 29, 0, 59, 60},     // a minute before the switch
                      OffsetCase{kCentralEurope, 2026, 3, 29, 1, 0, 120},     // 02:00 local becomes 03:00
                      OffsetCase{kCentralEurope, 2026, 10, 25, 0, 59, 120},
                      OffsetCase{kCentralEurope, 2026, 10, 25, 1, 0, 60},
                      OffsetCase{kCentralEurope, 2004, 12, 31, 23, 30, 60},   // before 2038 and after
                      OffsetCase{kCentralEurope, 2040, 6, 1, 0, 0, 120},
                      OffsetCase{kUsEast, 2026, 1, 15, 12, 0, -300},
                      OffsetCase{kUsEast, 2026, 7, 15, 12, 0, -240},
                      OffsetCase{"UTC0", 2026, 7, 15, 12, 0, 0}));

// Neither value can be turned into a calendar moment; the answer is 0 instead of an error.
TEST(SystemZone, ImpossibleMomentsHaveNoOffset) {
    TScopedZoneRule zone(kCentralEurope);
    EXPECT_EQ(SystemTimeZone().OffsetMinutesAt(1e300), 0);
    EXPECT_EQ(SystemTimeZone().OffsetMinutesAt(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct TimeOfDayCase {
    int OffsetMinutes;
    int UtcHour, UtcMin;
    int LocalHour, LocalMin;
};

class LocalTime : public ::testing::TestWithParam<TimeOfDayCase> {};

TEST_P(LocalTime, WrapsAtMidnightBothWays) {
    const TimeOfDayCase& c = GetParam();
    const TFixedTimeZone zone(c.OffsetMinutes);
    // 23:30 plus 120 minutes is 25:30, which must come back as 01:30.
    const TDateTime local =
        LocalTimeOfDay(zone, EncodeDate(2026, 5, 1), EncodeTime(c.UtcHour, c.UtcMin, 0, 0), 0);
    // The text compared below shows no days, so 1.0625 and 0.0625 would both read 01:30:00; these
    // two bounds catch the unwrapped value.
    EXPECT_GE(local, 0.0);
    EXPECT_LT(local, 1.0);
    EXPECT_EQ(Hms(local), Hms(EncodeTime(c.LocalHour, c.LocalMin, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Offsets, LocalTime,
                         ::testing::Values(TimeOfDayCase{120, 12, 0, 14, 0}, TimeOfDayCase{120, 23, 30, 1, 30},
                                           TimeOfDayCase{-240, 1, 0, 21, 0}, TimeOfDayCase{0, 0, 0, 0, 0},
                                           TimeOfDayCase{-60, 1, 0, 0, 0}, TimeOfDayCase{330, 20, 0, 1, 30}));

TEST(LocalTime, DatedPositionUsesItsOwnDateAndUndatedOneToday) {
    TScopedZoneRule zone(kCentralEurope);
    const TDateTime noon = EncodeTime(12, 0, 0, 0);
    const TDateTime winterDay = EncodeDate(2026, 1, 15);
    const TDateTime summerDay = EncodeDate(2026, 7, 15);
    // A dated position: its own date counts, whatever today is.
    EXPECT_EQ(Hms(LocalTimeOfDay(SystemTimeZone(), winterDay, noon, summerDay + 0.5)), "13:00:00");
    // Season of the position and season of today are opposed in both calls, so taking the wrong
    // one shifts the result by an hour.
    EXPECT_EQ(Hms(LocalTimeOfDay(SystemTimeZone(), summerDay, noon, winterDay + 0.5)), "14:00:00");
    // Without a date the rules in force today count.
    EXPECT_EQ(Hms(LocalTimeOfDay(SystemTimeZone(), 0, noon, winterDay + 0.9)), "13:00:00");
    EXPECT_EQ(Hms(LocalTimeOfDay(SystemTimeZone(), 0, noon, summerDay + 0.1)), "14:00:00");
}

// The scale counts days from 1899-12-30. Seconds since 1970 would land far above the upper bound,
// days since 1970 below the lower one.
TEST(LocalTime, NowIsOnTheDateTimeScale) {
    // 2020-01-01 .. 2200-01-01
    EXPECT_GT(NowUtc(), 43831.0);
    EXPECT_LT(NowUtc(), 109574.0);
}

}  // namespace
}  // namespace velomar
