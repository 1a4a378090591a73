/*
 * Checks the date scale, on which a moment is a double: whole days since 30 December 1899 plus the
 * fraction of the day. Dates are encoded and decoded against known serials, times are encoded as
 * fractions, and the sum of both is what the formatting functions take. Impossible dates and times
 * must throw EConvertError, each kind with its own German message.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace velomar {
namespace {

struct DateCase {
    int Year, Month, Day;
    double Serial;
};

class DateScale : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateScale, EncodesAndDecodesDaysSince18991230) {
    const DateCase& c = GetParam();
    // Whole days are exact in a double, so no tolerance is needed in either direction.
    EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial);
    TDateParts p = DecodeDate(c.Serial);
    EXPECT_EQ(p.Year, c.Year);
    EXPECT_EQ(p.Month, c.Month);
    EXPECT_EQ(p.Day, c.Day);
}

// 1 March 1900 is 61 because 1900 had no leap day: 1 January is 2, plus 31 and 28 days. Days
// before the zero date are negative, and years 1 and 9999 are the ends of the range.
INSTANTIATE_TEST_SUITE_P(Dates, DateScale,
                         ::testing::Values(DateCase{1899, 12, 30, 0}, DateCase{1899, 12, 31, 1},
                                           DateCase{1900, 1, 1, 2}, DateCase{1900, 3, 1, 61},
                                           DateCase{1999, 12, 31, 36525}, DateCase{2000, 1, 1, 36526},
                                           DateCase{2000, 2, 29, 36585}, DateCase{1980, 1, 1, 29221},
                                           DateCase{2079, 1, 1, 65381}, DateCase{1, 1, 1, -693593},
                                           DateCase{9999, 12, 31, 2958465}));

TEST(DateScale, ImpossibleDatesFailWithTheGermanMessage) {
    // 29 February fails in 2005 and also in 1900, a century year not divisible by 400.
    for (auto [y, m, d] : {std::tuple{2005, 2, 31}, {2005, 2, 29}, {1900, 2, 29}, {2005, 13, 1}, {2005, 0, 1},
                           {2005, 1, 0}, {0, 1, 1}, {10000, 1, 1}}) {
        try {
            EncodeDate(y, m, d);
            // ADD_FAILURE does not leave the test, so the remaining dates are still tried.
            ADD_FAILURE() << y << "-" << m << "-" << d;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Ung\xFCltiges Argument zum Codieren des Datums");
        }
    }
}

TEST(TimeScale, EncodesTheDayFractionAndRejectsOutOfRange) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
    // The last millisecond of a day stays below 1; 24:00:00 is refused, not carried into the next
    // day.
    EXPECT_NEAR(EncodeTime(23, 59, 59, 999), 1.0 - 1.0 / MSecsPerDay, 1e-15);
    for (auto [h, n, s] : {std::tuple{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0}}) {
        try {
            EncodeTime(h, n, s, 0);
            ADD_FAILURE() << h << ":" << n << ":" << s;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Ung\xFCltiges Argument zum Codieren der Uhrzeit");
        }
    }
}

TEST(Formatting, HmsShowsTheTimeOfDayOnly) {
    EXPECT_EQ(FormatDateTime("hh:nn:ss", EncodeTime(12, 35, 19, 0)), "12:35:19");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", 0), "00:00:00");
    // A duration keeps its hours beyond a day; rounded to milliseconds, then cut to seconds.
    EXPECT_EQ(FormatDuration(0), "00:00:00");
    // One day and 1:10 make 24 + 1 = 25 hours.
    EXPECT_EQ(FormatDuration(1.0 + EncodeTime(1, 10, 0, 0)), "25:10:00");
    // 1e-12 of a day is under a tenth of a microsecond, so rounding to milliseconds restores the
    // full 10 seconds; the 9.999 seconds below are already whole milliseconds and are cut to 9.
    EXPECT_EQ(FormatDuration(EncodeTime(0, 0, 10, 0) - 1e-12), "00:00:10");
    EXPECT_EQ(FormatDuration(EncodeTime(0, 0, 9, 999)), "00:00:09");
    EXPECT_EQ(FormatDuration(-EncodeTime(1, 2, 3, 0)), "-01:02:03");
    EXPECT_EQ(FormatDuration(123.0), "2952:00:00");
    // 25 h 10 min: only the part below 24 hours.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", 1.0 + EncodeTime(1, 10, 0, 0)), "01:10:00");
    // A value a hair below a whole second rounds to it.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", EncodeTime(0, 0, 10, 0) - 1e-12), "00:00:10");
}

TEST(Formatting, ShortDateAndLongTimeFollowTheLocale) {
    const TDateTime when = EncodeDate(1999, 12, 31) + EncodeTime(15, 4, 5, 0);
    EXPECT_EQ(FormatShortDate(when, TFormatSettings::German()), "31.12.1999");
    EXPECT_EQ(FormatShortDate(when, TFormatSettings::English()), "12/31/1999");
    EXPECT_EQ(FormatLongTime(when, TFormatSettings::German()), "15:04:05");
    EXPECT_EQ(FormatLongTime(when, TFormatSettings::English()), "03:04:05 PM");
    // A single letter prints without a leading zero, and n stands for minutes because m is the
    // month.
    EXPECT_EQ(FormatDateTime("d.m.yy h:n:s", when), "31.12.99 15:4:5");
    // With ampm in the pattern hh counts twelve hours, so half past midnight shows as 12, not 00.
    EXPECT_EQ(FormatDateTime("hh ampm", EncodeTime(0, 30, 0, 0)), "12 AM");
}

}  // namespace
}  // namespace velomar
