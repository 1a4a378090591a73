// Reading the NMEA logs of today's receivers: every satellite talker, the field
// counts of NMEA 4.x, satellites known by system and number, a second written
// by two talkers, a faulty GSA that costs only itself, binary data between lines.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "import/nmea_import_fixture.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {
namespace {

// A position at 12:00:ss from Talker.
std::string Gga(const std::string& talker, int second, const std::string& lat = "4807.038",
                const std::string& lon = "01131.000", const std::string& height = "545.4") {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d.00", second);
    return "$" + talker + "GGA," + time + "," + lat + ",N," + lon + ",E,1,08,0.9," + height + ",M,46.9,M,,";
}

// RMC of NMEA 4.10: mode and navigation status after the magnetic variation (14 fields).
std::string Rmc41(const std::string& talker, int second, const std::string& knots) {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d.00", second);
    return "$" + talker + "RMC," + time + ",A,4807.038,N,01131.000,E," + knots + ",084.4,010524,,,A,V";
}

// VTG with the mode indicator (10 fields).
std::string Vtg23(const std::string& talker, const std::string& kmh) {
    return "$" + talker + "VTG,054.7,T,,M,005.5,N," + kmh + ",K,A";
}

// GSA of NMEA 4.10 with system ID (19 fields); Id empty leaves the field out (18 fields).
std::string Gsa(const std::string& talker, const std::vector<int>& prns, const std::string& id) {
    std::string line = "$" + talker + "GSA,A,3";
    for (std::size_t i = 0; i < 12; ++i) {
        line += ',';
        if (i < prns.size()) line += std::to_string(prns[i]);
    }
    line += ",1.8,1.0,1.5";
    return id.empty() ? line : line + "," + id;
}

// Satellite N at elevation N, azimuth 2 * N, with the SNR given (-1: empty); a
// signal ID after the last block when Signal is not empty.
std::string Gsv(const std::string& talker, int total, int number, int inView,
                const std::vector<std::pair<int, int>>& sats, const std::string& signal = "") {
    std::string line = "$" + talker + "GSV," + std::to_string(total) + "," + std::to_string(number) + "," +
                       std::to_string(inView);
    for (auto [prn, snr] : sats) {
        for (int value : {prn, prn % 90, 2 * prn}) {
            line += ',';
            line += std::to_string(value);
        }
        line += ',';
        if (snr >= 0) line += std::to_string(snr);
    }
    return signal.empty() ? line : line + "," + signal;
}

// "G5/30*": system letter, number, SNR, and a star when in use.
std::vector<std::string> Sats(const TGPSPos& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.Satellites.Count(); ++i) {
        const TSatellit s = p.Satellites.At(i);
        std::string text(1, SystemLetter(s.System));
        text += std::to_string(s.PRN);
        text += '/';
        text += std::to_string(static_cast<int>(s.SNR));
        if (s.InUse) text += '*';
        out.push_back(text);
    }
    return out;
}

const std::string kGsvCut = "GSV-Gruppe unvollst\xE4ndig(";

class GnssImportTest : public TNmeaImportTest {
protected:
    GnssImportTest() : TNmeaImportTest(TImportOptions{}) {}
};

// Position and date sentences of every satellite talker, with NMEA 4.x field counts.
TEST_F(GnssImportTest, EveryTalkerMakesAndCompletesPositions) {
    for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI"}) {
        SCOPED_TRACE(talker);
        TLogLines log;
        TGPSPosList positions;
        TImportNMEA importer;
        for (const std::string& line : {Gga(talker, 0), Rmc41(talker, 0, "010.0"), Gga(talker, 1),
                                        Rmc41(talker, 1, "010.0"), Vtg23(talker, "012.5")}) {
            log.Add(line);
        }
        importer.Import(log, positions);
        ASSERT_EQ(positions.Count(), 2);
        EXPECT_EQ(positions.Get(0)->Date, EncodeDate(2024, 5, 1));
        EXPECT_DOUBLE_EQ(positions.Get(0)->Speed, 18.52);  // from the 14-field RMC
        EXPECT_DOUBLE_EQ(positions.Get(1)->Speed, 12.5);   // from the 10-field VTG
        EXPECT_DOUBLE_EQ(positions.Get(1)->Height, 545.4);
    }
}

TEST_F(GnssImportTest, ProprietarySentencesAndOtherFieldCountsArePassedOver) {
    Load({
        "$PGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "$PUBX,00,120000.00,4807.038,N,01131.000,E",
        "$PGRMC,A,218.8,100,,,,,,A,3,1,2,4,30",
        Gga("GN", 1),
        Rmc41("GN", 1, "010.0") + ",X",           // 15 fields
        Vtg23("GN", "012.5") + ",X",              // 11 fields
        Gsa("GN", {1, 2}, "1") + ",X",            // 20 fields
        Gga("GN", 2, "4807.038", "01131.000", "1") + ",X",  // 16 fields: no position, none current
        Rmc41("GN", 2, "010.0"),
    });
    ASSERT_EQ(track.Count(), 1);
    EXPECT_EQ(Pos(0).Date, 0.0);
    EXPECT_EQ(Pos(0).Speed, 0.0);
    EXPECT_TRUE(progress.Log.empty());
}

// One second of a four-system receiver writing NMEA 4.11: GSA with system IDs,
// GSV of each talker with signal IDs. SBAS rides under GPS, QZSS under its own talker.
TEST_F(GnssImportTest, SatellitesOfEverySystemInOneSecond) {
    Load({
        Gga("GN", 0),
        Gsa("GN", {5, 12, 40}, "1"),
        Gsa("GN", {66}, "2"),
        Gsa("GN", {5}, "3"),
        Gsa("GN", {19}, "4"),
        Gsa("GN", {2}, "5"),
        Gsv("GP", 1, 1, 3, {{5, 40}, {12, 35}, {40, 30}}, "1"),
        Gsv("GL", 1, 1, 2, {{66, 31}, {67, -1}}, "1"),
        Gsv("GA", 1, 1, 1, {{5, 44}}, "7"),
        Gsv("GB", 1, 1, 1, {{19, 38}}, "1"),
        Gsv("BD", 1, 1, 1, {{20, 22}}),
        Gsv("GQ", 1, 1, 1, {{2, 41}}, "1"),
        Gsv("GI", 1, 1, 1, {{3, 28}}, "1"),
        Gga("GN", 1),
    });
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(Sats(Pos(0)), (std::vector<std::string>{"G5/40*", "G12/35*", "S40/30*", "R66/31*", "R67/-1", "E5/44*",
                                                       "C19/38*", "C20/22", "J2/41*", "I3/28"}));
    EXPECT_EQ(Pos(0).SatsInView, 10);
    // The next second has no GSV yet: it takes the count, the satellites come with its own GSV.
    EXPECT_EQ(Pos(1).SatsInView, 10);
    EXPECT_EQ(Pos(1).Satellites.Count(), 0);
    EXPECT_TRUE(progress.Log.empty()) << progress.Log.front();
}

// A GPS talker's satellites are told apart by their numbers.
TEST_F(GnssImportTest, GpsTalkerNumbersNameTheirSystems) {
    Load({
        Gga("GP", 0),
        Gsa("GP", {1, 33, 65, 193}, ""),
        Gsv("GP", 2, 1, 6, {{1, 30}, {33, 30}, {64, 30}, {65, 30}}),
        Gsv("GP", 2, 2, 6, {{96, 30}, {193, 30}}),
    });
    EXPECT_EQ(Sats(Pos(0)), (std::vector<std::string>{"G1/30*", "S33/30*", "S64/30", "R65/30*", "R96/30", "J193/30*"}));
}

// NMEA 4.11 writes a group per signal: a satellite seen on L1 and L5 is one
// satellite with its stronger SNR, and the count in view is not doubled.
TEST_F(GnssImportTest, SignalsOfOneSatelliteMakeOneSatellite) {
    Load({
        Gga("GN", 0),
        Gsv("GP", 2, 1, 5, {{2, 40}, {5, 30}, {7, -1}, {9, 25}}, "1"),
        Gsv("GP", 2, 2, 5, {{11, 33}}, "1"),
        Gsv("GP", 1, 1, 3, {{2, 38}, {5, 42}, {7, 20}}, "8"),
        Gsv("GA", 1, 1, 2, {{5, 21}, {11, 20}}, "7"),
        Gga("GN", 1),
    });
    EXPECT_EQ(Sats(Pos(0)), (std::vector<std::string>{"G2/40", "G5/42", "G7/20", "G9/25", "G11/33", "E5/21", "E11/20"}));
    EXPECT_EQ(Pos(0).SatsInView, 7);
    EXPECT_TRUE(progress.Log.empty());
}

TEST_F(GnssImportTest, BeiDouAsGbAndAsBd) {
    Load({Gga("GN", 0), Gsa("BD", {7}, ""), Gsv("BD", 1, 1, 1, {{7, 30}}), Gsa("GB", {8}, ""),
          Gsv("GB", 1, 1, 1, {{8, 31}}), Gga("GN", 1)});
    EXPECT_EQ(Sats(Pos(0)), (std::vector<std::string>{"C7/30*", "C8/31*"}));
}

// All GSV of a second, of every talker, together; groups and positions as in
// the GPS-only reading: the satellites go to every position since the last ones.
TEST_F(GnssImportTest, SatellitesGoToThePositionsSinceTheLastOnes) {
    Load({
        Gga("GN", 0),
        Gga("GN", 1),
        Gsa("GN", {3}, "2"),  // GLONASS uses its 3: no GPS number 3 is meant
        Gsv("GP", 1, 1, 1, {{3, 30}}),
        Gsv("GL", 1, 1, 1, {{70, 31}}),
        Gga("GN", 2),
        Gga("GN", 3),
        Gsv("GL", 1, 1, 1, {{71, 20}}),
    });
    ASSERT_EQ(track.Count(), 4);
    for (int i : {0, 1}) EXPECT_EQ(Sats(Pos(i)), (std::vector<std::string>{"G3/30", "R70/31"})) << i;
    EXPECT_EQ(Pos(0).SatsInView, 0);
    EXPECT_EQ(Pos(1).SatsInView, 2);
    EXPECT_EQ(Pos(2).SatsInView, 2);
    for (int i : {2, 3}) EXPECT_EQ(Sats(Pos(i)), std::vector<std::string>{"R71/20"}) << i;
    EXPECT_EQ(Pos(3).SatsInView, 1);
}

// One corrupted GSA no longer costs the rest of the log: it is reported and changes nothing.
TEST_F(GnssImportTest, FaultyGsaIsReportedAndTheImportGoesOn) {
    const std::string bad = "$GNGSA,A,3,04,x1,,,,,,,,,,,1.8,1.0,1.5,1";
    const std::string badId = "$GNGSA,A,3,04,,,,,,,,,,,,1.8,1.0,1.5,?";
    Load({
        Gga("GN", 0),
        Gsa("GN", {5}, "1"),
        Gsv("GP", 1, 1, 2, {{4, 30}, {5, 31}}),
        Gga("GN", 1),
        bad,
        badId,
        Gsv("GP", 1, 1, 2, {{4, 30}, {5, 31}}),
        Gga("GN", 2),
    });
    ASSERT_EQ(track.Count(), 3);
    EXPECT_EQ(Sats(Pos(1)), (std::vector<std::string>{"G4/30", "G5/31*"}));
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"'x1' ist kein g\xFCltiger Integerwert(" + bad + ")",
                                                      "'?' ist kein g\xFCltiger Integerwert(" + badId + ")"}));
}

// A GSV message with a bad field is reported with its own text; its satellites
// are left out, those of the other messages stay.
TEST_F(GnssImportTest, FaultyGsvMessageCostsOnlyItself) {
    const std::string bad = "$GLGSV,2,2,05,70,10,020,3x";
    Load({Gga("GN", 0), Gsv("GL", 2, 1, 5, {{66, 30}, {67, 31}, {68, 32}, {69, 33}}), bad, Gga("GN", 1)});
    EXPECT_EQ(Sats(Pos(0)), (std::vector<std::string>{"R66/30", "R67/31", "R68/32", "R69/33"}));
    EXPECT_EQ(progress.Log, std::vector<std::string>{"'3x' ist kein g\xFCltiger Integerwert(" + bad + ")"});
}

struct TwoTalkersCase {
    const char* name;
    std::vector<std::string> ggas;
    int positions;
    double height;  // of the first position
};

// Some receivers write one second twice, by two talkers: one position, from
// the GN sentence when there is one, else from the first.
TEST_F(GnssImportTest, ASecondWrittenByTwoTalkersIsOnePosition) {
    const TwoTalkersCase cases[] = {
        {"GP then GN", {Gga("GP", 0, "4807.038", "01131.000", "1"), Gga("GN", 0, "4807.138", "01131.000", "2")}, 1, 2},
        {"GN then GP", {Gga("GN", 0, "4807.038", "01131.000", "1"), Gga("GP", 0, "4807.138", "01131.000", "2")}, 1, 1},
        {"GP then GL", {Gga("GP", 0, "4807.038", "01131.000", "1"), Gga("GL", 0, "4807.138", "01131.000", "2")}, 1, 1},
        {"GP, GL, GN", {Gga("GP", 0, "4807.038", "01131.000", "1"), Gga("GL", 0), Gga("GN", 0, "4807.138", "01131.000", "3")}, 1, 3},
        {"GN without coordinates", {Gga("GP", 0, "4807.038", "01131.000", "1"), Gga("GN", 0, "", "")}, 1, 1},
        {"two seconds", {Gga("GP", 0, "4807.038", "01131.000", "1"), Gga("GN", 1, "4807.138", "01131.000", "2")}, 2, 1},
        // Ten fixes a second from one talker stay apart.
        {"one talker twice", {Gga("GN", 0, "4807.038", "01131.000", "1"), Gga("GN", 0, "4807.138", "01131.000", "2")}, 2, 1},
    };
    for (const TwoTalkersCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLogLines log;
        TGPSPosList positions;
        TImportNMEA importer;
        log.Add(Gga("GN", 59, "4806.038"));  // a position before, 1.852 km south
        for (const std::string& line : c.ggas) log.Add(line);
        log.Add(Rmc41("GN", 0, "010.0"));
        log.Add(Gsv("GP", 1, 1, 1, {{4, 30}}));
        log.Add(Gsv("GL", 1, 1, 1, {{70, 30}}));
        importer.Import(log, positions);
        ASSERT_EQ(positions.Count(), 1 + c.positions);
        const TGPSPos& p = *positions.Get(1);
        EXPECT_EQ(p.Height, c.height);
        // The distances follow the coordinates the positions keep.
        for (int i = 1; i < positions.Count(); ++i) {
            const TGPSPos& q = *positions.Get(i);
            const TGPSPos& before = *positions.Get(i - 1);
            EXPECT_EQ(q.DistPrev, q.DistanceTo(before)) << i;
            EXPECT_EQ(q.DistTotal, before.DistTotal + q.DistPrev) << i;
        }
        EXPECT_GT(p.DistPrev, 1.8);
        // The second's RMC and satellites belong to the one position.
        EXPECT_EQ(positions.Get(c.positions)->Date, EncodeDate(2024, 5, 1));
        EXPECT_EQ(Sats(*positions.Get(c.positions)), (std::vector<std::string>{"G4/30", "R70/30"}));
    }
}

// A GSV group never reaches past the next position sentence of any talker.
TEST_F(GnssImportTest, GsvGroupsEndAtTheNextPosition) {
    const std::string first = Gsv("GP", 3, 1, 9, {{1, 30}, {2, 30}, {3, 30}, {4, 30}});
    const std::string other = Gsv("GL", 2, 1, 5, {{65, 30}, {66, 30}, {67, 30}, {68, 30}});
    Load({
        Gga("GN", 0),
        first,
        Gsv("GP", 3, 2, 9, {{5, 30}, {6, 30}, {7, 30}, {8, 30}}),
        other,  // GPS's message 3 was lost
        Gga("GN", 1),
        // One group running over three talkers, as a Trimble writes it, is whole.
        Gsv("GP", 3, 1, 6, {{1, 30}, {2, 30}, {3, 30}, {4, 30}}),
        Gsv("GL", 3, 2, 6, {{65, 30}}),
        Gsv("GA", 3, 3, 6, {{9, 30}}),
        Gga("GN", 2),
        "$GPGSV,99999,1,99,10,10,100,30",
        Gga("GP", 3),
        Gsv("GP", 1, 1, 1, {{11, 30}}),
    });
    ASSERT_EQ(track.Count(), 4);
    EXPECT_EQ(Pos(0).Satellites.Count(), 12);
    EXPECT_EQ(Sats(Pos(1)), (std::vector<std::string>{"G1/30", "G2/30", "G3/30", "G4/30", "R65/30", "E9/30"}));
    EXPECT_EQ(Sats(Pos(2)), std::vector<std::string>{"G10/30"});
    EXPECT_EQ(Sats(Pos(3)), std::vector<std::string>{"G11/30"});
    EXPECT_EQ(progress.Log, (std::vector<std::string>{kGsvCut + first + ")", kGsvCut + other + ")",
                                                      kGsvCut + "$GPGSV,99999,1,99,10,10,100,30)"}));
}

// Binary frames (u-blox UBX) between the lines hold any byte: line ends,
// Ctrl-Z, "$" and "*". A sentence starts at its "$", whatever stands before it.
TEST(GnssLoadTest, BinaryDataBetweenTheLinesBreaksNothing) {
    TScopedFormatSettings formats{TFormatSettings::German()};
    // A UBX-NAV-PVT-like frame: sync, class, id, length 20, payload, checksum.
    std::string ubx = std::string("\xB5\x62\x01\x07\x14\x00", 6);
    ubx += std::string("\x1A\x24\x2A\x0D\x0A\x00\x1B\x1A\x24G\x2A\x47\x50\xFF\x80\x10\x1A\x1A\x0A", 20);
    ubx += std::string("\x3C\x1A", 2);
    std::string bytes;
    for (int s = 0; s < 5; ++s) {
        // The frame comes right before the sentence, on the same line.
        bytes += ubx + Gga("GN", s) + "*00\r\n" + ubx + Rmc41("GN", s, "010.0") + "\r\n";
    }
    for (bool modern : {true, false}) {
        SCOPED_TRACE(modern);
        TLogLines lines;
        lines.LoadFromBytes(bytes, !modern);
        TGPSPosList track;
        TRecordingProgress progress;
        TImportOptions options;
        options.ModernLogs = modern;
        TLoadResult r = ImportLogLines(lines, track, progress, options);
        if (modern) {
            ASSERT_TRUE(r.Ok) << r.Message;
            EXPECT_EQ(track.Count(), 5);
            for (int i = 0; i < track.Count(); ++i) EXPECT_EQ(track.Get(i)->Date, EncodeDate(2024, 5, 1));
        } else {
            // Read GPS-only, the first Ctrl-Z ends the file.
            EXPECT_FALSE(r.Ok);
            EXPECT_EQ(lines.Count(), 1);
        }
    }
}

// The loading pipeline passes the reading on to the line reader: a Ctrl-Z
// inside the file ends the file only when read as of old.
TEST(GnssLoadTest, CtrlZInsideTheFile) {
    TScopedFormatSettings formats{TFormatSettings::German()};
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velomar-ctrlz-" + std::to_string(::getpid()) + ".nmea");
    {
        std::ofstream out(file, std::ios::binary);
        out << Gga("GP", 0) << "\r\n" << Gga("GP", 1) << "\r\n\x1a\xB5\x62\r\n" << Gga("GP", 2) << "\r\n";
    }
    for (bool modern : {true, false}) {
        TLogLines lines;
        TVelomarList tracks;
        TRecordingProgress progress;
        TImportOptions options;
        options.ModernLogs = modern;
        TLoadResult r = LoadLogFile(file.string(), lines, tracks, progress, options);
        EXPECT_EQ(lines.Count(), modern ? 4 : 2) << modern;
        EXPECT_EQ(tracks.Get(0)->Count(), modern ? 3 : 0) << modern;
        EXPECT_EQ(r.Ok, modern);  // two lines are too few for a log
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace velomar
