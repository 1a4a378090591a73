// GPSU import: fixed-column track points, hemispheres, conversions and failures.

#include "import/import_gpsu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/recording_progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

// Writes Value into Line from the 1-based column Col on, padding with blanks as needed.
void PutAt(std::string& line, std::size_t col, std::string_view value) {
    // The line only ever grows: a six-character value at column 75 needs 74 + 6 = 80 characters.
    // The replacement is as long as what it covers, so later columns keep their places.
    if (line.size() < col - 1 + value.size()) line.resize(col - 1 + value.size(), ' ');
    line.replace(col - 1, value.size(), value);
}

// One track point as the columns of a GPSU "T" record hold it.
struct Point {
    // The defaults form one valid point, and a test changes just the field it is about. Texts go
    // into the line as they are: a shorter one leaves the gap character behind it, and a longer
    // one would run into the next columns.
    std::string latHem = "N";
    std::string lat = "48.137154";  // columns 4-12
    std::string lonHem = "E";
    std::string lon = "011.576124";  // columns 15-24
    std::string alt = "   519.0";    // columns 26-33
    std::string date = "01.06.2005";  // columns 35-44
    std::string time = "10:15:30";    // columns 46-53
    std::string speed = "  10.0";     // columns 75-80
    char gap = ' ';                   // what stands in the columns that are not read
};

// The whole line is filled with the gap character first and the fields are written over it, so
// whatever no field covers keeps that character.
std::string GpsuLine(const Point& p) {
    std::string line(80, p.gap);
    PutAt(line, 1, "T ");
    PutAt(line, 3, p.latHem);
    PutAt(line, 4, p.lat);
    PutAt(line, 14, p.lonHem);
    PutAt(line, 15, p.lon);
    PutAt(line, 26, p.alt);
    PutAt(line, 35, p.date);
    PutAt(line, 46, p.time);
    // Left out for other gap characters, since it would cover the fill in columns that the tests
    // need to be hostile to reading.
    if (p.gap == ' ') PutAt(line, 55, "  45.5   12.3 0.0");  // course and distance in a real log
    PutAt(line, 75, p.speed);
    return line;
}

// No line here begins with "T ", so none is a track point, although the W line carries
// coordinates. The number of lines, eight, enters the expected line numbers and progress counts
// below.
const std::vector<std::string> kHeader = {
    "H  SOFTWARE NAME & VERSION",
    "I  GPSU 4.20 01 FREEWARE VERSION",
    "S DateFormat=dd.mm.yyyy",
    "H  R DATUM                IDX DA            DF            DX            DY            DZ",
    "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00",
    "U  LAT LON DEG",
    "H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION",
    "W  HOME   N48.137154 E011.576124 01-JUN-05 10:00:00   519 Home",
};

class GpsuImportTest : public TLineImportTest<TImportGPSU> {
protected:
    // Imports a header and one track point made of P.
    const TGPSPos* ImportOne(const Point& p) {
        // The point returned belongs to the fixture's track. Callers check it for null before
        // using it.
        AddLines(kHeader);
        lines.Add(GpsuLine(p));
        Run();
        return track.Get(0);
    }
};

TEST_F(GpsuImportTest, TrackPointFieldsGoToTheirPlaces) {
    const TGPSPos* p = ImportOne(Point{});
    ASSERT_EQ(track.Count(), 1);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->RawLat, 48.137154);
    EXPECT_DOUBLE_EQ(p->Lat, 48.137154);
    EXPECT_DOUBLE_EQ(p->RawLon, 11.576124);
    EXPECT_DOUBLE_EQ(p->Lon, 11.576124);
    EXPECT_DOUBLE_EQ(p->Height, 519.0);
    EXPECT_EQ(p->Date, EncodeDate(2005, 6, 1));
    EXPECT_DOUBLE_EQ(p->Time, EncodeTime(10, 15, 30, 0));
    EXPECT_DOUBLE_EQ(p->Speed, 36.0);  // 10 m/s
    EXPECT_EQ(p->Quality, 1.0);
    EXPECT_TRUE(p->IsValid());
    // The record has no columns for satellites, dilution or geoid height, so these must keep their
    // empty values.
    EXPECT_EQ(p->SatsInUse, 0);
    EXPECT_EQ(p->SatsInView, 0);
    EXPECT_EQ(p->HDOP, 0.0);
    EXPECT_EQ(p->GeoidSep, 0.0);
    EXPECT_EQ(p->Satellites.Count(), 0);
}

// Every column outside the layout filled with text that is no number: still read the same.
TEST_F(GpsuImportTest, ColumnsOutsideTheLayoutAreNotRead) {
    Point p;
    // A range reaching one column too far would pick up a # and fail to convert.
    p.gap = '#';
    const TGPSPos* pos = ImportOne(p);
    ASSERT_NE(pos, nullptr);
    EXPECT_DOUBLE_EQ(pos->Lat, 48.137154);
    EXPECT_DOUBLE_EQ(pos->Lon, 11.576124);
    EXPECT_DOUBLE_EQ(pos->Height, 519.0);
    EXPECT_EQ(pos->Date, EncodeDate(2005, 6, 1));
    EXPECT_DOUBLE_EQ(pos->Time, EncodeTime(10, 15, 30, 0));
    EXPECT_DOUBLE_EQ(pos->Speed, 36.0);
}

// Only the characters of each range count: a digit at the edge of a neighbouring column changes nothing.
TEST_F(GpsuImportTest, RangesEndWhereTheLayoutSays) {
    Point p;
    // A digit is the harder fill because a range that is too wide would still convert, only to a
    // wrong number: latitude read through column 13 would be 48.1371547.
    p.gap = '7';
    const TGPSPos* pos = ImportOne(p);
    ASSERT_NE(pos, nullptr);
    EXPECT_DOUBLE_EQ(pos->Lat, 48.137154);
    EXPECT_DOUBLE_EQ(pos->Lon, 11.576124);
    EXPECT_DOUBLE_EQ(pos->Height, 519.0);
    EXPECT_DOUBLE_EQ(pos->Speed, 36.0);
}

// Only a capital S in the latitude column and a capital W in the longitude column turn the sign.
// Small letters, blanks, other letters and the two letters swapped between the columns all leave
// the value positive.
TEST_F(GpsuImportTest, Hemispheres) {
    struct Case {
        std::string latHem, lonHem;
        double latSign, lonSign;
    };
    const Case cases[] = {
        {"N", "E", 1, 1},  {"S", "E", -1, 1}, {"N", "W", 1, -1}, {"S", "W", -1, -1},
        {"s", "w", 1, 1},  {" ", " ", 1, 1},  {"X", "S", 1, 1},  {"W", "N", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latHem + c.lonHem);
        Point p;
        p.latHem = c.latHem;
        p.lonHem = c.lonHem;
        // Each case gets its own lines, track and importer, as the fixture's would collect the
        // points of all cases.
        TLogLines one;
        one.Add(GpsuLine(p));
        TGPSPosList t;
        TImportGPSU gpsu{TImportOptions::Strict()};
        gpsu.Import(one, t);
        ASSERT_EQ(t.Count(), 1);
        EXPECT_DOUBLE_EQ(t.Get(0)->RawLat, c.latSign * 48.137154);
        EXPECT_DOUBLE_EQ(t.Get(0)->Lat, c.latSign * 48.137154);
        EXPECT_DOUBLE_EQ(t.Get(0)->RawLon, c.lonSign * 11.576124);
        EXPECT_DOUBLE_EQ(t.Get(0)->Lon, c.lonSign * 11.576124);
    }
}

TEST_F(GpsuImportTest, NumberTexts) {
    struct Case {
        std::string lat, alt, speed;
        double latValue, altValue, speedKmh;
    };
    // Texts fill their columns, so blanks on either side must be tolerated. Exponents work, 5.19E2
    // being 519, and so do signs: a latitude of -48.5 stays negative under N, and a speed of -1.0
    // m/s is kept as -3.6 km/h.
    const Case cases[] = {
        {"48.137154", "   519.0", "  10.0", 48.137154, 519.0, 36.0},
        {"48,137154", "   519,5", "   2,5", 48.137154, 519.5, 9.0},  // the German separator is read too
        {"  48.5   ", "    -4.2", "     0", 48.5, -4.2, 0.0},
        {"48       ", "5.19E2  ", "  1e1 ", 48.0, 519.0, 36.0},
        {"-48.5    ", "   +12  ", "  -1.0", -48.5, 12.0, -3.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat + "|" + c.alt + "|" + c.speed);
        Point p;
        p.lat = c.lat;
        p.alt = c.alt;
        p.speed = c.speed;
        TLogLines one;
        one.Add(GpsuLine(p));
        TGPSPosList t;
        TImportGPSU gpsu{TImportOptions::Strict()};
        gpsu.Import(one, t);
        ASSERT_EQ(t.Count(), 1);
        EXPECT_DOUBLE_EQ(t.Get(0)->Lat, c.latValue);
        EXPECT_DOUBLE_EQ(t.Get(0)->Height, c.altValue);
        EXPECT_NEAR(t.Get(0)->Speed, c.speedKmh, 1e-12);
    }
}

TEST_F(GpsuImportTest, EnglishFormatsReadPointsButNotCommas) {
    TScopedFormatSettings english(TFormatSettings::English());
    Point p;
    AddLines(kHeader);
    lines.Add(GpsuLine(p));
    p.alt = "   519,5";
    lines.Add(GpsuLine(p));
    // With English formats the comma is neither a separator nor replaced, so it appears unchanged
    // in the message, along with the field's leading blanks. The first point, written with dots,
    // has been stored by then.
    EXPECT_EQ(RunFailing(), "Fehler beim lesen GPSU-Datei:\r'   519,5' ist kein g\xFCltiger Gleitkommawert");
    ASSERT_EQ(track.Count(), 1);
    EXPECT_DOUBLE_EQ(track.Get(0)->Height, 519.0);
}

// A line shorter than the layout reads its missing ranges as empty texts.
TEST_F(GpsuImportTest, ShortLines) {
    const std::string full = GpsuLine(Point{});
    struct Case {
        std::size_t length;
        double date, time, speed;
    };
    // An empty range gives 0, unlike a range filled with blanks, which fails. The lengths stop at
    // field borders: 53 ends the time, 45 the blank after the date, 33 the altitude. Cuts inside
    // date or time are failures and stand in FailureCases.
    const Case cases[] = {
        {80, EncodeDate(2005, 6, 1), EncodeTime(10, 15, 30, 0), 36.0},
        {77, EncodeDate(2005, 6, 1), EncodeTime(10, 15, 30, 0), 3.6},  // "  1" of "  10.0"
        {74, EncodeDate(2005, 6, 1), EncodeTime(10, 15, 30, 0), 0.0},
        {53, EncodeDate(2005, 6, 1), EncodeTime(10, 15, 30, 0), 0.0},
        {45, EncodeDate(2005, 6, 1), 0.0, 0.0},
        {34, 0.0, 0.0, 0.0},
        {33, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TLogLines one;
        one.Add(full.substr(0, c.length));
        TGPSPosList t;
        TImportGPSU gpsu{TImportOptions::Strict()};
        gpsu.Import(one, t);
        ASSERT_EQ(t.Count(), 1);
        EXPECT_EQ(t.Get(0)->Date, c.date);
        EXPECT_DOUBLE_EQ(t.Get(0)->Time, c.time);
        EXPECT_NEAR(t.Get(0)->Speed, c.speed, 1e-12);
        EXPECT_DOUBLE_EQ(t.Get(0)->Height, 519.0);
    }
}

struct FailureCase {
    // Used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Point point;
    std::size_t length;  // the line is cut to this many characters
    std::string cause;
};

// A piece that is no number is quoted in the message; numbers that form no date or time give a
// fixed text. Cut at 40, the date is "01.06." and the year is empty; cut at 50, the time is
// "10:15" and the seconds are empty. A blank date fails on its first two characters, the day.
std::vector<FailureCase> FailureCases() {
    return {
        // The failing text is shown after "." became the German ",".
        {"LatitudeNotANumber", With(&Point::lat, "48.13x154"), 80, "'48,13x154'" + kNotFloat},
        {"LongitudeNotANumber", With(&Point::lon, "011.57.124"), 80, "'011,57,124'" + kNotFloat},
        {"BlankAltitude", With(&Point::alt, "        "), 80, "'        '" + kNotFloat},
        {"AltitudeWithUnit", With(&Point::alt, "  519.0m"), 80, "'  519,0m'" + kNotFloat},
        {"GroupedAltitude", With(&Point::alt, " 1.519,0"), 80, "' 1,519,0'" + kNotFloat},
        {"BlankSpeed", With(&Point::speed, "      "), 80, "'      '" + kNotFloat},
        {"ImpossibleDay", With(&Point::date, "31.02.2005"), 80, kBadDate},
        {"MonthThirteen", With(&Point::date, "01.13.2005"), 80, kBadDate},
        {"YearZero", With(&Point::date, "01.06.0000"), 80, kBadDate},
        {"DayNotANumber", With(&Point::date, "ab.06.2005"), 80, "'ab'" + kNotInt},
        {"YearMissing", Point{}, 40, "''" + kNotInt},  // the line ends after day and month
        {"BlankDate", With(&Point::date, "          "), 80, "'  '" + kNotInt},
        {"Hour24", With(&Point::time, "24:00:00"), 80, kBadTime},
        {"Minute60", With(&Point::time, "10:60:00"), 80, kBadTime},
        {"Second60", With(&Point::time, "10:15:60"), 80, kBadTime},
        {"SecondsMissing", Point{}, 50, "''" + kNotInt},
        {"MinutesNotANumber", With(&Point::time, "10:1x:30"), 80, "'1x'" + kNotInt},
    };
}

// The parameter comes in through WithParamInterface because GpsuImportTest already brings the test
// base class; TestWithParam would add a second one.
class GpsuFailureTest : public GpsuImportTest, public ::testing::WithParamInterface<FailureCase> {};

// The failing line ends the import; the points before it stay, those after it are not read.
TEST_P(GpsuFailureTest, StopsWithTheCause) {
    const FailureCase& c = GetParam();
    Point first;
    // A latitude of its own tells this point from the valid one behind the failing line, which has
    // the default 48.137154.
    first.lat = "47.000000";
    AddLines(kHeader);
    lines.Add(GpsuLine(first));
    lines.Add(GpsuLine(c.point).substr(0, c.length));
    lines.Add(GpsuLine(Point{}));

    EXPECT_EQ(RunFailing(), "Fehler beim lesen GPSU-Datei:\r" + c.cause);
    ASSERT_EQ(track.Count(), 1);
    EXPECT_DOUBLE_EQ(track.Get(0)->Lat, 47.0);
    // Lines count from 1: eight header lines, the good point as the ninth, the failing one as the
    // tenth. The number stays at the line that stopped the import.
    EXPECT_EQ(importer.LineNumber(), static_cast<int>(kHeader.size()) + 2);
    // The failure is raised to the caller and not also entered in the progress log.
    EXPECT_EQ(progress.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(GpsuImport, GpsuFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Latitude comes before altitude: with both broken, the latitude is reported.
TEST_F(GpsuImportTest, FirstBrokenFieldIsReported) {
    Point p;
    // The two letters are followed by the blanks of the empty line, so the nine-column field is
    // quoted as xx and seven blanks.
    p.lat = "xx";
    p.alt = "yy";
    p.date = "99.99.9999";
    lines.Add(GpsuLine(p));
    EXPECT_EQ(RunFailing(), "Fehler beim lesen GPSU-Datei:\r'xx       ' ist kein g\xFCltiger Gleitkommawert");
}

TEST_F(GpsuImportTest, PointsOnTheEquatorOrZeroMeridianAreDropped) {
    AddLines(kHeader);
    lines.Add(GpsuLine(With(&Point::lat, "00.000000")));
    lines.Add(GpsuLine(With(&Point::lon, "000.000000")));
    // Negative zero compares equal to zero, so the sign does not save this point. One zero
    // coordinate is enough to drop a point.
    lines.Add(GpsuLine(With(&Point::lon, "-0.0")));
    lines.Add("T ");  // no columns at all: both coordinates 0
    lines.Add(GpsuLine(With(&Point::lat, "00.000001")));
    Run();
    ASSERT_EQ(track.Count(), 1);
    // The smallest step of six decimals is kept, so the test is for exactly zero, without a
    // tolerance.
    EXPECT_DOUBLE_EQ(track.Get(0)->Lat, 0.000001);
}

// Only lines that begin with capital T and a blank are track points; nothing else is converted.
TEST_F(GpsuImportTest, OtherRecordsArePassedOver) {
    Point broken;
    // An altitude that cannot convert makes the check strict: if a lookalike line were read at
    // all, the import would fail rather than merely count one point more.
    broken.alt = "garbage!";
    const std::string bad = GpsuLine(broken);
    AddLines(kHeader);
    // Each prefix replaces the two characters cut off, so the columns stay in place and only the
    // beginning of the line differs.
    lines.Add("t " + bad.substr(2));
    lines.Add(" T" + bad.substr(2));
    lines.Add("TX" + bad.substr(2));
    // Without the blank this is no track record at all, whereas "T " is one and is dropped only
    // for its zero coordinates.
    lines.Add("T");
    lines.Add("W  HOME   N48.137154 E011.576124 01-JUN-05 10:00:00   519 Home");
    lines.Add(GpsuLine(Point{}));
    Run();
    EXPECT_EQ(track.Count(), 1);
}

TEST_F(GpsuImportTest, ReportsProgressPerLine) {
    AddLines(kHeader);
    lines.Add(GpsuLine(Point{}));
    lines.Add(GpsuLine(Point{}));
    Run();
    const int n = static_cast<int>(kHeader.size()) + 2;
    // The status is set once for the whole run, with the number of lines as its upper end.
    // Positions follow for header lines too, here 1 to 10.
    EXPECT_EQ(progress.Statuses,
              std::vector<std::string>{"Werte Logfile aus (GPSU)...|0|" + std::to_string(n) + "|0"});
    ASSERT_EQ(progress.Positions.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(progress.Positions[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(importer.LineNumber(), n);
    EXPECT_EQ(progress.ErrorCount(), 0);
}

// Points are appended through the track, which measures the way between them.
TEST_F(GpsuImportTest, PointsAreAddedInOrderWithDistances) {
    Point a, b;
    a.lat = "47.000000";
    b.lat = "48.000000";
    // A shared longitude leaves latitude as the only difference, so the distance is exactly one
    // degree north.
    a.lon = b.lon = "011.000000";
    b.time = "10:16:30";
    lines.Add(GpsuLine(a));
    lines.Add(GpsuLine(b));
    Run();
    ASSERT_EQ(track.Count(), 2);
    EXPECT_DOUBLE_EQ(track.Get(0)->Lat, 47.0);
    EXPECT_DOUBLE_EQ(track.Get(1)->Lat, 48.0);
    EXPECT_EQ(track.Get(0)->DistTotal, 0.0);
    // One degree north is 111.12 km, wherever it is walked.
    EXPECT_NEAR(track.Get(1)->DistPrev, 111.12, 1e-9);
    // The first point starts the total at 0, so the second total is the first distance itself and
    // may be compared exactly.
    EXPECT_EQ(track.Get(1)->DistTotal, track.Get(1)->DistPrev);
}

}  // namespace
}  // namespace velomar
