/*
 * Checks how numbers are read from text and written back, with the decimal separator handed in by
 * the caller or taken from format settings. Tables of cases drive the integer and float readers;
 * single tests cover the throwing and defaulting variants, log numbers, number output and message
 * texts. The Try forms report failure through their result, while StrToInt and LogTextToFloat
 * throw EConvertError with a German message in Windows-1252 bytes. Values are compared exactly, so
 * a result one rounding step off already fails.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/errors.h"

namespace velomar {
namespace {

// Value counts only where Ok is true; the refused cases carry a 0 that is not compared.
struct IntCase {
    const char* Text;
    bool Ok;
    std::int32_t Value;
};

class IntConversion : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntConversion, ReadsClassicIntegerTexts) {
    const IntCase& c = GetParam();
    // No case expects -99, so a reader that reports success without storing a value is caught.
    std::int32_t v = -99;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
        EXPECT_EQ(v, c.Value) << c.Text;
    }
}

// Hexadecimal, after $ or 0x, may fill all 32 bits and is taken as two's complement, so $FFFFFFFF
// is -1, while $100000000 needs a 33rd bit and is refused. Decimals must lie in the signed range:
// 2147483648 is one too many. Blanks may lead but not follow.
INSTANTIATE_TEST_SUITE_P(Texts, IntConversion,
                         ::testing::Values(IntCase{"0", true, 0}, IntCase{"12", true, 12},
                                           IntCase{"-12", true, -12}, IntCase{"+7", true, 7},
                                           IntCase{"  42", true, 42}, IntCase{"0x10", true, 16},
                                           IntCase{"$10", true, 16}, IntCase{"$FFFFFFFF", true, -1},
                                           IntCase{"$80000005", true, static_cast<std::int32_t>(0x80000005u)},
                                           IntCase{"-$10", true, -16}, IntCase{"2147483647", true, 2147483647},
                                           IntCase{"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
                                           IntCase{"2147483648", false, 0}, IntCase{"$100000000", false, 0},
                                           IntCase{"", false, 0}, IntCase{" ", false, 0},
                                           IntCase{"42 ", false, 0}, IntCase{"4 2", false, 0},
                                           IntCase{"x1", false, 0}, IntCase{"1.5", false, 0},
                                           IntCase{"-", false, 0}, IntCase{"$", false, 0},
                                           IntCase{"99999999999999999999", false, 0}));

TEST(IntConversion, FailureCarriesTheGermanMessageWithTheText) {
    try {
        StrToInt("x1");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // \xFC is the single Windows-1252 byte of the umlaut. The escape ends at the "l" because
        // that is no hex digit; before a letter from a to f the literal would have to be split.
        EXPECT_STREQ(e.what(), "'x1' ist kein g\xFCltiger Integerwert");
    }
    // The default stands in only for text that cannot be read; "$10" can, and gives 16.
    EXPECT_EQ(StrToIntDef("abc", 5), 5);
    EXPECT_EQ(StrToIntDef("$10", 5), 16);
}

struct FloatCase {
    const char* Text;
    char Separator;
    bool Ok;
    double Value;
};

class FloatConversion : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatConversion, ReadsTheLocaleNumberFormat) {
    const FloatCase& c = GetParam();
    double v = -99;
    EXPECT_EQ(TryStrToFloat(c.Text, v, c.Separator), c.Ok) << c.Text;
    if (c.Ok) {
        EXPECT_EQ(v, c.Value) << c.Text;
    }
}

// Only the separator passed in counts as decimal mark, and grouping dots are refused. Unlike
// integers, floats may have a blank at the end. Digits may be missing on one side of the
// separator. Too large a number (1e400) fails, but one too small (1e-400) succeeds as 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, FloatConversion,
    ::testing::Values(FloatCase{"2,5", ',', true, 2.5}, FloatCase{"2.5", ',', false, 0},
                      FloatCase{"2.5", '.', true, 2.5}, FloatCase{"2,5", '.', false, 0},
                      FloatCase{"-48", ',', true, -48}, FloatCase{" 1,25 ", ',', true, 1.25},
                      FloatCase{"1E3", ',', true, 1000}, FloatCase{"1,5e-2", ',', true, 0.015},
                      FloatCase{",5", ',', true, 0.5}, FloatCase{"5,", ',', true, 5},
                      FloatCase{"1.234,5", ',', false, 0}, FloatCase{"", ',', false, 0},
                      FloatCase{"-", ',', false, 0}, FloatCase{"1e", ',', false, 0},
                      FloatCase{"1e400", ',', false, 0}, FloatCase{"1e-400", ',', true, 0},
                      FloatCase{"INF", ',', false, 0}, FloatCase{"NAN", ',', false, 0},
                      FloatCase{"0x10", ',', false, 0}, FloatCase{"12345678901234567890", ',', true, 12345678901234567890.0},
                      FloatCase{"0,1", ',', true, 0.1}, FloatCase{"5155,55442", ',', true, 5155.55442}));

TEST(FloatConversion, ManyDigitsRoundLikeAFullConversion) {
    // Beyond fifteen digits the fast path must not be taken.
    double v = 0;
    ASSERT_TRUE(TryStrToFloat("0.1000000000000000055511151231257827", v, '.'));
    EXPECT_EQ(v, 0.1);
    // 2^53 + 1 lies halfway between two doubles; the tie goes to the even one, 2^53.
    ASSERT_TRUE(TryStrToFloat("9007199254740993", v, '.'));
    EXPECT_EQ(v, 9007199254740992.0);
    // Eighteen digits must give the same double as the compiler's own reading of the literal.
    ASSERT_TRUE(TryStrToFloat("123456789012.345678", v, '.'));
    EXPECT_EQ(v, 123456789012.345678);
}

TEST(LogNumberConversion, TakesADotOnEverySystemAndNamesTheReplacedText) {
    // The dot is replaced by the separator before reading, so both spellings pass where the
    // separator is a comma.
    EXPECT_EQ(LogTextToFloat("48.5", ','), 48.5);
    EXPECT_EQ(LogTextToFloat("48,5", ','), 48.5);
    EXPECT_EQ(LogTextToFloat("48.5", '.'), 48.5);
    try {
        LogTextToFloat("1.2.3", ',');
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // Every dot was replaced, and the message quotes the changed text rather than the one
        // passed in.
        EXPECT_STREQ(e.what(), "'1,2,3' ist kein g\xFCltiger Gleitkommawert");
    }
    double v = 0;
    // The replacement goes one way: with a dot as separator, a comma is left alone and fails.
    EXPECT_FALSE(TryLogTextToFloat("48,5", v, '.'));
}

TEST(FloatText, ShortestGeneralFormWithTheLocaleSeparator) {
    EXPECT_EQ(FloatToStr(-48.0, ','), "-48");
    EXPECT_EQ(FloatToStr(5.0, ','), "5");
    EXPECT_EQ(FloatToStr(2.5, ','), "2,5");
    EXPECT_EQ(FloatToStr(2.5, '.'), "2.5");
    EXPECT_EQ(FloatToStr(0.1, ','), "0,1");
    EXPECT_EQ(FloatToStr(1e20, ','), "1E20");
    EXPECT_EQ(FloatToStr(1.5e-7, ','), "1,5E-7");
    // At most fifteen significant digits are written, the last one rounded: ...2345678 becomes
    // ...2346. Longer values therefore do not survive a round trip through this form.
    EXPECT_EQ(FloatToStr(123456789012345678.0, '.'), "1.23456789012346E17");
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(1.5e-7, ','), back, ','));
    EXPECT_EQ(back, 1.5e-7);
}

TEST(NumberText, GroupsThousandsWithTwoDecimals) {
    const TFormatSettings de = TFormatSettings::German();
    const TFormatSettings en = TFormatSettings::English();
    EXPECT_EQ(FormatNumber(1234.567, 2, de), "1.234,57");
    EXPECT_EQ(FormatNumber(1234.567, 2, en), "1,234.57");
    EXPECT_EQ(FormatNumber(0, 2, de), "0,00");
    EXPECT_EQ(FormatNumber(0.004, 2, de), "0,00");
    // A negative number that rounds to zero loses its minus sign.
    EXPECT_EQ(FormatNumber(-0.004, 2, de), "0,00");
    // Rounding comes before grouping: 999.999 becomes 1000.00 and only then needs a thousands
    // separator.
    EXPECT_EQ(FormatNumber(999.999, 2, de), "1.000,00");
    EXPECT_EQ(FormatNumber(-1234567.891, 2, de), "-1.234.567,89");
    EXPECT_EQ(FormatNumber(40052.5, 2, de), "40.052,50");
    // At most fifteen significant digits.
    EXPECT_EQ(FormatNumber(1234567890123456789.0, 2, en), "1,234,567,890,123,460,000.00");
}

TEST(NumberText, RoundTripFormIsShortestCLocale) {
    EXPECT_EQ(ShortestRoundTrip(0.1), "0.1");
    EXPECT_EQ(ShortestRoundTrip(-48), "-48");
    EXPECT_EQ(ShortestRoundTrip(48.1173), "48.1173");
}

TEST(Messages, FullStopIsAppendedOnlyWhereNeeded) {
    EXPECT_EQ(WithFullStop("Datei nicht gefunden"), "Datei nicht gefunden.");
    EXPECT_EQ(WithFullStop("Fertig."), "Fertig.");
    // A question mark still gets a full stop and an exclamation mark does not: the outcome follows
    // from whether the last character sorts after '.', not from whether it ends a sentence.
    EXPECT_EQ(WithFullStop("Wirklich?"), "Wirklich?.");
    EXPECT_EQ(WithFullStop("Ende!"), "Ende!");  // '!' sorts before '.'
    EXPECT_EQ(WithFullStop(""), ".");
    EXPECT_EQ(FormatMessage("'%s' ist kein g\xFCltiger Integerwert", "x1"), "'x1' ist kein g\xFCltiger Integerwert");
}

}  // namespace
}  // namespace velomar
