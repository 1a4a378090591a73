// GPS Utility exports read by the layout their header declares: the F line's
// columns, the date format, the units and the time zone.

#include "import/gpsu_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_gpsu.h"
#include "import/load_log.h"
#include "import/recording_progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

using P = TGpsuDatePart;

// Accepted texts name a day, a month and a year in any order, in either letter case, with slash,
// dot or dash between them. The letter count chooses the part: mm is a numeric month and mmm a
// name, yy and yyyy are the two year widths, and yyy is refused. A missing, doubled or fourth part
// is refused too.
TEST(GpsuLayout, DateFormats) {
    struct Case {
        const char* text;
        bool ok;
        std::array<P, 3> parts;
    };
    const Case cases[] = {
        {"dd/mmm/yyyy", true, {P::Day, P::MonthName, P::Year4}},
        {"dd/mm/yyyy", true, {P::Day, P::Month, P::Year4}},
        {"dd/mm/yy", true, {P::Day, P::Month, P::Year2}},
        {"mm/dd/yyyy", true, {P::Month, P::Day, P::Year4}},
        {"yyyy/mm/dd", true, {P::Year4, P::Month, P::Day}},
        {"DD.MMM.YY", true, {P::Day, P::MonthName, P::Year2}},
        {"dd-mm-yyyy", true, {P::Day, P::Month, P::Year4}},
        {"dd/mm", false, {}},
        {"dd/dd/yyyy", false, {}},
        {"dd/mm/yyy", false, {}},
        {"dd/mm/yyyy/hh", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TGpsuDateFormat f;
        // No accepted case gives three Year2 parts, so a result that still holds them can only
        // mean that nothing was written.
        f.Parts = {P::Year2, P::Year2, P::Year2};  // left as it is when unreadable
        EXPECT_EQ(ParseGpsuDateFormat(c.text, f), c.ok);
        const std::array<P, 3> unchanged{P::Year2, P::Year2, P::Year2};
        // A refused text must leave all three parts alone: "dd/mm" has two readable parts, and
        // storing them before noticing the missing year would fail here.
        EXPECT_EQ(f.Parts, c.ok ? c.parts : unchanged);
    }
}

TEST(GpsuLayout, DatesInTheirFormats) {
    struct Case {
        const char* format;
        const char* text;
        // These three stay 0 for an empty text, which reads as 0.0 without failing, and for the
        // cases whose failure text is checked instead.
        int year, month, day;  // 0: no date
        const char* failure;   // the message when it fails
    };
    // The yy cases bracket the century window: 80 becomes 1980 and 79 becomes 2079. In the
    // failures the format decides the message: AUX under mmm is no month name, while AUG under mm
    // goes through the integer conversion. A text without its year, 31/02, gets the same message
    // as an impossible day.
    const Case cases[] = {
        {"dd/mmm/yyyy", "13/AUG/2006", 2006, 8, 13, nullptr},
        {"dd/mmm/yyyy", "13/aug/2006", 2006, 8, 13, nullptr},
        {"dd/mmm/yy", "30/DEC/99", 1999, 12, 30, nullptr},
        {"dd/mm/yy", "01/01/80", 1980, 1, 1, nullptr},
        {"dd/mm/yy", "01/01/79", 2079, 1, 1, nullptr},
        {"dd/mm/yyyy", "1/2/2009", 2009, 2, 1, nullptr},
        {"mm/dd/yyyy", "12/31/2007", 2007, 12, 31, nullptr},
        {"yyyy/mm/dd", "2008/07/01", 2008, 7, 1, nullptr},
        {"dd/mm/yyyy", "", 0, 0, 0, nullptr},
        {"dd/mmm/yyyy", "13/AUX/2006", 0, 0, 0, "'AUX' ist kein g\xFCltiger Monatsname"},
        {"dd/mm/yyyy", "13/AUG/2006", 0, 0, 0, "'AUG' ist kein g\xFCltiger Integerwert"},
        {"dd/mm/yyyy", "31/02/2005", 0, 0, 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"dd/mm/yyyy", "31/02", 0, 0, 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
        {"mm/dd/yyyy", "13/01/2005", 0, 0, 0, "Ung\xFCltiges Argument zum Codieren des Datums"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        TGpsuDateFormat f;
        // Fatal on purpose: with an unread format the date below would be tested against whatever
        // parts f started with.
        ASSERT_TRUE(ParseGpsuDateFormat(c.format, f));
        if (c.failure != nullptr) {
            try {
                ReadGpsuDate(c.text, f);
                // Reached only if ReadGpsuDate returns normally; without it a text wrongly
                // accepted would pass unnoticed.
                ADD_FAILURE() << "no failure";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()), c.failure);
            }
        } else {
            // Year 0 is answered with a plain 0.0 so that EncodeDate is never asked for the date
            // 0-0-0.
            EXPECT_EQ(ReadGpsuDate(c.text, f), c.year == 0 ? 0.0 : EncodeDate(c.year, c.month, c.day));
        }
    }
}

TEST(GpsuLayout, Times) {
    EXPECT_EQ(ReadGpsuTime("10:41:39"), EncodeTime(10, 41, 39, 0));
    EXPECT_EQ(ReadGpsuTime("7:05:09.75"), EncodeTime(7, 5, 9, 0));
    EXPECT_EQ(ReadGpsuTime(""), 0.0);
    EXPECT_THROW(ReadGpsuTime("24:00:00"), EConvertError);
    EXPECT_THROW(ReadGpsuTime("10:41"), EConvertError);
    EXPECT_THROW(ReadGpsuTime("10:41:39:00"), EConvertError);
    EXPECT_THROW(ReadGpsuTime("Day"), EConvertError);
}

// Sign and minutes are optional and blanks around the text are ignored. The sign covers the
// minutes as well as the hours, and the result is in minutes: +5:30 is 5 * 60 + 30 = 330, -05:00
// is -300. Fourteen hours are still accepted, fifteen are not, and neither are 60 minutes.
TEST(GpsuLayout, TimeZones) {
    struct Case {
        const char* text;
        // The success flag is separate because 0 minutes is a valid zone: "0" succeeds with the
        // same number that the refused cases list.
        bool ok;
        int minutes;
    };
    const Case cases[] = {
        {"-05:00", true, -300}, {"+01:00", true, 60},  {"-6", true, -360},   {"+5:30", true, 330},
        {"0", true, 0},         {" +09:00 ", true, 540}, {"+14:00", true, 840}, {"+15:00", false, 0},
        {"+01:60", false, 0},   {"abc", false, 0},     {"", false, 0},       {"+1:00:00", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This start value lies far outside the accepted zones, whose largest here is 840, so a
        // write on a refused text shows up.
        std::int32_t minutes = 12345;
        EXPECT_EQ(ParseGpsuTimezone(c.text, minutes), c.ok);
        EXPECT_EQ(minutes, c.ok ? c.minutes : 12345);
    }
}

// LocalToUtc subtracts the zone and changes date and time in place, carrying into the next or
// previous day. At -300, 19:30 on the 13th becomes 24:30, that is 0:30 on the 14th; at 330, 5:29
// on the 5th becomes one minute before midnight, 23:59 on the 4th.
TEST(GpsuLayout, LocalTimesToUtc) {
    struct Case {
        int zone;
        int day, hour, min;     // local; day 0: no date
        // With a date given, a UTC day of 0 stands for 31 December 2008, as when 0:30 on 1 January
        // at +60 goes back to 23:30.
        int uDay, uHour, uMin;  // UTC, days of January 2009
    };
    const Case cases[] = {
        {-300, 13, 10, 41, 13, 15, 41}, {-300, 13, 19, 30, 14, 0, 30}, {60, 1, 0, 30, 0, 23, 30},
        {330, 5, 5, 29, 4, 23, 59},     {0, 5, 12, 0, 5, 12, 0},       {-300, 0, 22, 0, 0, 3, 0},
        {60, 0, 0, 30, 0, 23, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.day << " " << c.hour << ":" << c.min);
        // Day 0 of January is the 31st of December: only the cases without date use it.
        TDateTime date = c.day == 0 ? 0.0 : EncodeDate(2009, 1, c.day);
        TDateTime time = EncodeTime(c.hour, c.min, 0, 0);
        LocalToUtc(c.zone, date, time);
        // Without a date only the clock time wraps: 22:00 at -300 becomes 3:00 and the date stays
        // 0.0, since a carried day would turn "no date" into a real one.
        EXPECT_EQ(date, c.day == 0 ? 0.0 : (c.uDay == 0 ? EncodeDate(2008, 12, 31) : EncodeDate(2009, 1, c.uDay)));
        // Compared exactly, so the shifted time must be the very value EncodeTime gives for the
        // UTC clock reading, with no rounding left over from the subtraction.
        EXPECT_EQ(time, EncodeTime(c.uHour, c.uMin, 0, 0));
    }
}

// The F line before the track points names the columns; the S lines say the units.
TEST(GpsuLayout, HeaderLinesMakeTheLayout) {
    // One header object takes all the lines, because the test is about what carries over: each F
    // line replaces the columns, while units and zone from S lines stay in force across later F
    // lines.
    TGpsuHeader header;
    EXPECT_FALSE(header.Layout().Declared());
    header.TakeLine("S Units=S,F");
    header.TakeLine("S Timezone=+02:00");
    header.TakeLine("F ID---- Latitude   Longitude   Symbol------- T Alt(f) Comment");
    EXPECT_TRUE(header.Layout().Declared());  // a waypoint layout, until the next F line
    // An F line that names no coordinates takes the declaration back; the columns of the waypoint
    // line before it must not linger.
    header.TakeLine("F ID----");
    EXPECT_FALSE(header.Layout().Declared());
    header.TakeLine("F Latitude   Longitude   Alt   Date        Time     S Duration    miles    mph");
    const TGpsuLayout& l = header.Layout();
    EXPECT_TRUE(l.Declared());
    // Column numbers count the names from 0. Duration and miles have no member checked here but
    // still take places 6 and 7, which puts mph at 8 and the total at 9.
    EXPECT_EQ(l.Latitude, 0);
    EXPECT_EQ(l.Longitude, 1);
    EXPECT_EQ(l.Altitude, 2);
    EXPECT_EQ(l.Date, 3);
    EXPECT_EQ(l.Time, 4);
    EXPECT_EQ(l.Segment, 5);
    EXPECT_EQ(l.Speed, 8);
    EXPECT_EQ(l.Columns, 9);
    EXPECT_DOUBLE_EQ(l.KmhPerSpeedUnit, 1.609344);
    EXPECT_DOUBLE_EQ(l.MetresPerAltitudeUnit, 0.3048);  // "Alt" alone: the unit of S Units
    // The zone line came before three F lines and still holds: +02:00 is 120 minutes.
    EXPECT_EQ(l.ZoneMinutes, 120);
    // Column names say their unit themselves; lines that are no header change nothing.
    header.TakeLine("F Latitude Longitude Alt(m) Date Time S Duration km km/h");
    // An unreadable zone must keep the 120 minutes already read rather than reset them to 0.
    header.TakeLine("S Timezone=kaputt");
    header.TakeLine("H  F Latitude");
    header.TakeLine("Fx Latitude Longitude");
    EXPECT_DOUBLE_EQ(header.Layout().KmhPerSpeedUnit, 1.0);
    EXPECT_DOUBLE_EQ(header.Layout().MetresPerAltitudeUnit, 1.0);
    EXPECT_EQ(header.Layout().ZoneMinutes, 120);
    // Had either of the two lookalike lines been taken as an F line, the count would have dropped
    // to one or two columns.
    EXPECT_EQ(header.Layout().Columns, 9);
}

struct ExportPoint {
    // Degrees are signed, south and west negative. Height is in metres after conversion, and 0
    // where the export has no altitude.
    double lat, lon, height;
    int year, month, day, hour, min, sec;  // UTC
    double speed;                          // km/h
};

// The file name is looked up under gpsu/ in the test data and also becomes the test's name, so no
// two cases may have names that differ only in punctuation.
struct ExportCase {
    const char* file;
    std::vector<ExportPoint> points;
};

// Expected values worked out by hand and with Python's datetime (local time
// minus the declared zone): for example 13/AUG/2006 10:41:39 at -05:00 is
// 2006-08-13 15:41:39 UTC, 01/02/2009 00:30:00 at +01:00 is 2009-01-31
// 23:30:00. Units: 0.7 m/s = 2.52 km/h, 10 mph = 16.09344 km/h, 6 knots =
// 11.112 km/h, 8200 ft = 2499.36 m. The first point of a track has no speed.
const ExportCase kExports[] = {
    {"gpsu430-kmh-zone-minus5.txt",
     {{47.512345, 8.123456, 412.5, 2006, 8, 13, 15, 41, 39, 0},
      {47.5124, 8.1235, 413.0, 2006, 8, 13, 15, 42, 21, 0.6},
      {47.51245, 8.12355, 413.5, 2006, 8, 14, 0, 30, 0, 0}}},
    {"gpsu430-ms-no-altitude.txt",
     {{-33.912345, 18.412345, 0, 2009, 1, 31, 23, 30, 0, 0},
      {-33.9124, 18.4124, 0, 2009, 1, 31, 23, 30, 10, 2.52},
      {-33.9125, 18.4126, 0, 2009, 2, 1, 0, 0, 10, 45.0}}},
    {"gpsu430-placeholder-date-feet.txt",
     {{39.123456, -105.345678, 2499.36, 1999, 12, 31, 2, 15, 0, 0},
      {39.1235, -105.3458, 2502.408, 1999, 12, 31, 2, 15, 30, 16.09344}}},
    {"gpsu430-knots-us-dates.txt",
     {{37.807, -122.475, 3.0, 2008, 1, 1, 0, 10, 0, 0}, {37.8081, -122.4773, 4.2, 2008, 1, 1, 0, 20, 0, 11.112}}},
    {"gpsu430-iso-dates-zone-plus9.txt",
     {{35.3606, 138.7274, 3776.0, 2008, 6, 30, 19, 58, 0, 0},
      {35.3607, 138.7275, 3775.5, 2008, 6, 30, 20, 0, 0, 0.36},
      // A second track whose name has blanks: its first point has no speed either.
      {35.361, 138.728, 3770.0, 2008, 6, 30, 23, 30, 0, 0},
      {35.362, 138.729, 3760.0, 2008, 6, 30, 23, 31, 0, 3.6}}},
};

class GpsuExportTest : public ::testing::TestWithParam<ExportCase> {
protected:
    // The file check is an EXPECT because the fatal ASSERT macros need a function returning void.
    // With a missing file the check fails and the load is still tried.
    TLoadResult Load(const TImportOptions& options) {
        const std::string file = test::DataFile("gpsu/" + std::string(GetParam().file));
        EXPECT_TRUE(test::DataFileExists(file));
        return LoadLogFile(file, lines, tracks, progress, options);
    }
    // Declared first, so the German formats are set before the other members are built and last
    // until after they are destroyed.
    TScopedFormatSettings german{TFormatSettings::German()};
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
};

// Everything in a file arrives as one track, even when the export holds two, so the points are
// compared as a single sequence.
TEST_P(GpsuExportTest, PointsAsTheHeaderDeclaresThem) {
    TLoadResult r = Load(TImportOptions{});
    ASSERT_TRUE(r.Ok) << r.Message;
    const TGPSPosList& track = *tracks.Get(0);
    const std::vector<ExportPoint>& points = GetParam().points;
    // Fatal because the loop runs to the track's count and indexes the expected points with it.
    ASSERT_EQ(track.Count(), static_cast<int>(points.size()));
    for (int i = 0; i < track.Count(); ++i) {
        SCOPED_TRACE(i);
        const TGPSPos& p = *track.Get(i);
        const ExportPoint& e = points[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(p.Lat, e.lat);
        EXPECT_DOUBLE_EQ(p.RawLat, e.lat);
        EXPECT_DOUBLE_EQ(p.Lon, e.lon);
        EXPECT_DOUBLE_EQ(p.Height, e.height);
        EXPECT_EQ(p.Date, EncodeDate(e.year, e.month, e.day));
        EXPECT_EQ(p.Time, EncodeTime(e.hour, e.min, e.sec, 0));
        // Speeds pass through a unit factor, for example 0.7 m/s * 3.6, so a tiny rounding
        // difference is allowed.
        EXPECT_NEAR(p.Speed, e.speed, 1e-12);
        EXPECT_EQ(p.Quality, 1.0);
    }
    EXPECT_EQ(progress.ErrorCount(), 0);
}

// Read in the fixed columns, none of these exports loads as it should.
TEST_P(GpsuExportTest, FixedColumnsWhenReadAsOfOld) {
    TLoadResult r = Load(TImportOptions::Strict());
    // Both outcomes are acceptable with the strict options: the import may fail, or it may load
    // values that are wrong somewhere.
    if (r.Ok) {
        const TGPSPos& first = *tracks.Get(0)->Get(0);
        const ExportPoint& e = GetParam().points.front();
        // Only date, time and height matching together would mean the point was read correctly;
        // one or two of them may agree by chance.
        EXPECT_FALSE(first.Date == EncodeDate(e.year, e.month, e.day) && first.Time == EncodeTime(e.hour, e.min, e.sec, 0) &&
                     first.Height == e.height);
    } else {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The cause after it differs from file to file.
        EXPECT_EQ(r.Message.rfind("Fehler beim lesen GPSU-Datei:\r", 0), 0u) << r.Message;
    }
}

// Test names may hold only letters, digits and underscores, so gpsu430-kmh-zone-minus5.txt becomes
// gpsu430_kmh_zone_minus5_txt. The cast matters because std::isalnum is undefined for negative
// char values.
INSTANTIATE_TEST_SUITE_P(Exports, GpsuExportTest, ::testing::ValuesIn(kExports), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.file)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(GpsuExport, TheIssuesExampleFailsOnItsMonthWhenReadInFixedColumns) {
    TScopedFormatSettings german{TFormatSettings::German()};
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
    TLoadResult r = LoadLogFile(test::DataFile("gpsu/gpsu430-kmh-zone-minus5.txt"), lines, tracks, progress,
                                TImportOptions::Strict());
    EXPECT_FALSE(r.Ok);
    // The fixed layout takes the month from the fourth and fifth characters of the date, which in
    // 13/AUG/2006 are AU.
    EXPECT_EQ(r.Message, "Fehler beim lesen GPSU-Datei:\r'AU' ist kein g\xFCltiger Integerwert");
}

// The constructor puts two header lines in front of whatever a test adds. RunModern uses its own
// importer with the default options, which follow the declared layout, and returns the error text,
// or an empty string on success.
class GpsuDeclaredTest : public TLineImportTest<TImportGPSU> {
protected:
    GpsuDeclaredTest() { AddLines({"H  SOFTWARE NAME & VERSION", "I  GPSU 4.30 01 FREEWARE VERSION"}); }
    std::string RunModern() {
        TImportGPSU modern;
        modern.Progress = &progress;
        try {
            modern.Import(lines, track);
        } catch (const EVelomarError& e) {
            return e.what();
        }
        return "";
    }
};

// A field that does not read ends the import as in the fixed columns; the points before stay.
TEST_F(GpsuDeclaredTest, ABadFieldEndsTheImport) {
    AddLines({
        "S DateFormat=dd/mmm/yyyy",
        "F Latitude   Longitude   Alt(m)   Date        Time     S Duration       km   km/h",
        "T N47.512345 E008.123456    412.5 13/AUG/2006 10:41:39 1 Day 1",
        "T N47.512400 E008.123500    41x.0 13/AUG/2006 10:42:21 0  0:00:42    0.007    0.6",
        "T N47.512450 E008.123550    413.5 13/AUG/2006 10:43:00 0  0:00:39    0.006    0.1",
    });
    // The quoted field shows the decimal point already turned into the German comma. It has no
    // leading blanks, unlike the padded texts the fixed columns quote.
    EXPECT_EQ(RunModern(), "Fehler beim lesen GPSU-Datei:\r'41x,0'" + kNotFloat);
    // The third point is well formed, so a count of 1 also shows that nothing after the failing
    // line was read.
    EXPECT_EQ(track.Count(), 1);
}

// Without an F line naming the coordinates the fixed columns hold, S lines or not.
TEST_F(GpsuDeclaredTest, WithoutAnFLineTheFixedColumnsHold) {
    // Both S lines would show if they were applied: the mmm format does not fit 01.06.2005, and
    // the zone would move 10:15:30 to 05:15:30.
    AddLines({
        "S DateFormat=dd/mmm/yyyy",
        "S Timezone=+05:00",
        "F ID----",
    });
    // Columns 3-12 latitude, 14-24 longitude, 26-33 altitude, 35-44 date, 46-53 time, 75-80 speed.
    std::string point(80, ' ');
    // The text is exactly 53 characters long, so the replacement does not shift the columns behind
    // it. Offset 74 in the next step is column 75.
    point.replace(0, 53, "T N48.137154 E011.576124    519.0 01.06.2005 10:15:30");
    point.replace(74, 6, "  10.0");
    lines.Add(point);
    EXPECT_EQ(RunModern(), "");
    ASSERT_EQ(track.Count(), 1);
    EXPECT_EQ(track.Get(0)->Date, EncodeDate(2005, 6, 1));
    EXPECT_EQ(track.Get(0)->Time, EncodeTime(10, 15, 30, 0));
    EXPECT_DOUBLE_EQ(track.Get(0)->Speed, 36.0);
    EXPECT_DOUBLE_EQ(track.Get(0)->Height, 519.0);
}

// Points on the equator or the zero meridian are dropped as in the fixed
// columns; fields missing at a line's end read as empty.
TEST_F(GpsuDeclaredTest, ShortLinesAndZeroCoordinates) {
    AddLines({
        "F Latitude   Longitude   Alt(m)   Date        Time     S Duration       km   km/h",
        "T N00.000000 E008.123456    412.5 13/08/2006 10:41:39 1 Day 1",
        "T N47.512400 E008.123500",
        "T S47.512400 W008.123500    413.0 13/08/2006",
    });
    EXPECT_EQ(RunModern(), "");
    ASSERT_EQ(track.Count(), 2);
    // The first T line has latitude 0 and is dropped, so index 0 is the line that ends after its
    // coordinates.
    EXPECT_EQ(track.Get(0)->Date, 0.0);
    EXPECT_EQ(track.Get(0)->Height, 0.0);
    EXPECT_DOUBLE_EQ(track.Get(1)->Lat, -47.5124);
    EXPECT_DOUBLE_EQ(track.Get(1)->Lon, -8.1235);
    // No DateFormat line was given here, so this also shows that day, month, year is the order
    // read without one.
    EXPECT_EQ(track.Get(1)->Date, EncodeDate(2006, 8, 13));
    EXPECT_EQ(track.Get(1)->Time, 0.0);
}

}  // namespace
}  // namespace velomar
