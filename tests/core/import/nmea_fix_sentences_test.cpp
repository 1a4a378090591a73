// Reading NMEA as loggers and instruments write it: positions from the GGA,
// RMC, GNS and GLL of any talker, a second without GGA made by its RMC, else
// its GNS, else its GLL, with the fields such a sentence lacks left empty;
// prefixes before the sentence and suffixes after its checksum passed over.
// The old reading knows none of it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/nmea_import_fixture.h"
#include "platform/date_time.h"

namespace velomar {
namespace {

class FixSentencesTest : public TNmeaImportTest {
protected:
    FixSentencesTest() : TNmeaImportTest(TImportOptions{}) {}
};

class FixSentencesStrictTest : public TNmeaImportTest {
protected:
    FixSentencesStrictTest() : TNmeaImportTest(TImportOptions::Strict()) {}
};

const std::string kGga1 = "$GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kRmc1 = "$GPRMC,120001.00,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A*6A";
const std::string kRmc2 = "$GPRMC,120002.00,A,4807.138,N,01131.100,E,020.0,084.4,010524,,,D*6A";
const std::string kGns2 = "$GNGNS,120002.00,4807.238,N,01131.200,E,RN,11,0.8,550.0,47.0,,*6A";
const std::string kGll2 = "$GPGLL,4807.338,N,01131.300,E,120002.00,A,A*6A";
const std::string kGga3 = "$GPGGA,120003.00,4807.438,N,01131.400,E,1,08,0.9,546.4,M,46.9,M,,*47";

// Which sentence of a second without GGA makes its position: RMC before GNS
// before GLL, whatever their order; one of a second with GGA makes none.
TEST_F(FixSentencesTest, ASecondWithoutGgaTakesItsBestSentence) {
    struct Case {
        const char* name;
        std::vector<std::string> second2;  // between the GGA of 12:00:01 and that of 12:00:03
        double lat;                        // of the position of 12:00:02, minutes past 48 degrees
        double quality;
    };
    const std::vector<Case> cases = {
        {"RMC", {kRmc2}, 7.138, 2},
        {"GLL, GNS, RMC", {kGll2, kGns2, kRmc2}, 7.138, 2},
        {"GLL, GNS", {kGll2, kGns2}, 7.238, 4},
        {"GLL", {kGll2}, 7.338, 1},
        {"GLL not valid", {"$GPGLL,4807.338,N,01131.300,E,120002.00,V,N*6A"}, 7.338, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.Clear();
        track.Clear();
        progress.Log.clear();
        std::vector<std::string> log = {kGga1, kRmc1};
        log.insert(log.end(), c.second2.begin(), c.second2.end());
        log.push_back(kGga3);
        Load(log);
        ASSERT_EQ(track.Count(), 3);
        EXPECT_NEAR(Pos(1).Lat, 48 + c.lat / 60, 1e-12);
        EXPECT_EQ(Pos(1).Quality, c.quality);
        EXPECT_DOUBLE_EQ(Pos(1).Time * 86400, 12 * 3600 + 2);
        EXPECT_DOUBLE_EQ(Pos(2).Height, 546.4);
        EXPECT_TRUE(progress.Log.empty());
    }
}

// What an RMC, GNS or GLL gives and lacks: no height (NaN) from an RMC or GLL,
// the GNS's own; the RMC's speed and date, else a VTG's speed and the date so far.
TEST_F(FixSentencesTest, FieldsASentenceLacksStayEmpty) {
    Load({
        "$GPRMC,120001.00,A,4807.038,N,01131.000,W,010.0,084.4,020524,,,A",
        "$GPVTG,054.7,T,,M,005.5,N,012.5,K,A",
        "$GNGNS,120002.00,4807.238,S,01131.200,E,AA,11,0.8,550.0,47.0,,",
        "$GPVTG,054.7,T,,M,005.5,N,013.5,K,A",
        "$IIGLL,4807.338,N,01131.300,E,120003,A",
    });
    ASSERT_EQ(track.Count(), 3);
    EXPECT_TRUE(std::isnan(Pos(0).Height));
    EXPECT_DOUBLE_EQ(Pos(0).Speed, 12.5);  // the VTG of its second
    EXPECT_LT(Pos(0).Lon, 0);
    EXPECT_EQ(Pos(0).Date, EncodeDate(2024, 5, 2));
    EXPECT_EQ(Pos(0).HDOP, 0);
    EXPECT_EQ(Pos(0).SatsInUse, 0);
    EXPECT_DOUBLE_EQ(Pos(1).Height, 550.0);
    EXPECT_DOUBLE_EQ(Pos(1).GeoidSep, 47.0);
    EXPECT_DOUBLE_EQ(Pos(1).HDOP, 0.8);
    EXPECT_EQ(Pos(1).SatsInUse, 11);
    EXPECT_LT(Pos(1).Lat, 0);
    EXPECT_DOUBLE_EQ(Pos(1).Speed, 13.5);
    EXPECT_EQ(Pos(1).Date, EncodeDate(2024, 5, 2));
    EXPECT_TRUE(std::isnan(Pos(2).Height));
    EXPECT_EQ(Pos(2).Speed, 0);
    EXPECT_EQ(Pos(2).Quality, 1);
    EXPECT_TRUE(progress.Log.empty());
}

// An RMC-only logger: each second its position with the satellites read after
// its RMC; the log's last second too.
TEST_F(FixSentencesTest, RmcOnlyLoggerWithSatellites) {
    Load({
        kRmc1,
        "$GPGSA,A,3,04,,,,,,,,,,,,1.8,1.0,1.5",
        "$GPGSV,1,1,02,04,40,083,46,09,20,100,30",
        kRmc2,
        "$GPGSA,A,3,09,,,,,,,,,,,,1.8,1.0,1.5",
        "$GPGSV,1,1,01,09,20,100,31",
    });
    ASSERT_EQ(track.Count(), 2);
    ASSERT_EQ(Pos(0).Satellites.Count(), 2);
    EXPECT_TRUE(Pos(0).Satellites.At(0).InUse);
    EXPECT_FALSE(Pos(0).Satellites.At(1).InUse);
    ASSERT_EQ(Pos(1).Satellites.Count(), 1);
    EXPECT_EQ(Pos(1).Satellites.At(0).SNR, 31);
    EXPECT_TRUE(Pos(1).Satellites.At(0).InUse);
    EXPECT_EQ(Pos(1).SatsInView, 1);
}

// Sentences out of order (a log of 4 Hz, GPSBabel's reference data): an RMC of
// a second before the current position's, or of one whose GGA comes later,
// makes no position of its own.
TEST_F(FixSentencesTest, SentencesOutOfOrderMakeNoExtraPosition) {
    Load({
        "$GPGGA,093158.250,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$GPRMC,093158.500,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A",
        "$GPRMC,093158.000,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A",
        "$GPGGA,093158.000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$GPGGA,093158.500,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$GPRMC,093158.250,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A",
    });
    EXPECT_EQ(track.Count(), 3);
}

// The noted sentence's faulty field names its line and stands at the position it makes.
TEST_F(FixSentencesTest, AFaultyFieldOfANotedSentence) {
    Load({kGga1, "$GPRMC,120002.00,A,4807.138,N,01131.100,E,02x.0,084.4,010524,,,A", kGga3});
    ASSERT_EQ(track.Count(), 3);
    // Read once for the second before it (its speed, as of old) and once for its own position.
    ASSERT_EQ(progress.Log.size(), 2u);
    EXPECT_EQ(progress.Places[1].Line, 1);
    EXPECT_EQ(progress.Places[1].Position, 1);
}

// Marine instruments and multiplexers: any talker's positions and dates; a
// proprietary sentence is none; satellites still only of the systems' talkers.
TEST_F(FixSentencesTest, InstrumentTalkers) {
    Load({
        "$INGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$INRMC,120001.00,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A",
        "$IIGSV,1,1,01,04,40,083,46",
        "$PGRMC,A,218.8,100,,,,,,A,3,1,2,4,30",
        "$ECGLL,4807.338,N,01131.300,E,120002.00,A,A",
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Pos(0).Date, EncodeDate(2024, 5, 1));
    EXPECT_EQ(Pos(0).Satellites.Count(), 0);
    EXPECT_EQ(Pos(1).Date, EncodeDate(2024, 5, 1));
}

// Prefixes of logging tools and Android's GNSS logger, and what follows the checksum.
TEST_F(FixSentencesTest, PrefixesAndSuffixesArePassedOver) {
    Load({
        "2014-08-01T00:00:00.285Z $INGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
        "NMEA,$GPRMC,120001.00,A,4807.038,N,01131.000,E,010.0,084.4,010524,,,A*6A,1699400598000",
        "NMEA,$GPGGA,120002.00,4807.138,N,01131.000,E,1,08,0.9,546.5,M,46.9,M,,*47,1699400599000",
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_DOUBLE_EQ(Pos(0).Height, 545.4);
    EXPECT_EQ(Pos(0).Date, EncodeDate(2024, 5, 1));
    EXPECT_DOUBLE_EQ(Pos(1).Height, 546.5);
    EXPECT_TRUE(progress.Log.empty());
}

// The old reading: GGA of $GP only, nothing from RMC, GNS or GLL.
TEST_F(FixSentencesStrictTest, OldReadingKeepsToGga) {
    Load({kGga1, kRmc1, kRmc2, kGns2, kGll2, "$INGGA,120004.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
          kGga3});
    EXPECT_EQ(track.Count(), 2);
}

}  // namespace
}  // namespace velomar
