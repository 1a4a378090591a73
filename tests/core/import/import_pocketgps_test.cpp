// PocketGPS import: semicolon records, coordinate texts, conversions and failures.

#include "import/import_pocketgps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/recording_progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

// Eleven names for eleven values: the empty one between the two semicolons stands over the
// longitude, which has no title of its own. The line makes no position for two reasons. It
// contains TIME, and without a semicolon after STATUS it has eleven fields, not the twelve of a
// record.
const std::string kHeader = "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS";

// One fix as a PocketGPS line writes it.
struct Record {
    // The defaults form a record that imports without failure, so a test changes just the field it
    // is about. The coordinates are chosen for round results: 7.5 minutes are 0.125 degrees, 34.56
    // minutes are 0.576.
    std::string time = "10:15:30";
    std::string date = "01.06.2005";
    std::string lat = "N048 07.5000";
    std::string lon = "E011 34.5600";
    std::string speed = "12.5";
    std::string alt = "519.3";
    std::string course = "270.0";
    std::string inUse = "7";
    std::string inView = "11";
    std::string dop = "1.4";
    std::string status = "3D";
    std::string tail = ";";  // what follows STATUS

    // Ten semicolons separate the eleven values and the tail follows STATUS directly. The default
    // tail therefore closes the line with an empty twelfth field; a changed tail changes the field
    // count and with it whether the line is a record at all.
    std::string Line() const {
        return time + ";" + date + ";" + lat + ";" + lon + ";" + speed + ";" + alt + ";" + course + ";" + inUse +
               ";" + inView + ";" + dop + ";" + status + tail;
    }
};

class PocketGpsImportTest : public TLineImportTest<TImportPocketGPS> {
protected:
    // Imports the header and one record.
    const TGPSPos* ImportOne(const Record& r) {
        // The header yields no position, so the record's position has index 0. Callers check the
        // returned pointer for null before they read through it.
        lines.Add(kHeader);
        lines.Add(r.Line());
        Run();
        return track.Get(0);
    }
};

TEST_F(PocketGpsImportTest, RecordFieldsGoToTheirPlaces) {
    const TGPSPos* p = ImportOne(Record{});
    ASSERT_EQ(track.Count(), 1);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->Time, EncodeTime(10, 15, 30, 0));
    // The text is day, month, year: 01.06.2005 is 1 June, not 6 January.
    EXPECT_EQ(p->Date, EncodeDate(2005, 6, 1));
    // 48 + 7.5 / 60 = 48.125. The raw and the plain coordinate are equal because the import
    // applies no shift between them.
    EXPECT_DOUBLE_EQ(p->RawLat, 48.125);
    EXPECT_DOUBLE_EQ(p->Lat, 48.125);
    EXPECT_DOUBLE_EQ(p->RawLon, 11.576);
    EXPECT_DOUBLE_EQ(p->Lon, 11.576);
    EXPECT_DOUBLE_EQ(p->Speed, 12.5);  // already km/h
    EXPECT_DOUBLE_EQ(p->Height, 519.3);
    EXPECT_EQ(p->SatsInUse, 7);
    EXPECT_EQ(p->SatsInView, 11);
    EXPECT_DOUBLE_EQ(p->HDOP, 1.4);
    // Quality does not come from the "3D" of STATUS: a record with nonsense in that field imports
    // just as well, see EmptyFieldsGiveZero.
    EXPECT_EQ(p->Quality, 1.0);
    EXPECT_EQ(p->GeoidSep, 0.0);
    EXPECT_EQ(p->Satellites.Count(), 0);
}

TEST_F(PocketGpsImportTest, EnglishFormatsReadTheSameRecord) {
    // Must be in force before ImportOne, as the numbers are converted in there. The failure causes
    // further down quote '3x,5' for 3x.5, so the point is turned into the decimal separator of the
    // current settings; with English settings the same text has to give the same values.
    TScopedFormatSettings english(TFormatSettings::English());
    const TGPSPos* p = ImportOne(Record{});
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->Lat, 48.125);
    EXPECT_DOUBLE_EQ(p->Speed, 12.5);
    EXPECT_DOUBLE_EQ(p->Height, 519.3);
    EXPECT_DOUBLE_EQ(p->HDOP, 1.4);
}

// Hemisphere letter, three-digit degrees, one character not read, minutes.
TEST_F(PocketGpsImportTest, CoordinateTexts) {
    struct Case {
        std::string text;
        double value;  // as latitude and as longitude alike
    };
    // An upper-case S or W negates the value and any other first character leaves it positive, in
    // both fields alike. Degrees and minutes are added before the sign is applied: N-01 30.0 is -1
    // + 0.5 = -0.5, and S turns that into 0.5. Missing minutes count as zero. There is no range
    // check, so E179 59.99 passes as a latitude too.
    const Case cases[] = {
        {"N048 07.5", 48.125},     {"S048 07.5", -48.125},     {"W011 30.0", -11.5},
        {"E011 30.0", 11.5},       {"s048 07.5", 48.125},      {"w011 30.0", 11.5},
        {"X048 07.5", 48.125},     {"N048x07.5", 48.125},      {"N048 07,5", 48.125},
        {"N048", 48.0},            {"N048 ", 48.0},            {"E179 59.99", 179.0 + 59.99 / 60},
        {"N048 07.5000123", 48.125},  // minutes end with character 12
        {"N-01 30.0", -0.5},       {"S-01 30.0", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Record r;
        r.lat = c.text;
        r.lon = c.text;
        // A fresh log, track and importer for each case keep the result at index 0. The log has no
        // header, which shows that a record does not depend on one before it.
        TLogLines one;
        one.Add(r.Line());
        TGPSPosList t;
        TImportPocketGPS pocket{TImportOptions::Strict()};
        pocket.Import(one, t);
        ASSERT_EQ(t.Count(), 1);
        EXPECT_DOUBLE_EQ(t.Get(0)->RawLat, c.value);
        EXPECT_DOUBLE_EQ(t.Get(0)->Lat, c.value);
        EXPECT_DOUBLE_EQ(t.Get(0)->RawLon, c.value);
        EXPECT_DOUBLE_EQ(t.Get(0)->Lon, c.value);
    }
}

// Only lines of exactly twelve fields are records; the others are passed over silently.
TEST_F(PocketGpsImportTest, FieldCount) {
    struct Case {
        std::string tail;
        int positions;
    };
    const Case cases[] = {
        {";", 1},        // 12 fields, the last one empty
        {"", 0},         // 11 fields: no ";" after STATUS
        {";x", 1},       // 12 fields
        {";;", 0},       // 13 fields
        {";x;y", 0},     // 13 fields
    };
    // The header is in the log as well, so the cases expecting 0 also prove that it adds no
    // position.
    for (const Case& c : cases) {
        SCOPED_TRACE("tail '" + c.tail + "'");
        TLogLines l;
        l.Add(kHeader);
        l.Add(With(&Record::tail, c.tail).Line());
        TGPSPosList t;
        TImportPocketGPS pocket{TImportOptions::Strict()};
        pocket.Import(l, t);
        EXPECT_EQ(t.Count(), c.positions);
    }
}

TEST_F(PocketGpsImportTest, WrongFieldCountIsNoFailureEvenWithBadValues) {
    lines.Add(kHeader);
    // This latitude would stop the import if it were converted. With the tail removed the line has
    // eleven fields and is dropped before any conversion, so a maintainer must keep the field
    // count check ahead of the parsing.
    Record broken = With(&Record::lat, "garbage");
    broken.tail = "";
    lines.Add(broken.Line());
    lines.Add("just some text");
    lines.Add(Record{}.Line());
    Run();
    EXPECT_EQ(track.Count(), 1);
}

TEST_F(PocketGpsImportTest, LinesContainingTimeArePassedOver) {
    lines.Add(kHeader);
    // The search covers the whole line, not just its start, and matches inside a word: TIMEOUT in
    // the last value is enough to lose a record that is otherwise complete.
    lines.Add(With(&Record::status, "TIMEOUT").Line());
    lines.Add(With(&Record::lat, "TIME").Line());  // would fail if read
    lines.Add(With(&Record::status, "time").Line());  // lower case is no match
    Run();
    ASSERT_EQ(track.Count(), 1);
}

TEST_F(PocketGpsImportTest, SpeedAndAltitudeReadTheirFirstCharactersOnly) {
    struct Case {
        std::string speed, alt;
        double speedValue, altValue;
    };
    // Speed takes six characters and altitude seven: 12.3456789 is cut to 12.345 and 519.3219 to
    // 519.321. What lies behind the cut is not converted, so the x in 12.345x does no harm, while
    // a bad character within the limit stops the import. Empty texts give 0, and a decimal comma
    // reads like a point.
    const Case cases[] = {
        {"12.3456789", "519.3219", 12.345, 519.321},
        {"123456789", "1234567890", 123456, 1234567},
        {"12.345x", "519.321 m", 12.345, 519.321},
        {"", "", 0, 0},
        {"7", "-4", 7, -4},
        {"12,5", "519,3", 12.5, 519.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed + " / " + c.alt);
        Record r;
        r.speed = c.speed;
        r.alt = c.alt;
        TLogLines one;
        one.Add(r.Line());
        TGPSPosList t;
        TImportPocketGPS pocket{TImportOptions::Strict()};
        pocket.Import(one, t);
        ASSERT_EQ(t.Count(), 1);
        EXPECT_DOUBLE_EQ(t.Get(0)->Speed, c.speedValue);
        EXPECT_DOUBLE_EQ(t.Get(0)->Height, c.altValue);
    }
}

TEST_F(PocketGpsImportTest, EmptyFieldsGiveZero) {
    Record r;
    r.time = "";
    r.date = "";
    r.inUse = "";
    r.inView = "";
    r.dop = "";
    // Course and status hold no number here and the import still succeeds, as neither is
    // converted. The emptied fields above become zero, unlike an empty coordinate, which is a
    // failure.
    r.course = "not read";
    r.status = "not read either";
    const TGPSPos* p = ImportOne(r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Time, 0.0);
    EXPECT_EQ(p->Date, 0.0);
    EXPECT_EQ(p->SatsInUse, 0);
    EXPECT_EQ(p->SatsInView, 0);
    EXPECT_EQ(p->HDOP, 0.0);
    EXPECT_DOUBLE_EQ(p->Lat, 48.125);
}

TEST_F(PocketGpsImportTest, ZeroCoordinatesAreDropped) {
    lines.Add(kHeader);
    // One zero coordinate is enough to drop the record, even when the other is good. W000 gives a
    // negative zero, which compares equal to zero and goes the same way. The comparison is exact:
    // a ten-thousandth of a minute south is kept as -0.0001 / 60.
    lines.Add(With(&Record::lat, "N000 00.0000").Line());
    lines.Add(With(&Record::lon, "E000 00.0000").Line());
    lines.Add(With(&Record::lon, "W000").Line());
    lines.Add(With(&Record::lat, "S000 00.0001").Line());
    Run();
    ASSERT_EQ(track.Count(), 1);
    EXPECT_DOUBLE_EQ(track.Get(0)->Lat, -0.0001 / 60);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The cause is what follows the fixed first part of the message.
struct FailureCase {
    const char* name;
    Record record;
    std::string cause;
};

std::vector<FailureCase> FailureCases() {
    // The quoted text in a cause is the piece the conversion received, which shows where the
    // fields are cut. Degrees are the three characters after the letter, hence '48 ' for N48 07.5;
    // the day is the first two characters, hence '1.' for 1.06.2005. Decimal numbers are quoted
    // with their points already turned into commas, whole numbers as they stand.
    return {
        {"EmptyLatitude", With(&Record::lat, ""), "''" + kNotInt},
        {"EmptyLongitude", With(&Record::lon, ""), "''" + kNotInt},
        {"OnlyTheLetter", With(&Record::lat, "N"), "''" + kNotInt},
        {"TwoDigitDegrees", With(&Record::lat, "N48 07.5"), "'48 '" + kNotInt},
        {"MinutesNotANumber", With(&Record::lon, "E011 3x.5"), "'3x,5'" + kNotFloat},
        {"SpeedNotANumber", With(&Record::speed, "fast"), "'fast'" + kNotFloat},
        {"AltitudeNotANumber", With(&Record::alt, "1.2.3"), "'1,2,3'" + kNotFloat},
        {"DopNotANumber", With(&Record::dop, "1.4x"), "'1,4x'" + kNotFloat},
        {"SatsInUseNotANumber", With(&Record::inUse, "7.0"), "'7.0'" + kNotInt},
        {"SatsInViewNotANumber", With(&Record::inView, "x"), "'x'" + kNotInt},
        {"ImpossibleDate", With(&Record::date, "31.02.2005"), kBadDate},
        {"DayNotANumber", With(&Record::date, "1.06.2005"), "'1.'" + kNotInt},
        {"YearMissing", With(&Record::date, "01.06"), "''" + kNotInt},
        {"Hour25", With(&Record::time, "25:00:00"), kBadTime},
        {"SecondsMissing", With(&Record::time, "10:15"), "''" + kNotInt},
    };
}

class PocketGpsFailureTest : public PocketGpsImportTest, public ::testing::WithParamInterface<FailureCase> {};

// The broken record is the third line, with the header counted as the first. The position read
// before it stays in the track, told apart by its latitude of 47, and the good record behind it is
// not reached. The failure comes back as a message and is not reported to the progress object as
// an error.
TEST_P(PocketGpsFailureTest, StopsWithTheCause) {
    lines.Add(kHeader);
    lines.Add(With(&Record::lat, "N047 00.0000").Line());
    lines.Add(GetParam().record.Line());
    lines.Add(Record{}.Line());
    EXPECT_EQ(RunFailing(), "Fehler beim lesen PocketGPS-Datei:\r" + GetParam().cause);
    ASSERT_EQ(track.Count(), 1);
    EXPECT_DOUBLE_EQ(track.Get(0)->Lat, 47.0);
    EXPECT_EQ(importer.LineNumber(), 3);
    EXPECT_EQ(progress.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(PocketGpsImport, PocketGpsFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Time is converted before the coordinates: with both broken, the time is reported.
TEST_F(PocketGpsImportTest, FirstBrokenFieldIsReported) {
    // An empty latitude alone would give the cause of EmptyLatitude, so the message proves which
    // field was converted first. It holds the u umlaut as the single byte FC, not as UTF-8.
    Record r;
    r.time = "99:99:99";
    r.lat = "";
    lines.Add(r.Line());
    EXPECT_EQ(RunFailing(), "Fehler beim lesen PocketGPS-Datei:\rUng\xFCltiges Argument zum Codieren der Uhrzeit");
    EXPECT_EQ(track.Count(), 0);
}

TEST_F(PocketGpsImportTest, ReportsProgressPerLine) {
    lines.Add(kHeader);
    lines.Add(Record{}.Line());
    lines.Add(Record{}.Line());
    Run();
    EXPECT_EQ(progress.Statuses, std::vector<std::string>{"Werte Logfile aus (PocketGPS)...|0|3|0"});
    // The header counts as a step although it makes no position: three lines, two positions. The
    // outer parentheses are needed because the macro would otherwise split its arguments at the
    // commas within the braces.
    EXPECT_EQ(progress.Positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(track.Count(), 2);
    EXPECT_EQ(progress.ErrorCount(), 0);
}

}  // namespace
}  // namespace velomar
