// Reading whole NMEA logs: positions made by GGA, completed by the sentences
// after them, satellites gathered from GSV groups, and what a load reports.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/progress.h"
#include "import/recording_progress.h"
#include "import/nmea_import_fixture.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {
namespace {

// ---- sentences as a receiver writes them ----

// A position at 12:00:ss.
std::string Gga(int second, const std::string& lat = "4807.038", const std::string& lon = "01131.000") {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d", second);
    return std::string("$GPGGA,") + time + "," + lat + ",N," + lon + ",E,1,08,0.9,545.4,M,46.9,M,,";
}

// The RMC of the second 12:00:ss.
std::string Rmc(const std::string& date, const std::string& knots = "000.0", int second = 0) {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d", second);
    return std::string("$GPRMC,") + time + ",A,4807.038,N,01131.000,E," + knots + ",084.4," + date + ",003.1,W";
}

std::string Vtg(const std::string& kmh) { return "$GPVTG,054.7,T,034.4,M,005.5,N," + kmh + ",K"; }

std::string Gsa(const std::vector<std::string>& prns) {
    std::string line = "$GPGSA,A,3";
    for (std::size_t i = 0; i < 12; ++i) line += "," + (i < prns.size() ? prns[i] : std::string());
    return line + ",2.5,1.3,2.1";
}

// Satellite PRN is seen at elevation PRN, azimuth 3 * PRN, SNR 20 + PRN.
std::string Gsv(int total, int number, int inView, const std::vector<int>& prns) {
    std::string line = "$GPGSV," + std::to_string(total) + "," + std::to_string(number) + "," + std::to_string(inView);
    for (int prn : prns) {
        line += "," + std::to_string(prn) + "," + std::to_string(prn) + "," + std::to_string(3 * prn) + "," +
                std::to_string(20 + prn);
    }
    return line;
}

std::string WithChecksum(const std::string& line) {
    unsigned sum = 0;
    for (std::size_t i = 1; i < line.size(); ++i) sum ^= static_cast<unsigned char>(line[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return line + tail;
}

std::vector<int> Prns(const TGPSPos& p) {
    std::vector<int> prns;
    for (int i = 0; i < p.Satellites.Count(); ++i) prns.push_back(p.Satellites.At(i).PRN);
    return prns;
}

std::vector<int> InUse(const TGPSPos& p) {
    std::vector<int> prns;
    for (int i = 0; i < p.Satellites.Count(); ++i) {
        if (p.Satellites.At(i).InUse) prns.push_back(p.Satellites.At(i).PRN);
    }
    return prns;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

double Second(const TGPSPos& p) { return p.Time * 86400 - 12 * 3600; }

const std::string kMay1 = "010524";
const std::string kMay2 = "020524";

class NmeaImportTest : public TNmeaImportTest {
protected:
    NmeaImportTest() : TNmeaImportTest(TImportOptions::Strict()) {}

    std::vector<double> Dates() const {
        std::vector<double> dates;
        for (int i = 0; i < track.Count(); ++i) dates.push_back(track.Get(i)->Date);
        return dates;
    }
};

// ---- positions ----

TEST_F(NmeaImportTest, OneSecondAfterAnotherOfATypicalLog) {
    Load({
        Gga(0),
        Gsa({"01", "03", "07"}),
        Gsv(3, 1, 10, {1, 2, 3, 4}),
        Gsv(3, 2, 10, {5, 6, 7, 8}),
        Gsv(3, 3, 10, {9, 10}),
        Rmc(kMay1, "010.0"),
        Vtg("012.5"),
        Gga(1, "4807.138", "01131.100"),
        Rmc(kMay1, "005.0"),
    });
    ASSERT_EQ(track.Count(), 2);
    const TGPSPos& p0 = Pos(0);
    EXPECT_EQ(Second(p0), 0);
    EXPECT_EQ(p0.SatsInView, 10);
    EXPECT_DOUBLE_EQ(p0.Speed, 12.5);  // the VTG replaces the RMC's speed
    EXPECT_EQ(p0.Date, EncodeDate(2024, 5, 1));
    EXPECT_EQ(Prns(p0), Range(1, 10));
    EXPECT_EQ(InUse(p0), (std::vector<int>{1, 3, 7}));
    const TSatellit sat = p0.Satellites.At(6);
    EXPECT_EQ(sat.Elevation, 7);
    EXPECT_EQ(sat.Azimuth, 21);
    EXPECT_EQ(sat.SNR, 27);

    const TGPSPos& p1 = Pos(1);
    EXPECT_NEAR(Second(p1), 1, 1e-6);
    EXPECT_NEAR(p1.Lat, 48 + 7.138 / 60, 1e-12);
    EXPECT_EQ(p1.SatsInView, 10);  // taken from the last GSV before it
    EXPECT_DOUBLE_EQ(p1.Speed, 9.26);
    EXPECT_EQ(p1.Date, EncodeDate(2024, 5, 1));
    EXPECT_EQ(p1.Satellites.Count(), 0);
    EXPECT_GT(p1.DistPrev, 0);
    EXPECT_TRUE(progress.Log.empty());
    EXPECT_TRUE(nmea.Errors.empty());
}

TEST_F(NmeaImportTest, SentencesBeforeTheFirstPositionOnlySetTheSatellitesInUse) {
    Load({
        Gsa({"02"}),
        Rmc(kMay1, "010.0"),
        Vtg("012.5"),
        Gsv(1, 1, 9, {1, 2}),
        Gga(0),
        Gsv(1, 1, 4, {2, 3}),
    });
    ASSERT_EQ(track.Count(), 1);
    const TGPSPos& p = Pos(0);
    EXPECT_EQ(p.Date, 0);
    EXPECT_EQ(p.Speed, 0);
    EXPECT_EQ(p.SatsInView, 4);
    EXPECT_EQ(Prns(p), (std::vector<int>{2, 3}));  // the first group was not gathered
    EXPECT_EQ(InUse(p), std::vector<int>{2});
}

TEST_F(NmeaImportTest, FirstPositionTakesNoSatelliteCountFromEarlierGsv) {
    Load({Gsv(1, 1, 9, {1, 2}), Gga(0)});
    ASSERT_EQ(track.Count(), 1);
    EXPECT_EQ(Pos(0).SatsInView, 0);
    EXPECT_EQ(Pos(0).Satellites.Count(), 0);
}

// A GGA that makes no position leaves the sentences after it without a
// position to complete: the previous one stays as it was.
TEST_F(NmeaImportTest, SentencesAfterADroppedGgaChangeNothing) {
    const struct {
        const char* name;
        std::string gga;
        std::size_t faults;
    } cases[] = {
        {"empty coordinates", "$GPGGA,120001,,,,,0,00,,,M,,M,,", 0},
        {"zero latitude", Gga(1, "0000.000"), 0},
        {"14 fields", "$GPGGA,120001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,", 0},
        {"bad time", Gga(61), 1},
        {"bad latitude", Gga(1, "48x7.038"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingProgress report;
        TLogLines log;
        TGPSPosList positions;
        TImportNMEA importer{TImportOptions::Strict()};
        importer.Progress = &report;
        for (const std::string& line : {Gga(0), Rmc(kMay1, "001.0"), Gsa({"01"}), c.gga, Rmc(kMay2, "010.0"),
                                        Vtg("050.0"), Gsv(1, 1, 7, {1, 2})}) {
            log.Add(line);
        }
        importer.Import(log, positions);
        ASSERT_EQ(positions.Count(), 1);
        const TGPSPos& p = *positions.Get(0);
        EXPECT_DOUBLE_EQ(p.Speed, 1.852);
        EXPECT_EQ(p.Date, EncodeDate(2024, 5, 1));
        EXPECT_EQ(p.SatsInView, 0);
        EXPECT_EQ(p.Satellites.Count(), 0);
        EXPECT_EQ(report.Log.size(), c.faults);
    }
}

// Receivers that write each second's RMC before its GGA: the speed completes the
// previous second's position as always, but the date only reaches positions of
// its own second, so a position is never dated a day on at midnight.
TEST_F(NmeaImportTest, RmcBeforeGgaGivesItsDateOnlyToItsOwnSecond) {
    Load({
        Rmc(kMay1, "001.0", 0),
        Gga(0),
        Rmc(kMay1, "002.0", 1),
        Gga(1),
        Rmc(kMay2, "003.0", 2),
        Gga(2),
    });
    ASSERT_EQ(track.Count(), 3);
    EXPECT_DOUBLE_EQ(Pos(0).Speed, 2 * 1.852);
    EXPECT_DOUBLE_EQ(Pos(1).Speed, 3 * 1.852);
    EXPECT_EQ(Pos(2).Speed, 0);
    EXPECT_EQ(Dates(), (std::vector<double>{EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 2)}));
}

TEST_F(NmeaImportTest, RmcOfAnotherSecondStillDatesTheFirstPositions) {
    // The first date of the log goes to every position so far, whatever its second.
    Load({Gga(0), Gga(1), Rmc(kMay1, "000.0", 2)});
    EXPECT_EQ(Dates(), (std::vector<double>{EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 1)}));
}

TEST_F(NmeaImportTest, RmcWithoutAReadableTimeDatesThePosition) {
    Load({Gga(0, "4807.038"), Rmc(kMay1, "000.0", 0), Gga(1),
          "$GPRMC,,A,4807.038,N,01131.000,E,000.0,084.4," + kMay2 + ",003.1,W", Gga(2),
          "$GPRMC,12xx02,A,4807.038,N,01131.000,E,000.0,084.4," + kMay1 + ",003.1,W"});
    EXPECT_EQ(Dates(), (std::vector<double>{EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 2), EncodeDate(2024, 5, 1)}));
}

// ---- dates ----

// Each step is one second: a GGA, then an RMC with the given date ("-": no
// RMC, "": empty date field, "bad": an impossible date).
struct DateCase {
    const char* name;
    std::vector<std::string> rmcDates;
    std::vector<std::string> expected;  // "0": no date
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

double DateOf(const std::string& code) {
    if (code == "0") return 0;
    return EncodeDate(2000 + std::stoi(code.substr(4, 2)), std::stoi(code.substr(2, 2)), std::stoi(code.substr(0, 2)));
}

class NmeaImportDatesTest : public NmeaImportTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(NmeaImportDatesTest, DatesReachThePositions) {
    const DateCase& c = GetParam();
    std::vector<std::string> input;
    for (std::size_t i = 0; i < c.rmcDates.size(); ++i) {
        input.push_back(Gga(static_cast<int>(i)));
        const int second = static_cast<int>(i);
        if (c.rmcDates[i] == "bad") {
            input.push_back(Rmc("320524", "000.0", second));
        } else if (c.rmcDates[i] != "-") {
            input.push_back(Rmc(c.rmcDates[i], "000.0", second));
        }
    }
    Load(input);
    std::vector<double> expected;
    for (const std::string& code : c.expected) expected.push_back(DateOf(code));
    EXPECT_EQ(Dates(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    NmeaRmcDates, NmeaImportDatesTest,
    ::testing::Values(
        DateCase{"FirstRmcDatesAllEarlierPositions", {"-", "-", "-", "-", kMay1}, {kMay1, kMay1, kMay1, kMay1, kMay1}},
        DateCase{"LaterRmcDatesOnlyItsPosition",
                 {"-", "-", "-", "-", kMay1, kMay2},
                 {kMay1, kMay1, kMay1, kMay1, kMay1, kMay2}},
        DateCase{"PositionsTakeTheLastDate", {kMay1, "-", "-"}, {kMay1, kMay1, kMay1}},
        DateCase{"NoRmcNoDate", {"-", "-"}, {"0", "0"}},
        // An empty date leaves the log without a date again: the next date is
        // given to every earlier position, even those that had one.
        DateCase{"DateAfterEmptyDateRedatesAll", {kMay1, "", kMay2}, {kMay2, kMay2, kMay2}},
        DateCase{"EmptyDateAfterEmptyDateUndatesAll", {kMay1, "", ""}, {"0", "0", "0"}},
        DateCase{"EmptyDateStaysUntilTheNextDate", {kMay1, "", "-"}, {kMay1, "0", "0"}},
        DateCase{"BadDateKeepsTheLastDate", {kMay1, "bad", "-"}, {kMay1, kMay1, kMay1}},
        DateCase{"BadFirstDateFillsNothing", {"-", "bad", "-", kMay2}, {kMay2, kMay2, kMay2, kMay2}},
        DateCase{"BadDateOnly", {"-", "bad"}, {"0", "0"}}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return info.param.name; });

TEST_F(NmeaImportTest, SecondRmcOfAPositionChangesOnlyThatPosition) {
    Load({Gga(0), Gga(1), Rmc(kMay1, "000.0", 1), Rmc(kMay2, "000.0", 1)});
    EXPECT_EQ(Dates(), (std::vector<double>{EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 2)}));
}

TEST_F(NmeaImportTest, BadRmcDateIsReportedWithTheSentence) {
    Load({Gga(0), Rmc("320524", "005.0")});
    EXPECT_DOUBLE_EQ(Pos(0).Speed, 9.26);
    EXPECT_EQ(progress.Log,
              std::vector<std::string>{"Ung\xFCltiges Argument zum Codieren des Datums(" + Rmc("320524", "005.0") + ")"});
}

// ---- satellites ----

TEST_F(NmeaImportTest, GroupGoesToEveryPositionSinceTheLastGroup) {
    Load({
        Gga(0),
        Gga(1),
        Gsv(1, 1, 3, {1, 2, 3}),
        Gga(2),
        Gga(3),
        Gsv(1, 1, 2, {4, 5}),
        Gga(4),
    });
    ASSERT_EQ(track.Count(), 5);
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Prns(Pos(1)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Prns(Pos(2)), (std::vector<int>{4, 5}));
    EXPECT_EQ(Prns(Pos(3)), (std::vector<int>{4, 5}));
    EXPECT_EQ(Pos(4).Satellites.Count(), 0);
    EXPECT_EQ(Pos(0).SatsInView, 0);
    EXPECT_EQ(Pos(1).SatsInView, 3);
    EXPECT_EQ(Pos(2).SatsInView, 3);
    EXPECT_EQ(Pos(3).SatsInView, 2);
    EXPECT_EQ(Pos(4).SatsInView, 2);
}

TEST_F(NmeaImportTest, GroupWithoutSatellitesLeavesThePositionsForTheNext) {
    Load({Gga(0), "$GPGSV,1,1,00", Gga(1), Gsv(1, 1, 1, {9})});
    EXPECT_EQ(Prns(Pos(0)), std::vector<int>{9});
    EXPECT_EQ(Prns(Pos(1)), std::vector<int>{9});
    EXPECT_TRUE(progress.Log.empty());
}

TEST_F(NmeaImportTest, EmptyPaddingBlocksCarryNoSatellite) {
    // The last message of a group of 6 pads its two unused blocks with empty fields.
    // A block with a number but nothing else is still a satellite (SNR -1).
    Load({Gga(0), Gsv(2, 1, 6, {1, 2, 3, 4}), "$GPGSV,2,2,06,05,05,015,25,06,,,,,,,,,,,"});
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Pos(0).Satellites.At(5).SNR, -1.0);
    EXPECT_EQ(Pos(0).Satellites.At(5).Elevation, 0.0);
    EXPECT_TRUE(progress.Log.empty());
}

// A group never reaches past the next position: a group whose last message was
// lost keeps what it gathered, is reported, and leaves the next second's group
// to the next position. (Before, it swallowed the next group up to a message
// numbered like its own total.)
TEST_F(NmeaImportTest, GroupWithoutItsLastMessageEndsAtTheNextPosition) {
    const std::string firstA = Gsv(3, 1, 10, {1, 2, 3, 4});
    Load({
        Gga(0),
        WithChecksum(firstA),
        WithChecksum(Gsv(3, 2, 10, {5, 6, 7, 8})),
        WithChecksum(Gga(1)),
        WithChecksum(Gsv(3, 1, 11, {11, 12, 13, 14})),
        WithChecksum(Gsv(3, 2, 11, {15, 16, 17, 18})),
        WithChecksum(Gsv(3, 3, 11, {19, 20})),
        WithChecksum(Gsv(1, 1, 12, {21, 22})),
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Prns(Pos(0)), Range(1, 8));
    EXPECT_EQ(Pos(0).SatsInView, 10);
    // Group B is the second position's; the group after it finds no position without satellites.
    EXPECT_EQ(Prns(Pos(1)), Range(11, 20));
    EXPECT_EQ(Pos(1).SatsInView, 12);
    EXPECT_EQ(progress.Log, std::vector<std::string>{"GSV-Gruppe unvollst\xE4ndig(" + firstA + ")"});
}

TEST_F(NmeaImportTest, LookAheadStopsAtTheFirstMessagesTotalOrTheNextPosition) {
    // Group A (3 messages, the last missing) swallows group B of two messages,
    // none of them 3 of 3, but not the message of C after the next position.
    const std::string firstA = Gsv(3, 1, 6, {1, 2, 3, 4});
    Load({
        Gga(0),
        firstA,
        Gsv(3, 2, 6, {5, 6}),
        Gsv(2, 1, 5, {11, 12, 13, 14}),
        Gsv(2, 2, 5, {15}),
        "$GPGGA,garbled",  // any line that begins like a position ends the group
        Gga(1),
        Gsv(1, 1, 2, {21, 22}),
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Prns(Pos(1)), (std::vector<int>{21, 22}));
    EXPECT_EQ(Pos(1).SatsInView, 2);
    EXPECT_EQ(progress.Log, std::vector<std::string>{"GSV-Gruppe unvollst\xE4ndig(" + firstA + ")"});
}

// A group claiming more messages than a log could hold ends at the next position all the same.
TEST_F(NmeaImportTest, AbsurdMessageCountEndsAtTheNextPosition) {
    const std::string huge = "$GPGSV,2147483647,1,99,01,40,083,46";
    Load({Gga(0), huge, Gsv(3, 2, 6, {2}), Gga(1), Gsv(1, 1, 2, {7, 8}), Gga(2), Gsv(1, 1, 1, {9})});
    ASSERT_EQ(track.Count(), 3);
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Prns(Pos(1)), (std::vector<int>{7, 8}));
    EXPECT_EQ(Prns(Pos(2)), std::vector<int>{9});
    EXPECT_EQ(progress.Log, std::vector<std::string>{"GSV-Gruppe unvollst\xE4ndig(" + huge + ")"});
}

TEST_F(NmeaImportTest, GroupCutOffByTheEndOfTheLog) {
    Load({Gga(0), Gsv(3, 1, 10, {1, 2, 3, 4}), Gsv(3, 2, 10, {5, 6, 7, 8})});
    EXPECT_EQ(Prns(Pos(0)), Range(1, 8));
    EXPECT_TRUE(progress.Log.empty());
}

TEST_F(NmeaImportTest, LookAheadPassesOverOtherSentences) {
    Load({Gga(0), Gsv(2, 1, 6, {1, 2, 3, 4}), Rmc(kMay1), "$GPGSA,A,3", "text", Gsv(2, 2, 6, {5, 6})});
    EXPECT_EQ(Prns(Pos(0)), Range(1, 6));
}

TEST_F(NmeaImportTest, InUseFollowsTheGsaBeforeTheGroupsFirstMessage) {
    Load({
        Gsa({"01", "02"}),
        Gga(0),
        Gsv(2, 1, 8, {1, 2, 3, 4}),
        Gsa({"03", "04"}),  // too late for this group
        Gsv(2, 2, 8, {5, 6, 7, 8}),
        Gga(1),
        Gsv(1, 1, 4, {1, 2, 3, 4}),
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(InUse(Pos(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(InUse(Pos(1)), (std::vector<int>{3, 4}));
}

TEST_F(NmeaImportTest, WithoutGsaOnlyPrnZeroIsInUse) {
    Load({Gga(0), Gsv(1, 1, 3, {0, 5, 7})});
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(InUse(Pos(0)), std::vector<int>{0});
}

TEST_F(NmeaImportTest, SatelliteListsOfPositionsAreIndependent) {
    Load({Gga(0), Gga(1), Gga(2), Gsv(1, 1, 3, {1, 2, 3})});
    ASSERT_EQ(track.Count(), 3);
    TSatellit* sat = track.Get(1)->Satellites.Edit(0);
    ASSERT_NE(sat, nullptr);
    sat->SNR = 99;
    sat->PRN = 42;
    sat->InUse = true;
    track.Get(2)->Satellites.Add(TSatellit{});
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Pos(0).Satellites.At(0).SNR, 21);
    EXPECT_FALSE(Pos(0).Satellites.At(0).InUse);
    EXPECT_EQ(Prns(Pos(1)), (std::vector<int>{42, 2, 3}));
    EXPECT_EQ(Pos(1).Satellites.At(0).SNR, 99);
    EXPECT_EQ(Prns(Pos(2)), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(Pos(2).Satellites.At(0).SNR, 21);
}

// A group that fails is reported with its first message and gives nothing to
// the positions.
TEST_F(NmeaImportTest, GsvFaultsAreReportedWithTheGroupsFirstMessage) {
    const std::string first2 = Gsv(2, 1, 8, {1, 2, 3, 4});
    const struct {
        const char* name;
        std::vector<std::string> gsv;
        std::vector<std::string> log;  // "#" stands for the first GSV line
        int satellites;
    } cases[] = {
        {"bad PRN", {"$GPGSV,1,1,02,01,40,083,46,x2,17,308,41"}, {"'x2' ist kein g\xFCltiger Integerwert(#)"}, 0},
        {"bad SNR", {"$GPGSV,1,1,02,01,40,083,4x,02,17,308,41"}, {"'4x' ist kein g\xFCltiger Integerwert(#)"}, 0},
        {"bad total", {"$GPGSV,z,1,02,01,40,083,46,02,17,308,41"}, {"'z' ist kein g\xFCltiger Integerwert(#)"}, 0},
        {"too few fields", {"$GPGSV,1,1"}, {"Der Index der Liste \xFC" "berschreitet das Maximum (3)(#)"}, 0},
        {"bad number in a later message",
         {first2, "$GPGSV,2,y,08,05,40,083,46"},
         {"'y' ist kein g\xFCltiger Integerwert(#)"},
         0},
        {"later message too short",
         {first2, "$GPGSV,2"},
         {"Der Index der Liste \xFC" "berschreitet das Maximum (2)(#)",
          "Der Index der Liste \xFC" "berschreitet das Maximum (3)($GPGSV,2)"},
         0},
        // A bad elevation costs only the value.
        {"bad elevation", {"$GPGSV,1,1,02,01,4o,083,46,02,17,308,41"}, {"'4o' ist kein g\xFCltiger Gleitkommawert(4o)"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingProgress report;
        TLogLines log;
        TGPSPosList positions;
        TImportNMEA importer{TImportOptions::Strict()};
        importer.Progress = &report;
        log.Add(Gga(0));
        for (const std::string& line : c.gsv) log.Add(line);
        importer.Import(log, positions);
        ASSERT_EQ(positions.Count(), 1);
        EXPECT_EQ(positions.Get(0)->Satellites.Count(), c.satellites);
        std::vector<std::string> expected;
        for (std::string entry : c.log) {
            if (auto hash = entry.find('#'); hash != std::string::npos) entry.replace(hash, 1, c.gsv.front());
            expected.push_back(entry);
        }
        EXPECT_EQ(report.Log, expected);
    }
}

TEST_F(NmeaImportTest, SatellitesBeforeAGroupFailureJoinTheNextGroup) {
    Load({
        Gga(0),
        "$GPGSV,1,1,02,01,40,083,46,x2,17,308,41",
        Gga(1),
        Gsv(1, 1, 2, {7, 8}),
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Prns(Pos(0)), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(Prns(Pos(1)), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(progress.Log.size(), 1u);
}

// ---- lines, failures and progress ----

TEST_F(NmeaImportTest, ChecksumsAreCutFromTheLinesAndNotChecked) {
    const std::string gga = Gga(0);
    Load({
        WithChecksum(gga),
        gga + "*00",  // wrong checksum
        gga,
        "$GNGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4A",  // other talker
        "Logger 1.0 * Start",
    });
    ASSERT_EQ(track.Count(), 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Pos(i).Time, Pos(0).Time);
        EXPECT_EQ(Pos(i).Lat, Pos(0).Lat);
        EXPECT_EQ(Pos(i).GeoidSep, Pos(0).GeoidSep);
    }
    EXPECT_EQ(lines[0], gga);
    EXPECT_EQ(lines[1], gga);
    EXPECT_EQ(lines[2], gga);
    EXPECT_EQ(lines[3], "$GNGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    EXPECT_EQ(lines[4], "Logger 1.0 ");
    EXPECT_TRUE(progress.Log.empty());
}

TEST_F(NmeaImportTest, ProgressFollowsTheLinesAndTheFaults) {
    Load({
        Gga(0, "48o7.038"),  // reported twice, no position
        "text",
        Gga(1),
        Vtg("1.2.3"),
    });
    EXPECT_EQ(track.Count(), 1);
    EXPECT_EQ(progress.Calls, (std::vector<std::string>{
                                  "SetStatus(Werte Logfile aus (NMEA)...,0,4,0)",
                                  "SetPosition(1)",
                                  "SetErrorCount(1)",
                                  "AddLogLine('48o7,038' ist kein g\xFCltiger Gleitkommawert(48o7.038))",
                                  "SetErrorCount(2)",
                                  "AddLogLine('48o7,038' ist kein g\xFCltiger Gleitkommawert(48o7.038))",
                                  "SetPosition(2)",
                                  "SetPosition(3)",
                                  "SetPosition(4)",
                                  "SetErrorCount(3)",
                                  "AddLogLine('1,2,3' ist kein g\xFCltiger Gleitkommawert(1.2.3))",
                              }));
    EXPECT_EQ(progress.ErrorCount(), 3);
}

TEST_F(NmeaImportTest, BadGsaEndsTheImportAndKeepsThePositions) {
    const std::string badGsa = Gsa({"04", "x1"});
    for (const std::string& line : {Gga(0), Gga(1), Rmc(kMay1, "002.0"), WithChecksum(Gga(2)), Vtg("1.2.3"),
                                    WithChecksum(badGsa), WithChecksum(Gga(3)), Rmc(kMay2)}) {
        lines.Add(line);
    }
    try {
        nmea.Import(lines, track);
        ADD_FAILURE() << "the import went on";
    } catch (const EVelomarError& e) {
        EXPECT_EQ(std::string(e.what()), "Fehler beim lesen NMEA-Datei:\r'x1' ist kein g\xFCltiger Integerwert");
    }
    ASSERT_EQ(track.Count(), 3);
    // The first date reached the positions before it, also on this way out.
    EXPECT_EQ(Dates(), (std::vector<double>(3, EncodeDate(2024, 5, 1))));
    EXPECT_DOUBLE_EQ(Pos(1).Speed, 2 * 1.852);
    EXPECT_EQ(Pos(2).Speed, 0);
    // Lines up to the failing one are cut, the rest keep their checksums.
    EXPECT_EQ(lines[3], Gga(2));
    EXPECT_EQ(lines[5], badGsa);
    EXPECT_EQ(lines[6], WithChecksum(Gga(3)));
    // The fault before the failure stays reported; the progress stops at the failing line.
    EXPECT_EQ(progress.Log, std::vector<std::string>{"'1,2,3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"});
    EXPECT_EQ(progress.Calls.back(), "SetPosition(6)");
}

TEST_F(NmeaImportTest, FailureBeforeAnyDateLeavesThePositionsUndated) {
    lines.Add(Gga(0));
    lines.Add(Gga(1));
    lines.Add(Gsa({"x1"}));
    EXPECT_THROW(nmea.Import(lines, track), EVelomarError);
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Dates(), (std::vector<double>{0, 0}));
}

// The same log reads the same in German and in English formats; only the
// fault texts show the user's decimal separator.
class NmeaImportFormatsTest : public ::testing::TestWithParam<bool> {
protected:
    TScopedFormatSettings formats{GetParam() ? TFormatSettings::English() : TFormatSettings::German()};
    TRecordingProgress progress;
    TLogLines lines;
    TGPSPosList track;
    TImportNMEA nmea{TImportOptions::Strict()};
};

TEST_P(NmeaImportFormatsTest, DecimalsReadTheSameWay) {
    nmea.Progress = &progress;
    for (const std::string& line :
         {std::string("$GPGGA,120000.25,4807.038,S,01131.500,W,1,08,0.9,545.4,M,-46.9,M,,"),
          std::string("$GPGSV,1,1,01,01,10.5,012.5,40"), Rmc(kMay1, "010.5"),
          Vtg("1.2.3")}) {
        lines.Add(line);
    }
    EXPECT_TRUE(nmea.Import(lines, track));
    ASSERT_EQ(track.Count(), 1);
    const TGPSPos& p = *track.Get(0);
    EXPECT_DOUBLE_EQ(p.RawLat, -4807.038);
    EXPECT_NEAR(p.Lat, -48.1173, 1e-12);
    EXPECT_NEAR(p.Lon, -(11 + 31.5 / 60), 1e-12);
    EXPECT_DOUBLE_EQ(p.HDOP, 0.9);
    EXPECT_DOUBLE_EQ(p.Height, 545.4);
    EXPECT_DOUBLE_EQ(p.GeoidSep, -46.9);
    ASSERT_EQ(p.Satellites.Count(), 1);
    EXPECT_DOUBLE_EQ(p.Satellites.At(0).Elevation, 10.5);
    EXPECT_DOUBLE_EQ(p.Satellites.At(0).Azimuth, 12.5);
    EXPECT_EQ(p.Speed, 0);  // the bad VTG speed replaced the RMC's
    EXPECT_EQ(progress.Log, std::vector<std::string>{GetParam()
                                                          ? "'1.2.3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"
                                                          : "'1,2,3' ist kein g\xFCltiger Gleitkommawert(1.2.3)"});
}

INSTANTIATE_TEST_SUITE_P(NmeaGermanAndEnglish, NmeaImportFormatsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "English" : "German");
                         });

}  // namespace
}  // namespace velomar
