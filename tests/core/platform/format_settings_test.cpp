/*
 * Checks how locale data turns into format settings: strftime patterns become classic ones,
 * separator strings shrink to one character, and FromUserLocale answers the settings for the
 * current environment. The locale tests first set LC_ALL through ScopedEnv, which puts the old
 * value back at the end of the test. The last test changes the program-wide settings and leaves
 * them German.
 */
#include "platform/format_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velomar {
namespace {

// Minutes become nn because mm already stands for the month; %e, the day without a leading zero,
// gives a single d.
TEST(LocalePatterns, StrftimeFormsBecomeClassicPatterns) {
    EXPECT_EQ(PosixToClassicPattern("%d.%m.%Y"), "dd.mm.yyyy");
    EXPECT_EQ(PosixToClassicPattern("%m/%d/%Y"), "mm/dd/yyyy");
    EXPECT_EQ(PosixToClassicPattern("%d/%m/%y"), "dd/mm/yy");
    EXPECT_EQ(PosixToClassicPattern("%Y-%m-%d"), "yyyy-mm-dd");
    EXPECT_EQ(PosixToClassicPattern("%H:%M:%S"), "hh:nn:ss");
    EXPECT_EQ(PosixToClassicPattern("%r"), "hh:nn:ss ampm");
    EXPECT_EQ(PosixToClassicPattern("%T"), "hh:nn:ss");
    EXPECT_EQ(PosixToClassicPattern("%e.%m.%Y"), "d.mm.yyyy");
}

// The second argument is the fallback, taken here for the empty string only.
TEST(LocalePatterns, SeparatorsBecomeOneWindows1252Character) {
    EXPECT_EQ(LocaleSeparator(",", '?'), ',');
    EXPECT_EQ(LocaleSeparator(".", '?'), '.');
    EXPECT_EQ(LocaleSeparator("", '.'), '.');
    EXPECT_EQ(LocaleSeparator("\xE2\x80\xAF", '.'), ' ');  // narrow no-break space
    EXPECT_EQ(LocaleSeparator("\xC2\xA0", '.'), ' ');      // no-break space
    EXPECT_EQ(LocaleSeparator("'", '.'), '\'');
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate getenv's pointer; had_ tells
        // an empty variable from an unset one.
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_.c_str(), saved_.c_str(), 1); else ::unsetenv(name_.c_str());
    }

private:
    std::string name_, saved_;
    bool had_ = false;
};

TEST(UserLocale, PlainCLocaleFallsBackToGermanFormats) {
    // LC_ALL outranks LANG and the other LC_ variables, so setting it alone is enough.
    ScopedEnv all("LC_ALL", "C");
    TFormatSettings fs = TFormatSettings::FromUserLocale();
    EXPECT_EQ(fs.DecimalSeparator, ',');
    EXPECT_EQ(fs.ThousandSeparator, '.');
    EXPECT_EQ(fs.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
}

TEST(UserLocale, AnUnknownLocaleFallsBackToGermanFormats) {
    ScopedEnv all("LC_ALL", "xx_YY.UTF-8");
    EXPECT_EQ(TFormatSettings::FromUserLocale().DecimalSeparator, ',');
}

TEST(UserLocale, ScopedSettingsAreRestored) {
    SetFormatSettings(TFormatSettings::German());
    {
        TScopedFormatSettings english(TFormatSettings::English());
        EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
}

}  // namespace
}  // namespace velomar
