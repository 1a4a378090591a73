// Loading logs that real receivers wrote. The expected counts and texts were worked out from
// the files themselves: non-empty lines, GGA sentences with 15 fields and non-zero coordinates,
// and the first and last fix times of the valid positions.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/load_log.h"
#include "import/recording_progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

// These loads read as the GPS-only receivers of old wrote their logs.
constexpr TImportOptions kStrict = TImportOptions::Strict();

namespace fs = std::filesystem;

fs::path DataDir() { return fs::path(VELOMAR_TEST_DATA_DIR); }

class RealLogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(DataDir() / "nmea")) << "test data folder missing: " << DataDir();
    }
    TLoadResult Load(const fs::path& file) { return LoadLogFile(file.string(), lines, tracks, progress, kStrict); }
    TLoadResult LoadNmea(const std::string& name) {
        const fs::path file = DataDir() / "nmea" / name;
        EXPECT_TRUE(test::DataFileExists(file.string()));
        return Load(file);
    }
    const TGPSPosList& Track() const { return *tracks.Get(0); }

    TScopedFormatSettings german{TFormatSettings::German()};
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
};

struct RealLogCase {
    const char* file;
    int lines;
    int positions;  // 0: the load fails
    int faults;
    const char* distance;  // status panel 1, or the failure message
};

const RealLogCase kRealLogs[] = {
    {"bu353s4.log", 96, 25, 0, "Strecke: 0,00 km / Zeit: 00:00:24"},
    {"ublox-lea-5h.log", 176, 18, 0, "Strecke: 0,01 km / Zeit: 00:17:56"},
    {"mt3339.log", 145, 30, 0, "Strecke: 0,00 km / Zeit: 00:00:29"},
    // No valid fix at all: every position counts for the distance, none for the duration.
    {"holux-gm-210.log", 50, 11, 0, "Strecke: 0,00 km / Zeit: 00:00:00"},
    {"garmin48.log", 106, 7, 0, "Strecke: 0,00 km / Zeit: 00:00:26"},
    // Two fixes two seconds apart before the restart; the garbage dates that the
    // receiver writes after it belong to other seconds and date neither. Both
    // fixes' GSV groups lack their last message.
    {"gp-320fw-2019-04-07-coldboot.log", 154, 2, 2, "Strecke: 0,00 km / Zeit: 00:00:02"},
    // One GGA run into a GLL has too few fields and is passed over.
    {"triton400.log", 35, 4, 0, "Strecke: 0,01 km / Zeit: 00:00:04"},
    // Multi-GNSS talkers only: no line begins with $GPGGA.
    {"neo-m8n.log", 298, 0, 0, "Logfile laden: Dateiformat konnte nicht ermittelt werden."},
    // Fixes every half second; the fractions of a second are not read. Its
    // GSV lines are fragments: three groups break off at the next fix.
    {"nmea+ms.txt", 125, 30, 3, "Strecke: 0,00 km / Zeit: 00:00:09"},
    // From 2005-09-25 23:52:34 to 2005-09-26 02:56:32. Each RMC comes before its
    // GGA; the one of 00:00:00 must not date the position of 23:59:58. The way
    // near 119 degrees west, step by step on a flat earth at each step's mean
    // latitude, is 137.5635 km (worked out in Python from the GGA sentences).
    {"NmeaSampleData.txt", 53632, 4469, 0, "Strecke: 137,56 km / Zeit: 03:03:58"},
};

class RealLogTableTest : public RealLogsTest, public ::testing::WithParamInterface<RealLogCase> {};

TEST_P(RealLogTableTest, Loads) {
    const RealLogCase& c = GetParam();
    TLoadResult r = LoadNmea(c.file);
    EXPECT_EQ(lines.Count(), c.lines);
    EXPECT_EQ(Track().Count(), c.positions);
    EXPECT_EQ(progress.ErrorCount(), c.faults);
    EXPECT_EQ(static_cast<int>(progress.Log.size()), c.faults);
    if (c.positions > 0) {
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(r.StatusLines,
                  "Logfile: " + std::to_string(c.lines) + " Zeilen  Positionen: " + std::to_string(c.positions));
        EXPECT_EQ(r.StatusDistance, c.distance);
    } else {
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, c.distance);
    }
}

INSTANTIATE_TEST_SUITE_P(RealLogs, RealLogTableTest, ::testing::ValuesIn(kRealLogs), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.file)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Read as today's receivers write: every NMEA log loads. Positions, faulty-line
// entries and per system the satellite entries over all positions and how many
// of them are in use were counted by tools/count_nmea.py, which reads the logs
// by the same rules, written apart from the program (its output:
//   tools/count_nmea.py tests/data/nmea/*).
struct ModernLogCase {
    const char* file;
    int positions;
    int faults;
    const char* systems;  // letter:satellites/in use, letters in alphabetical order
};

const ModernLogCase kModernLogs[] = {
    {"NmeaSampleData.txt", 4469, 0, "G:44477/32337 S:8938/1110"},
    {"TrimbleR2SampleData.txt", 34, 0, "E:102/0 G:236/201 R:136/134"},
    {"bu353s4.log", 25, 0, "G:276/169"},
    {"garmin48.log", 14, 0, "G:154/70"},
    {"gp-320fw-2019-04-07-coldboot.log", 2, 5, "G:16/8"},
    {"holux-gm-210.log", 11, 0, "G:63/0"},
    {"mt3339.log", 30, 0, "G:319/294 S:29/0"},
    {"neo-m8n.log", 24, 0, "G:299/207 R:230/96"},
    {"nmea+ms.txt", 32, 3, "G:114/63"},
    {"st-teseo-liv3f.log", 30, 0, "G:300/222 R:294/239 S:96/0"},
    {"triton400.log", 5, 0, "G:44/24"},
    {"ublox-lea-5h.log", 20, 0, "G:240/132 S:6/0"},
    // Our own fixtures (tests/data/README.md).
    {"marine-timestamped.log", 6, 0, ""},
    {"android-gnsslogger.txt", 5, 0, "G:20/20"},
    {"rmc-only.log", 5, 0, "G:25/15"},
    {"gll-only.log", 5, 0, ""},
    {"utf16-bom.log", 4, 0, "G:8/0"},
};

class ModernLogTableTest : public RealLogsTest, public ::testing::WithParamInterface<ModernLogCase> {};

TEST_P(ModernLogTableTest, LoadsWithEverySystem) {
    const ModernLogCase& c = GetParam();
    const fs::path file = DataDir() / "nmea" / c.file;
    ASSERT_TRUE(test::DataFileExists(file.string()));
    TLoadResult r = LoadLogFile(file.string(), lines, tracks, progress, TImportOptions{});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(Track().Count(), c.positions);
    EXPECT_EQ(progress.ErrorCount(), c.faults);
    std::map<char, std::pair<int, int>> counts;
    for (int i = 0; i < Track().Count(); ++i) {
        const TSatellitList& sats = Track().Get(i)->Satellites;
        for (int s = 0; s < sats.Count(); ++s) {
            auto& [all, used] = counts[SystemLetter(sats.At(s).System)];
            ++all;
            used += sats.At(s).InUse ? 1 : 0;
        }
    }
    std::string systems;
    for (const auto& [letter, n] : counts) {
        if (!systems.empty()) systems += ' ';
        systems += std::string(1, letter) + ":" + std::to_string(n.first) + "/" + std::to_string(n.second);
    }
    EXPECT_EQ(systems, c.systems);
}

INSTANTIATE_TEST_SUITE_P(ModernLogs, ModernLogTableTest, ::testing::ValuesIn(kModernLogs), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.file)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Every log of the folder is in one of the two tables.
TEST_F(RealLogsTest, EveryNmeaLogIsCounted) {
    std::set<std::string> counted;
    for (const ModernLogCase& c : kModernLogs) counted.insert(c.file);
    for (const auto& entry : fs::directory_iterator(DataDir() / "nmea")) {
        EXPECT_EQ(counted.count(entry.path().filename().string()), 1u) << entry.path();
    }
}

// The Trimble R2 writes one GSV group over three talkers and GSA without system
// ID: satellites by system, in use by their numbers.
TEST_F(RealLogsTest, TrimbleGroupOverThreeTalkers) {
    TLoadResult r = LoadLogFile((DataDir() / "nmea" / "TrimbleR2SampleData.txt").string(), lines, tracks, progress,
                                TImportOptions{});
    ASSERT_TRUE(r.Ok) << r.Message;
    const TGPSPos& p = *Track().Get(0);
    // $GNGGA,235647.00,3403.47162394,N,11711.80927093,W,5,10,1.2,403.600,M,-32.133,M,1.0,0000
    EXPECT_NEAR(p.Lat, 34 + 3.47162394 / 60, 1e-12);
    EXPECT_NEAR(p.Lon, -(117 + 11.80927093 / 60), 1e-12);
    EXPECT_EQ(p.Quality, 5.0);
    EXPECT_EQ(p.Date, EncodeDate(2017, 12, 20));
    EXPECT_NEAR(p.Speed, 0.01, 1e-12);  // the VTG's km/h (10 fields)
    EXPECT_EQ(p.SatsInView, 13);
    std::string sats;
    for (int i = 0; i < p.Satellites.Count(); ++i) {
        const TSatellit s = p.Satellites.At(i);
        sats += std::string(sats.empty() ? "" : " ") + SystemLetter(s.System) + std::to_string(s.PRN) +
                (s.InUse ? "*" : "");
    }
    EXPECT_EQ(sats, "G26* G9* G3* G23* G16* G7* R73* R74* R72* R71* E19 E1 E4");
}

// Whatever lies in the data folder, pictures included, loads or fails with a message.
TEST_F(RealLogsTest, EveryFileLoadsOrFailsCleanly) {
    int files = 0, loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        TLoadResult r;
        ASSERT_NO_THROW(r = Load(entry.path()));
        if (r.Ok) {
            ++loaded;
            EXPECT_GT(Track().Count(), 0);
            EXPECT_EQ(r.StatusLines.rfind("Logfile: ", 0), 0u);
            EXPECT_EQ(r.StatusDistance.rfind("Strecke: ", 0), 0u);
            EXPECT_NE(r.StatusDistance.find(" km / Zeit: "), std::string::npos);
        } else {
            EXPECT_TRUE(r.Message == "Logfile laden: Ung\xFCltiges Logfile. Bitte eine Datei im Textformat w\xE4hlen." ||
                        r.Message == "Logfile laden: Dateiformat konnte nicht ermittelt werden." ||
                        r.Message == "Es wurden keine verwertbaren Daten gefunden." ||
                        r.Message.rfind("Fehler beim lesen ", 0) == 0)
                << r.Message;
            EXPECT_EQ(r.StatusLines, "");
        }
    }
    EXPECT_GE(files, 10);
    EXPECT_GE(loaded, 9);  // every NMEA log but the multi-GNSS one
}

// A three-hour drive near 119 degrees west: the track's length agrees with the
// sum of great-circle distances between its positions, 137.526 km
// (tools/great_circle_sum.py, haversine on a sphere of 6371.0088 km), within 1 %.
TEST_F(RealLogsTest, DriveFarFromTheZeroMeridianMeasuresLikeTheGreatCircle) {
    ASSERT_TRUE(LoadNmea("NmeaSampleData.txt").Ok);
    EXPECT_EQ(Track().Count(), 4469);
    EXPECT_NEAR(Track().TotalDistance(), 137.526, 0.01 * 137.526);
}

// The same read as today's receivers write: every log loads, any other file
// (pictures, calibrations) loads or fails with a message.
TEST_F(RealLogsTest, EveryFileLoadsOrFailsCleanlyAsTodaysReceivers) {
    int logs = 0, loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DataDir())) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string folder = entry.path().parent_path().filename().string();
        const bool log = folder == "nmea" || folder == "gpsu";
        logs += log ? 1 : 0;
        TLoadResult r;
        ASSERT_NO_THROW(r = LoadLogFile(entry.path().string(), lines, tracks, progress, TImportOptions{}));
        loaded += log && r.Ok ? 1 : 0;
        if (log) {
            EXPECT_TRUE(r.Ok) << r.Message;
        } else if (!r.Ok) {
            EXPECT_TRUE(r.Message == "Logfile laden: Ung\xFCltiges Logfile. Bitte eine Datei im Textformat w\xE4hlen." ||
                        r.Message.rfind("Logfile laden: Kein bekanntes Logformat (", 0) == 0 ||
                        r.Message == "Es wurden keine verwertbaren Daten gefunden." ||
                        r.Message.rfind("Fehler beim lesen ", 0) == 0)
                << r.Message;
        }
    }
    EXPECT_GE(logs, 17);
    EXPECT_EQ(loaded, logs);
}

// A clean SiRF IV log from New Zealand: south and east, satellites from complete GSV groups.
TEST_F(RealLogsTest, Bu353s4Positions) {
    ASSERT_TRUE(LoadNmea("bu353s4.log").Ok);
    const TGPSPos* p = Track().Get(0);
    ASSERT_NE(p, nullptr);
    // $GPGGA,030719.000,3747.0873,S,17518.8938,E,1,08,1.1,59.9,M,23.7,M,,0000
    EXPECT_NEAR(p->Lat, -(37 + 47.0873 / 60), 1e-9);
    EXPECT_NEAR(p->Lon, 175 + 18.8938 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(p->RawLat, -3747.0873);
    EXPECT_DOUBLE_EQ(p->Height, 59.9);
    EXPECT_DOUBLE_EQ(p->GeoidSep, 23.7);
    EXPECT_EQ(p->Quality, 1.0);
    EXPECT_EQ(p->SatsInUse, 8);
    EXPECT_DOUBLE_EQ(p->HDOP, 1.1);
    EXPECT_DOUBLE_EQ(p->Time, EncodeTime(3, 7, 19, 0));
    EXPECT_EQ(p->Date, EncodeDate(2014, 12, 31));
    EXPECT_NEAR(p->Speed, 0.69 * 1.852, 1e-9);

    // The first GSV group comes after the third fix: its satellites go to all three, its
    // count of satellites in view only to the third.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TGPSPos* q = Track().Get(i);
        EXPECT_EQ(q->SatsInView, i == 2 ? 12 : 0);
        ASSERT_EQ(q->Satellites.Count(), 12);
        int inUse = 0;
        for (int s = 0; s < 12; ++s) inUse += q->Satellites.At(s).InUse ? 1 : 0;
        EXPECT_EQ(inUse, 8);  // the eight of the GSA sentence
    }
    // 17,72,207,32 opens the group; PRN 08 (the tenth) has no SNR and is not used.
    const TSatellit first = p->Satellites.At(0);
    EXPECT_EQ(first.PRN, 17);
    EXPECT_EQ(first.Elevation, 72);
    EXPECT_EQ(first.Azimuth, 207);
    EXPECT_EQ(first.SNR, 32);
    EXPECT_TRUE(first.InUse);
    const TSatellit tenth = p->Satellites.At(9);
    EXPECT_EQ(tenth.PRN, 8);
    EXPECT_EQ(tenth.SNR, -1);
    EXPECT_FALSE(tenth.InUse);

    int withSatellites = 0;
    for (int i = 0; i < Track().Count(); ++i) withSatellites += Track().Get(i)->Satellites.Count() > 0 ? 1 : 0;
    EXPECT_GT(withSatellites, Track().Count() / 2);
}

// A cold boot: broken sentences, NUL bytes, run-together lines. The GSV group of
// each fix lacks its last message; the next position sentence ends it (lines
// 24-28 and 33-34): each is reported and keeps the satellites it gathered.
TEST_F(RealLogsTest, ColdBootLogHasFaultyLinesButLoads) {
    TLoadResult r = LoadNmea("gp-320fw-2019-04-07-coldboot.log");
    ASSERT_TRUE(r.Ok) << r.Message;
    const std::string cut =
        "GSV-Gruppe unvollst\xE4ndig($GPGSV,3,1,12,20,76,058,40,11,73,252,,06,41,274,,14,41,185,)";
    EXPECT_EQ(progress.Log, (std::vector<std::string>{cut, cut}));
    ASSERT_EQ(Track().Count(), 2);
    const TGPSPos* a = Track().Get(0);
    const TGPSPos* b = Track().Get(1);
    EXPECT_NEAR(a->Lat, 48 + 8.9993 / 60, 1e-9);
    EXPECT_NEAR(a->Lon, 11 + 35.0798 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(a->Height, 460.0);
    EXPECT_EQ(a->Date, EncodeDate(2019, 4, 7));
    // The RMC sentences after the restart give the second fix its speed, but
    // their dates belong to other seconds.
    EXPECT_EQ(b->Date, EncodeDate(2019, 4, 7));
    EXPECT_DOUBLE_EQ(b->Time, EncodeTime(0, 3, 45, 0));
    EXPECT_EQ(b->SatsInView, 12);
    // The first group takes the first message of the next, broken group (line 28)
    // as its third: four blocks of it, the fourth of them run together.
    auto prns = [](const TGPSPos& p) {
        std::vector<int> v;
        for (int i = 0; i < p.Satellites.Count(); ++i) v.push_back(p.Satellites.At(i).PRN);
        return v;
    };
    EXPECT_EQ(prns(*a), (std::vector<int>{20, 11, 6, 14, 13, 31, 7, 4, 20, 11, 6, 14}));
    EXPECT_EQ(a->Satellites.At(11).Elevation, 43);
    EXPECT_EQ(a->Satellites.At(11).SNR, 9);
    EXPECT_EQ(prns(*b), (std::vector<int>{20, 11, 6, 14, 13, 31, 7, 4}));
    // Used as the GSA before each group says: 20, 13, 31 and 04.
    for (const TGPSPos* p : {a, b}) {
        int used = 0;
        for (int i = 0; i < p->Satellites.Count(); ++i) used += p->Satellites.At(i).InUse ? 1 : 0;
        EXPECT_EQ(used, p == a ? 5 : 4);
    }
    // A line with NUL bytes is kept whole.
    bool nulLine = false;
    for (int i = 0; i < lines.Count(); ++i) nulLine = nulLine || lines[i].find('\0') != std::string_view::npos;
    EXPECT_TRUE(nulLine);
}

// A Garmin log of two days with its RMC before the GGA of the same second.
TEST_F(RealLogsTest, GarminLogRmcCompletesThePreviousFix) {
    ASSERT_TRUE(LoadNmea("NmeaSampleData.txt").Ok);
    const TGPSPos* p = Track().Get(0);
    ASSERT_NE(p, nullptr);
    // $GPGGA,235234,3925.9702,N,11945.9354,W,1,10,0.8,1378.6,M,-22.1,M,,
    EXPECT_NEAR(p->Lat, 39 + 25.9702 / 60, 1e-9);
    EXPECT_NEAR(p->Lon, -(119 + 45.9354 / 60), 1e-9);
    EXPECT_DOUBLE_EQ(p->Height, 1378.6);
    EXPECT_DOUBLE_EQ(p->GeoidSep, -22.1);
    EXPECT_DOUBLE_EQ(p->Time, EncodeTime(23, 52, 34, 0));
    EXPECT_EQ(p->Date, EncodeDate(2005, 9, 25));
    // Speed from the RMC of the next second: 44.7 knots.
    EXPECT_NEAR(p->Speed, 44.7 * 1.852, 1e-9);
    EXPECT_EQ(p->SatsInUse, 10);
}

TEST_F(RealLogsTest, DifferentialFixInTheWest) {
    ASSERT_TRUE(LoadNmea("mt3339.log").Ok);
    const TGPSPos* p = Track().Get(0);
    // $GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000
    EXPECT_EQ(p->Quality, 2.0);
    EXPECT_NEAR(p->Lon, -(121 + 18.8515 / 60), 1e-9);
    EXPECT_DOUBLE_EQ(p->RawLon, -12118.8515);
    EXPECT_DOUBLE_EQ(p->GeoidSep, -19.6);
    EXPECT_EQ(p->Date, EncodeDate(2015, 4, 13));
}

TEST_F(RealLogsTest, InvalidFixesAreKept) {
    ASSERT_TRUE(LoadNmea("holux-gm-210.log").Ok);
    for (int i = 0; i < Track().Count(); ++i) {
        EXPECT_EQ(Track().Get(i)->Quality, 0.0);
        EXPECT_FALSE(Track().Get(i)->IsValid());
    }
    EXPECT_EQ(Track().Duration(TTrackSettings{}), 0.0);
}

}  // namespace
}  // namespace velomar
