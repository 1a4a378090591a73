// Decoding of single NMEA sentences and of their field texts.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/progress.h"
#include "import/recording_progress.h"
#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {
namespace {

// Checks how single log sentences and their field texts become positions, dates, speeds and
// satellites. Conversions are tried first on bare texts, then the sentence parsers are called
// directly on an importer wired to a recording log and a track; GSV messages go through the whole
// import instead. A GGA sentence makes the position, and VTG, RMC and GSV sentences then fill it
// in, so tests of those start from a GGA. Two kinds of failure run through the cases: unreadable
// decimals are reported and count as 0, while unreadable whole numbers, times and dates throw, and
// the GGA and RMC parsers turn that into a report naming the sentence.
double DayFraction(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

// A GGA sentence with the fifteen fields the parser asks for, counting the name and the two empty
// ones at the end. Dropping one of the trailing commas would leave it passed over, and tests that
// build on its position would fail.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

// An importer that reports into its own log and adds to its own track, made
// after the formats are in place (it takes the decimal separator when made).
class NmeaDecodingTest : public ::testing::Test {
protected:
    // Tests that call the parsers directly never pass through Import, which is handed its track,
    // so the track has to be set here for ParseGGA to add to.
    NmeaDecodingTest() {
        nmea.Progress = &faults;
        nmea.Track = &track;
    }

    // The order of these members matters at both ends of a test. They are built from top to
    // bottom, so the formats are set before the importer exists, and destroyed from bottom to top,
    // so the importer goes before the log and the track whose addresses it holds.
    TScopedFormatSettings formats{TFormatSettings::German()};
    TRecordingProgress faults;
    TGPSPosList track;
    TImportNMEA nmea{TImportOptions::Strict()};
};

// ---- field conversions ----

TEST(NmeaStripChecksum, CutsBeforeTheFirstStar) {
    struct Case {
        const char* line;
        const char* stripped;
    } cases[] = {
        {"$GPGGA,123519,4807.038,N*47", "$GPGGA,123519,4807.038,N"},
        {"$GPVTG,054.7,T*00", "$GPVTG,054.7,T"},  // a wrong checksum is cut all the same
        {"$GPGSA,A,3", "$GPGSA,A,3"},
        {"a*b*c", "a"},
        {"*47", ""},
        {"", ""},
    };
    // The first star decides, not the last: "a*b*c" leaves "a", and a line that starts with a star
    // leaves an empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(TImportNMEA::StripChecksum(c.line), c.stripped) << c.line;
    }
}

// The sentence of a line without its checksum, found in one pass: as the
// last "$" and then the first "*" after it give it, for lines of every length
// around the sixteen bytes looked at together.
TEST(NmeaSentenceWithoutChecksum, AsTheSentenceCutBeforeItsChecksum) {
    // The fixed seed gives the same lines on each run with the same standard library, so a failing
    // round can be repeated.
    std::mt19937 random(99);
    // The zero byte is appended as a string of its own because a string made from a literal ends
    // at the first zero. Together with 0xFF it checks that bytes outside plain text neither end
    // the search nor pass for a sign.
    const std::string alphabet = std::string("$*a,9\xFF") + std::string(1, '\0');
    for (int round = 0; round < 30000; ++round) {
        // Up to 70 bytes gives empty lines, lines shorter than one group of sixteen, and lines of
        // four whole groups with up to six bytes left over.
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 70)(random);
        std::string line;
        for (std::size_t k = 0; k < length; ++k) {
            // Mostly other bytes, so that "$" and "*" stand alone now and then.
            const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, 20)(random);
            // Seven of the 21 picks come from the alphabet and the rest give "x", so "$" and "*"
            // each turn up about once in 21 bytes. Lines with none, one or several of them all
            // occur.
            line += pick < alphabet.size() ? alphabet[pick] : 'x';
        }
        SCOPED_TRACE(line);
        const std::string_view expected = TImportNMEA::StripChecksum(NmeaSentenceOf(line));
        const std::string_view got = NmeaSentenceWithoutChecksum(line);
        ASSERT_EQ(got.size(), expected.size());
        // An empty result has no bytes to point at, so the two ways may answer different addresses
        // for it; only the size has to agree then.
        if (!expected.empty()) {
            // Comparing addresses is stricter than comparing text: both results must be the same
            // stretch of the line, not an equal one elsewhere in it.
            ASSERT_EQ(got.data(), expected.data());
        }
    }
}

// The expected value of a failing text is 0, as ToFloat answers that after reporting. The fault
// texts hold the umlaut as the single byte 0xFC. A hex escape runs on through following hex digits
// and ends here only because "l" is not one, so take care when rewording.
struct FloatCase {
    const char* text;
    bool english;
    double value;
    const char* fault;  // null: no report
};

// The point of the log is exchanged for the decimal separator of the format before reading. A
// report therefore quotes the changed text first and the original in brackets: under German
// formats "1.2.3" appears as '1,2,3' and then (1.2.3), while under English ones both are the same.
TEST(NmeaToFloat, ConvertsLogNumbersInTheUsersFormat) {
    const FloatCase cases[] = {
        {"", false, 0, nullptr},
        {"545.4", false, 545.4, nullptr},
        {"-12.25", false, -12.25, nullptr},
        {"08", false, 8, nullptr},
        {"1.5e2", false, 150, nullptr},
        {"1,5", false, 1.5, nullptr},  // the German decimal comma reads as well
        {"1.2.3", false, 0, "'1,2,3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"},
        {"N", false, 0, "'N' ist kein g\xFCltiger Gleitkommawert(N)"},
        {"545.4", true, 545.4, nullptr},
        {"1.2.3", true, 0, "'1.2.3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"},
        {"1,5", true, 0, "'1,5' ist kein g\xFCltiger Gleitkommawert(1,5)"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.english ? " (English)" : " (German)"));
        // Formats, log and importer are made anew for each case, formats first because the
        // importer takes its separator when made. A fresh importer also starts its fault count
        // again, so a failing case expects a count of exactly 1.
        TScopedFormatSettings formats(c.english ? TFormatSettings::English() : TFormatSettings::German());
        TRecordingProgress faults;
        TImportNMEA nmea{TImportOptions::Strict()};
        nmea.Progress = &faults;
        EXPECT_DOUBLE_EQ(nmea.ToFloat(c.text), c.value);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.Log.empty());
            EXPECT_TRUE(nmea.Errors.empty());
        } else {
            EXPECT_EQ(faults.Log, std::vector<std::string>{c.fault});
            EXPECT_EQ(nmea.Errors.Entries(), std::vector<std::string>{c.fault});
            EXPECT_EQ(faults.ErrorCounts, std::vector<int>{1});
        }
    }
}

// Decimals of plain digits are read in the importer itself: to the bit as
// the general number reading gives them, in either format, whatever the
// number of digits around the point.
TEST(NmeaToFloat, DecimalsToTheBitAsTheGeneralReading) {
    std::mt19937 random(1217);
    for (const bool english : {false, true}) {
        TScopedFormatSettings formats(english ? TFormatSettings::English() : TFormatSettings::German());
        TRecordingProgress faults;
        TImportNMEA nmea{TImportOptions::Strict()};
        nmea.Progress = &faults;
        const std::string alphabet = "0123456789.,-";
        for (int round = 0; round < 20000; ++round) {
            const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 18)(random);
            std::string text;
            // Mostly digits with one point; now and then a second point, a comma or a sign.
            const std::size_t most = round % 4 == 0 ? alphabet.size() : 10;
            for (std::size_t k = 0; k < length; ++k) {
                // In three rounds of four only the first ten characters, the digits, can be drawn;
                // every fourth round draws from all thirteen and so yields many texts that do not
                // read.
                text += alphabet[std::uniform_int_distribution<std::size_t>(0, most - 1)(random)];
            }
            // The point replaces a digit instead of being added, so the length stays as drawn and
            // the point can stand first or last. With length 1 the text is a lone ".".
            if (round % 4 != 0) text[std::uniform_int_distribution<std::size_t>(0, length - 1)(random)] = '.';
            SCOPED_TRACE(text);
            double expected = 0;
            // The general reading serves as the reference and needs the separator of the format in
            // force, since it is not taken from the importer.
            const bool reads = TryLogTextToFloat(text, expected, english ? '.' : ',');
            const std::size_t before = nmea.Errors.size();
            const double got = nmea.ToFloat(text);
            // Bits are compared because EXPECT_DOUBLE_EQ accepts results a few units in the last
            // place apart, and == takes -0.0 for 0.0. A text that does not read must give a
            // positive zero.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(reads ? expected : 0.0));
            // One importer serves all rounds of a format, so its error list keeps growing and only
            // the step from the size before the call can be checked.
            ASSERT_EQ(nmea.Errors.size(), before + (reads ? 0 : 1));
        }
    }
}

// One importer keeps counting across calls, and each new count is passed on with its fault. The
// importer's own list and the progress log must hold the same texts in the same order.
TEST_F(NmeaDecodingTest, FaultsAreCountedAsTheyAreReported) {
    nmea.ToFloat("a");
    nmea.ToFloat("b");
    nmea.ToFloat("c");
    EXPECT_EQ(faults.ErrorCounts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(faults.Log.back(), "'c' ist kein g\xFCltiger Gleitkommawert(c)");
    EXPECT_EQ(nmea.Errors.Entries(), faults.Log);
}

// When a failure is given, the value is not looked at.
struct ConversionCase {
    const char* text;
    double value;
    const char* failure;  // null: converts
};

// Takes a plain function pointer, so the lambdas handed in must not capture anything. The importer
// gets no progress object here: these conversions announce a failure by throwing, not by
// reporting.
void ExpectConversion(const ConversionCase& c, double (*convert)(const TImportNMEA&, std::string_view)) {
    SCOPED_TRACE(c.text);
    TImportNMEA nmea{TImportOptions::Strict()};
    if (c.failure == nullptr) {
        // For times, counted in days, this tolerance is less than a ten-millionth of a second.
        EXPECT_NEAR(convert(nmea, c.text), c.value, 1e-12);
        return;
    }
    try {
        convert(nmea, c.text);
        // Reached only if the conversion did not throw. Any exception other than EConvertError
        // passes the handler below and fails the test in the framework.
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), c.failure);
    }
}

// An empty text counts as 0, but otherwise the whole text must be a number: "12 3" fails instead
// of giving 12. Unlike ToFloat, a failure is thrown and not replaced by 0.
TEST(NmeaToInt, ConvertsWholeTextsAndLetFailuresThrough) {
    const ConversionCase cases[] = {
        {"", 0, nullptr},
        {"08", 8, nullptr},
        {"-3", -3, nullptr},
        {"x1", 0, "'x1' ist kein g\xFCltiger Integerwert"},
        {"1.5", 0, "'1.5' ist kein g\xFCltiger Integerwert"},
        {"12 3", 0, "'12 3' ist kein g\xFCltiger Integerwert"},
    };
    for (const ConversionCase& c : cases) {
        ExpectConversion(c, [](const TImportNMEA& n, std::string_view t) { return double(n.ToInt(t)); });
    }
}

// The text is cut into pairs of digits, so "123519.55" gives 12, 35 and 19, which is 45319 of
// 86400 seconds. Only a wholly empty text counts as 0; "2400" leaves an empty piece for the
// seconds, and that fails. Pieces that read but lie out of range, such as hour 24 or minute 60,
// fail later with the message about encoding the time.
TEST(NmeaToTime, ReadsHoursMinutesSecondsAndDropsFractions) {
    const ConversionCase cases[] = {
        {"", 0, nullptr},
        {"000000", 0, nullptr},
        {"123519", DayFraction(12, 35, 19), nullptr},
        {"123519.55", DayFraction(12, 35, 19), nullptr},
        {"235959", DayFraction(23, 59, 59), nullptr},
        {"2400", 0, "'' ist kein g\xFCltiger Integerwert"},  // no seconds
        {"1a3519", 0, "'1a' ist kein g\xFCltiger Integerwert"},
        {"240000", 0, "Ung\xFCltiges Argument zum Codieren der Uhrzeit"},
        {"126000", 0, "Ung\xFCltiges Argument zum Codieren der Uhrzeit"},
        {"123560", 0, "Ung\xFCltiges Argument zum Codieren der Uhrzeit"},
    };
    for (const ConversionCase& c : cases) {
        ExpectConversion(c, [](const TImportNMEA& n, std::string_view t) { return n.ToTime(t); });
    }
}

// Dates are day numbers in which 1999-12-31 is 36525 and the next day 36526. The two-digit year
// splits between 79 and 80: "80" means 1980 and "79" means 2079. The day must exist in its month
// and year, so 29 February passes for 2000 and fails for 2001.
TEST(NmeaToDate, ReadsDayMonthAndTwoDigitYear) {
    const ConversionCase cases[] = {
        {"", 0, nullptr},
        {"311299", 36525, nullptr},  // 1999-12-31
        {"010100", 36526, nullptr},  // 2000-01-01
        {"010180", 29221, nullptr},  // 1980-01-01
        {"010179", 65381, nullptr},  // 2079-01-01
        {"290200", 36585, nullptr},  // 2000-02-29
        {"290201", 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"000199", 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"011399", 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"310499", 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"3112", 0, "'' ist kein g\xFCltiger Integerwert"},  // no year
        {"3a1299", 0, "'3a' ist kein g\xFCltiger Integerwert"},
    };
    for (const ConversionCase& c : cases) {
        ExpectConversion(c, [](const TImportNMEA& n, std::string_view t) { return n.ToDate(t); });
    }
}

// The two digits before the point and what follows it are minutes, and the digits before those are
// degrees. 4807.038 is 48 degrees and 7.038 minutes, so 48 + 7.038 / 60 = 48.1173; "07.5" has no
// degree digits and gives minutes alone.
TEST_F(NmeaDecodingTest, ToDegreesTurnsDegreesAndMinutesIntoDegrees) {
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"4807.038", 48.1173},
        {"01131.000", 11.5 + 1.0 / 60},
        {"0000.000", 0},
        {"4807", 0},  // no decimal point: no minutes and no degrees
        {"", 0},
        {"07.5", 7.5 / 60},
        {"-4807.038", -48 + 6.962 / 60},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(nmea.ToDegrees(c.text), c.degrees, 1e-12) << c.text;
    }
    EXPECT_TRUE(faults.Log.empty());
}

TEST_F(NmeaDecodingTest, ToDegreesReportsOnlyTheFailedNumber) {
    // The pieces "o7" and "48" are read without a report; only the number fails.
    EXPECT_DOUBLE_EQ(nmea.ToDegrees("48o7.038"), 48);
    EXPECT_EQ(faults.Log, std::vector<std::string>{"'48o7,038' ist kein g\xFCltiger Gleitkommawert(48o7.038)"});
}

// ---- GGA ----

TEST_F(NmeaDecodingTest, GgaFieldsMakeAPosition) {
    // These two are state the importer carries from sentence to sentence, and ParseGGA copies them
    // into each position it makes. The date gets there from RMC sentences, as a GGA sentence has
    // only a time.
    nmea.CurSatsInView = 11;
    nmea.CurDate = 40000;
    // Units, correction age and station are not read, whatever they hold.
    TGPSPos* p = nmea.ParseGGA("$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,x,46.9,y,z1,z2");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(track.Count(), 1);
    // The parser answers the very object the track holds, not a copy, so later sentences can fill
    // it in through this pointer.
    EXPECT_EQ(p, track.Get(0));
    EXPECT_DOUBLE_EQ(p->Time, DayFraction(12, 35, 19));
    EXPECT_DOUBLE_EQ(p->RawLat, 4807.038);
    // The raw values keep the number as written, degrees and minutes run together, while Lat and
    // Lon below hold true degrees: 1131.0 against about 11.517.
    EXPECT_DOUBLE_EQ(p->RawLon, 1131.0);
    EXPECT_NEAR(p->Lat, 48.1173, 1e-12);
    EXPECT_NEAR(p->Lon, 11.5 + 1.0 / 60, 1e-12);
    EXPECT_EQ(p->Quality, 2);
    EXPECT_EQ(p->SatsInUse, 8);
    EXPECT_DOUBLE_EQ(p->HDOP, 0.9);
    EXPECT_DOUBLE_EQ(p->Height, 545.4);
    EXPECT_DOUBLE_EQ(p->GeoidSep, 46.9);
    // A GGA sentence has no speed, so it stays 0 until a VTG or RMC sentence sets it.
    EXPECT_EQ(p->Speed, 0);
    EXPECT_EQ(p->SatsInView, 11);
    EXPECT_EQ(p->Date, 40000);
    EXPECT_EQ(p->Satellites.Count(), 0);
    EXPECT_TRUE(faults.Log.empty());
}

// Quality 0 and no satellites do not rule a position out; the coordinates decide. Empty numbers
// such as the height read as 0 without a report.
TEST_F(NmeaDecodingTest, GgaWithoutFixIsKept) {
    TGPSPos* p = nmea.ParseGGA("$GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Quality, 0);
    EXPECT_EQ(p->SatsInUse, 0);
    EXPECT_EQ(p->Height, 0);
}

// The field must be exactly "S" or "W". Lower case, a doubled letter, a leading blank or an empty
// field leaves the value positive, without a report.
TEST_F(NmeaDecodingTest, OnlyUpperCaseSAndWNegate) {
    const struct {
        const char* ns;
        const char* ew;
        double latSign, lonSign;
    } cases[] = {
        {"N", "E", 1, 1}, {"S", "E", -1, 1}, {"N", "W", 1, -1}, {"S", "W", -1, -1},
        {"s", "w", 1, 1}, {"", "", 1, 1},    {"SS", " W", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + "/" + c.ew);
        std::string line = std::string("$GPGGA,123519,4807.038,") + c.ns + ",01131.000," + c.ew +
                           ",1,08,0.9,545.4,M,46.9,M,,";
        TGPSPos* p = nmea.ParseGGA(line);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->RawLat, c.latSign * 4807.038);
        // The sign has to be applied after the change to degrees. ToDegrees given "-4807.038"
        // answers about -47.884, not the -48.1173 wanted here.
        EXPECT_NEAR(p->Lat, c.latSign * 48.1173, 1e-12);
        EXPECT_DOUBLE_EQ(p->RawLon, c.lonSign * 1131.0);
        EXPECT_NEAR(p->Lon, c.lonSign * (11.5 + 1.0 / 60), 1e-12);
    }
}

// A position needs exactly fifteen fields and both coordinates other than 0; a single zero is
// enough to count as missing. None of this is a fault, so the parser answers null and leaves both
// the track and the log alone.
TEST_F(NmeaDecodingTest, GgaWithoutPositionIsPassedOverSilently) {
    const char* lines[] = {
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,",        // 14 fields
        "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,",      // 16 fields
        "$GPGGA,123519,,,,,0,00,,,M,,M,,",                                      // no coordinates
        "$GPGGA,123519,0000.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",       // latitude 0
        "$GPGGA,123519,4807.038,N,00000.000,E,1,08,0.9,545.4,M,46.9,M,,",       // longitude 0
    };
    for (const char* line : lines) {
        EXPECT_EQ(nmea.ParseGGA(line), nullptr) << line;
    }
    EXPECT_EQ(track.Count(), 0);
    EXPECT_TRUE(faults.Log.empty());
}

// A bad decimal is reported with its field text, and reading goes on with 0; a bad whole number or
// time stops the sentence, is reported with the whole sentence and makes no position. A bad
// latitude ends without a position too, but only because its raw value has become 0.
TEST_F(NmeaDecodingTest, GgaFaultsNameTheFieldOrTheSentence) {
    const struct {
        const char* name;
        std::string line;
        bool made;
        std::vector<std::string> entries;  // "#" stands for the line
    } cases[] = {
        {"bad time", "$GPGGA,126000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false,
         {"Ung\xFCltiges Argument zum Codieren der Uhrzeit(#)"}},
        {"short time", "$GPGGA,12,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false,
         {"'' ist kein g\xFCltiger Integerwert(#)"}},
        {"bad satellite count", "$GPGGA,123519,4807.038,N,01131.000,E,1,x8,0.9,545.4,M,46.9,M,,", false,
         {"'x8' ist kein g\xFCltiger Integerwert(#)"}},
        // Reported once as RawLat and once inside ToDegrees; RawLat is then 0.
        {"bad latitude", "$GPGGA,123519,48o7.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false,
         {"'48o7,038' ist kein g\xFCltiger Gleitkommawert(48o7.038)",
          "'48o7,038' ist kein g\xFCltiger Gleitkommawert(48o7.038)"}},
        {"bad HDOP", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9.1,545.4,M,46.9,M,,", true,
         {"'0,9,1' ist kein g\xFCltiger Gleitkommawert(0.9.1)"}},
        // The time is read first: the bad latitude is never looked at.
        {"bad time before bad latitude", "$GPGGA,1a3519,48o7.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false,
         {"'1a' ist kein g\xFCltiger Integerwert(#)"}},
        // Quality comes before the satellite count, HDOP after it.
        {"bad quality, count and HDOP", "$GPGGA,123519,4807.038,N,01131.000,E,q,x8,h,545.4,M,46.9,M,,", false,
         {"'q' ist kein g\xFCltiger Gleitkommawert(q)", "'x8' ist kein g\xFCltiger Integerwert(#)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faults.Log.clear();
        nmea.Errors.clear();
        // The track is shared by all cases and not emptied, so each case is checked by what it
        // adds.
        const int before = track.Count();
        TGPSPos* p = nmea.ParseGGA(c.line);
        EXPECT_EQ(p != nullptr, c.made);
        EXPECT_EQ(track.Count(), before + (c.made ? 1 : 0));
        std::vector<std::string> expected;
        for (std::string entry : c.entries) {
            // The entry is a copy, so putting the line in for "#" leaves the table as it is. Only
            // the first "#" is replaced, which is enough for these entries.
            if (auto hash = entry.find('#'); hash != std::string::npos) entry.replace(hash, 1, c.line);
            expected.push_back(entry);
        }
        EXPECT_EQ(faults.Log, expected);
        if (p != nullptr) {
            // The one case that makes a position is the one with the unreadable HDOP, which must
            // have become 0.
            EXPECT_EQ(p->HDOP, 0);
        }
    }
}

// ---- VTG, RMC, GSA ----

TEST_F(NmeaDecodingTest, VtgSetsTheSpeedInKmh) {
    TGPSPos* p = nmea.ParseGGA(kGga);
    ASSERT_NE(p, nullptr);
    // Fields count from 0 with the name as field 0. The "x" texts would each add a report if they
    // were read, and the log at the end shows none.
    nmea.ParseVTG(p, "$GPVTG,x,T,x,M,x,N,010.2,K");  // only field 7 is read
    EXPECT_DOUBLE_EQ(p->Speed, 10.2);
    nmea.ParseVTG(p, "$GPVTG,054.7,T,034.4,M,005.5,N,020.0,K,A");  // with a mode field: passed over
    nmea.ParseVTG(p, "$GPVTG,054.7,T,034.4,M,005.5,N,030.0");
    EXPECT_DOUBLE_EQ(p->Speed, 10.2);
    // Without a position the sentence must be ignored, not crash, and must leave no report.
    nmea.ParseVTG(nullptr, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    // An unreadable speed is not skipped: it replaces the earlier 10.2 with 0.
    nmea.ParseVTG(p, "$GPVTG,054.7,T,034.4,M,005.5,N,1.2.3,K");
    EXPECT_EQ(p->Speed, 0);
    EXPECT_EQ(faults.Log, std::vector<std::string>{"'1,2,3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"});
}

// Twelve or thirteen fields are accepted, the thirteenth being the mode. The speed comes in knots
// and is kept in km/h: 10.0 * 1.852 = 18.52.
TEST_F(NmeaDecodingTest, RmcSetsSpeedFromKnotsAndTheDate) {
    const double march23 = EncodeDate(1994, 3, 23);
    const struct {
        const char* line;
        bool used;
    } cases[] = {
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W,A", true},
        {"$GPRMC,123519,V,,,,,010.0,,230394,,", true},  // status V is used as well
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W,A,x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this reset, ParseGGA would copy the date of the case before into the new
        // position, and the cases that expect no date would fail.
        nmea.CurDate = 0;
        TGPSPos* p = nmea.ParseGGA(kGga);
        ASSERT_NE(p, nullptr);
        nmea.ParseRMC(p, c.line);
        EXPECT_DOUBLE_EQ(p->Speed, c.used ? 18.52 : 0);
        EXPECT_EQ(p->Date, c.used ? march23 : 0);
        EXPECT_EQ(nmea.CurDate, c.used ? march23 : 0);
    }
    EXPECT_TRUE(faults.Log.empty());
}

// The date is good here, yet it is not remembered either: without a position the whole sentence is
// ignored.
TEST_F(NmeaDecodingTest, RmcWithoutPositionChangesNothing) {
    nmea.ParseRMC(nullptr, "$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W");
    EXPECT_EQ(nmea.CurDate, 0);
}

// Day 32 makes the date fail after the speed is already set, 5.0 * 1.852 = 9.26. The failure is
// caught and reported with the sentence, and neither the position nor the importer loses its
// earlier date.
TEST_F(NmeaDecodingTest, RmcWithBadDateKeepsTheDatesAndSetsTheSpeed) {
    nmea.CurDate = 40000;
    TGPSPos* p = nmea.ParseGGA(kGga);
    ASSERT_NE(p, nullptr);
    const std::string line = "$GPRMC,123519,A,4807.038,N,01131.000,E,005.0,084.4,320394,003.1,W";
    nmea.ParseRMC(p, line);
    EXPECT_DOUBLE_EQ(p->Speed, 9.26);
    EXPECT_EQ(p->Date, 40000);
    EXPECT_EQ(nmea.CurDate, 40000);
    EXPECT_EQ(faults.Log,
              std::vector<std::string>{"Ung\xFCltiges Argument zum Codieren des Datums(" + line + ")"});
}

TEST_F(NmeaDecodingTest, RmcWithBadSpeedStillSetsTheDate) {
    TGPSPos* p = nmea.ParseGGA(kGga);
    ASSERT_NE(p, nullptr);
    // A speed other than 0 shows that the failed reading really writes 0 and does not just leave
    // the field alone.
    p->Speed = 5;
    nmea.ParseRMC(p, "$GPRMC,123519,A,4807.038,N,01131.000,E,fast,084.4,230394,003.1,W");
    EXPECT_EQ(p->Speed, 0);
    EXPECT_EQ(p->Date, EncodeDate(1994, 3, 23));
    EXPECT_EQ(faults.Log, std::vector<std::string>{"'fast' ist kein g\xFCltiger Gleitkommawert(fast)"});
}

// The sentence has eighteen fields: three at the start, twelve satellite numbers and three more
// values. An empty number becomes 0 and keeps its place, so the others do not move up.
TEST_F(NmeaDecodingTest, GsaSetsTheTwelveSatelliteNumbers) {
    nmea.ParseGSA("$GPGSA,A,3,04,05,,09,12,,,24,,,,32,2.5,1.3,2.1");
    EXPECT_EQ(nmea.ActivePRNs, (std::array<std::int32_t, 12>{4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 32}));
    // Other field counts are passed over, even with texts that are no numbers.
    nmea.ParseGSA("$GPGSA,A,3,x1,05,,09,12,,,24,,,,32,2.5,1.3");
    nmea.ParseGSA("$GPGSA,A,3,x1,05,,09,12,,,24,,,,32,2.5,1.3,2.1,9");
    EXPECT_EQ(nmea.ActivePRNs[0], 4);
    EXPECT_TRUE(faults.Log.empty());
}

// Unlike ParseGGA and ParseRMC, this parser lets the failure out to its caller and reports
// nothing, so the message lacks the sentence in brackets.
TEST_F(NmeaDecodingTest, GsaWithBadSatelliteNumberThrows) {
    try {
        nmea.ParseGSA("$GPGSA,A,3,04,x1,,,,,,,,,,,2.5,1.3,2.1");
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'x1' ist kein g\xFCltiger Integerwert");
    }
    EXPECT_TRUE(faults.Log.empty());
}

// ---- GSV (read through Import, which gathers the messages of a group) ----

class NmeaGsvFieldsTest : public NmeaDecodingTest {
protected:
    // Imports one position and one GSV message; answers the position.
    const TGPSPos& ImportWith(const std::string& gsv) {
        // The position goes in first, so that the satellites of the message after it have one to
        // belong to.
        lines.Add(kGga);
        lines.Add(gsv);
        nmea.Import(lines, track);
        // Gives the function something to refer to when no position was made; the expectation
        // below has already failed the test by then. It is static because the reference outlives
        // the call.
        static const TGPSPos none;
        const TGPSPos* p = track.Get(0);
        EXPECT_NE(p, nullptr);
        return p != nullptr ? *p : none;
    }

    TLogLines lines;
};

// Each block is four fields: number, elevation, azimuth and SNR. An empty SNR becomes -1, so that
// it differs from a measured 0, whereas the other conversions take empty texts as 0.
TEST_F(NmeaGsvFieldsTest, BlocksBecomeSatellites) {
    const TGPSPos& p = ImportWith("$GPGSV,1,1,03,07,79,048,42,02,51.5,062,,26,36,256.25,09");
    EXPECT_EQ(p.SatsInView, 3);
    ASSERT_EQ(p.Satellites.Count(), 3);
    const struct {
        int prn;
        double elevation, azimuth, snr;
    } expected[] = {{7, 79, 48, 42}, {2, 51.5, 62, -1}, {26, 36, 256.25, 9}};
    for (int i = 0; i < 3; ++i) {
        const TSatellit s = p.Satellites.At(i);
        EXPECT_EQ(s.PRN, expected[i].prn) << i;
        EXPECT_DOUBLE_EQ(s.Elevation, expected[i].elevation) << i;
        EXPECT_DOUBLE_EQ(s.Azimuth, expected[i].azimuth) << i;
        EXPECT_DOUBLE_EQ(s.SNR, expected[i].snr) << i;
        EXPECT_FALSE(s.InUse) << i;
    }
    EXPECT_TRUE(faults.Log.empty());
}

class NmeaGsvBlocksTest : public NmeaGsvFieldsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// A message of N fields carries the blocks that end within them, at most four.
TEST_P(NmeaGsvBlocksTest, OnlyCompleteBlocksAreRead) {
    const auto [fieldCount, satellites] = GetParam();
    std::string gsv = "$GPGSV,1,1,05";
    // Each field from 4 on holds its own index, so block i starts with the number 4 + 4 * i and a
    // shifted block would show at once. The header announces five satellites throughout, which
    // must not affect how many blocks are read.
    for (int f = 4; f < fieldCount; ++f) {
        gsv += ',';
        gsv += std::to_string(f);
    }
    const TGPSPos& p = ImportWith(gsv);
    ASSERT_EQ(p.Satellites.Count(), satellites);
    for (int i = 0; i < satellites; ++i) EXPECT_EQ(p.Satellites.At(i).PRN, 4 + 4 * i);
    EXPECT_TRUE(faults.Log.empty());
}

// The counts lie on both sides of the block ends: 7 fields stop one short of the first block and 8
// complete it. With 24 fields a fifth block would be complete, but the limit of four holds.
INSTANTIATE_TEST_SUITE_P(NmeaFieldCounts, NmeaGsvBlocksTest,
                         ::testing::Values(std::pair{7, 0}, std::pair{8, 1}, std::pair{11, 1}, std::pair{12, 2},
                                           std::pair{16, 3}, std::pair{19, 3}, std::pair{20, 4},
                                           std::pair{24, 4}));

}  // namespace
}  // namespace velomar
