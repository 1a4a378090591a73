#include "info_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bounded_run.h"
#include "check/check_fixture.h"
#include "external_tool.h"
#include "fifo_guard.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Shared by all tests here; googletest builds a new object for each one, so streams and format
// settings start fresh every time.
class VelomarInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // directory. Tests of one process use the same path one after the other, which works
        // because TearDown removes it.
        dir_ = fs::temp_directory_path() / ("velomar-info-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& content) {
        fs::path p = dir_ / name;
        // Binary mode keeps CR, LF and NUL bytes as given. The temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    // Takes the arguments without a program name. Both streams are emptied first, so each
    // comparison sees the output of the latest run alone.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunVelomarInfo(args, out_, err_);
    }
    // Splits a copy of the output, so it can be called repeatedly. A final line break adds no
    // empty line, while empty lines in between are kept.
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TScopedFormatSettings german_{TFormatSettings::German()};
    fs::path dir_;
    std::ostringstream out_, err_;
};

const char* const kTwoFixes =
    "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
    "$GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39\r\n"
    "$GPGSV,1,1,02,04,40,083,46,05,22,300,*7A\r\n"
    "$GPRMC,120000,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
    "$GPGGA,120001,4807.138,S,01131.000,W,1,08,0.9,1.2.3,M,46.9,M,,*47\r\n";

TEST_F(VelomarInfo, PrintsStatusTextsFaultsAndPositions) {
    std::string log = Write("fahrt.nmea", kTwoFixes);
    // A faulty line does not make the load fail, so the exit code stays 0.
    EXPECT_EQ(Run({"--strict", "--positions", log}), 0) << err_.str();
    std::vector<std::string> lines = OutLines();
    // Two status lines, the number of faults, one fault, the table header and two positions.
    ASSERT_EQ(lines.size(), 7u) << out_.str();
    EXPECT_EQ(lines[0], "Logfile: 5 Zeilen  Positionen: 2");
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(lines[1].rfind("Strecke: ", 0), 0u);
    EXPECT_NE(lines[1].find(" km / Zeit: 00:00:01"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Fehlerhafte Zeilen: 1");
    // Decoded to UTF-8 for the terminal.
    EXPECT_EQ(lines[3], "'1,2,3' ist kein gültiger Gleitkommawert(1.2.3)");
    EXPECT_EQ(lines[4],
              "Index\tDate\tTime\tLat\tLon\tHeight\tGeoidSep\tQuality\tSatsInUse\tSatsInView\tHDOP\tSpeed\tDistPrev\t"
              "DistTotal\tSatellites");
    // Compares the columns up to the speed. The search stops at the two distances, which are both
    // 0 at the first position.
    EXPECT_EQ(lines[5].substr(0, lines[5].find("\t0\t0\t")),
              "0\t34416\t0.5\t48.11729999999999\t11.516666666666667\t545.4\t46.9\t1\t8\t2\t0.9\t41.4848");
    // Each satellite reads number, elevation, azimuth, SNR and used. The empty SNR of satellite 5
    // becomes -1, and both end in 1 because the GSA names them.
    EXPECT_NE(lines[5].find("\t4:40:83:46:1 5:22:300:-1:1"), std::string::npos) << lines[5];
    // The position with the faulty height is kept, with height 0. Its time is one second after
    // noon as a fraction of a day: 0.5 + 1/86400.
    EXPECT_NE(lines[6].find("1\t34416\t0.500011574074074\t-48.118966666666665\t-11.516666666666667\t0\t46.9\t"), std::string::npos) << lines[6];
}

// A UBX log's positions carry the receiver's own columns at the end, an
// absent value as an empty field; the receiver's word for its position,
// height and time (navisys-gr8013.log's first NAV-PVT: 46.4045956 N,
// 117.0207302 W, 265.694 m above sea level, 15:57:37 UTC, hAcc 7.915 m,
// vAcc 11.179 m; its first MON-HW: jamInd 17, agcCnt 2340 of 8191).
TEST_F(VelomarInfo, UbxRealLogPositionsEndWithTheReceiversOwnColumns) {
    const std::string log = std::string(VELOMAR_TEST_DATA_DIR) + "/ubx/navisys-gr8013.log";
    ASSERT_DATA_FILE(log);
    EXPECT_EQ(Run({"--positions", log}), 0) << err_.str();
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 38u) << out_.str();
    EXPECT_EQ(lines[0], "Logfile: 403 Zeilen  Positionen: 35");
    EXPECT_EQ(lines[2],
              "Index\tDate\tTime\tLat\tLon\tHeight\tGeoidSep\tQuality\tSatsInUse\tSatsInView\tHDOP\tSpeed\tDistPrev\t"
              "DistTotal\tSatellites\tHorizontalAccuracy\tVerticalAccuracy\tJammingIndicator\tAGC\tAntenna\tSpoofing");
    EXPECT_EQ(lines[3].rfind("0\t45379\t0.6650115740740741\t46.4045956\t-117.02073019999999\t265.694\t", 0), 0u)
        << lines[3];
    const std::string tail = lines[3].substr(lines[3].rfind("\t7.915"));
    EXPECT_EQ(tail.substr(0, tail.rfind("\t17\t")), "\t7.915\t11.179") << tail;
    EXPECT_NE(tail.find("\t17\t28.5679"), std::string::npos) << tail;
    EXPECT_EQ(tail.substr(tail.size() - 4), "\tok\t") << "no NAV-STATUS: no spoofing state";
}

// Without --strict a log is read as today's receivers write it: satellites
// carry their system's letter, and talkers other than GP count.
TEST_F(VelomarInfo, TodaysReceiversByDefault) {
    std::string log = Write("fahrt.nmea", kTwoFixes);
    EXPECT_EQ(Run({"--positions", log}), 0) << err_.str();
    std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 7u) << out_.str();
    EXPECT_NE(lines[5].find("\tG:4:40:83:46:1 G:5:22:300:-1:1"), std::string::npos) << lines[5];

    // The GSA lines end in a system ID, 1 and 2, and the GSV lines in a signal ID; the satellites
    // in view are spread over two talkers.
    std::string gnss = Write("gnss.nmea",
                             "$GNGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n"
                             "$GNGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1,1\n"
                             "$GNGSA,A,3,66,,,,,,,,,,,,2.5,1.3,2.1,2\n"
                             "$GPGSV,1,1,01,04,40,083,46,1\n"
                             "$GLGSV,1,1,02,66,22,300,35,67,10,100,,1\n");
    EXPECT_EQ(Run({"--positions", gnss}), 0) << err_.str();
    lines = OutLines();
    // Without faults there is no line for their number, so the table header comes third.
    ASSERT_EQ(lines.size(), 4u) << out_.str();
    EXPECT_EQ(lines[0], "Logfile: 5 Zeilen  Positionen: 1");
    EXPECT_NE(lines[3].find("\t3\t0.9\t"), std::string::npos) << lines[3];  // three in view
    // Satellite 67 is in view but in no GSA and without SNR, hence -1 and 0 at its end.
    EXPECT_NE(lines[3].find("\tG:4:40:83:46:1 R:66:22:300:35:1 R:67:10:100:-1:0"), std::string::npos) << lines[3];

    // With --strict the GN position does not make the log recognizable, even though a GPGSV line
    // stands in it.
    EXPECT_EQ(Run({"--strict", gnss}), 1);
    EXPECT_EQ(err_.str(), "Logfile laden: Dateiformat konnte nicht ermittelt werden.\n");
}

// --signals: standard output holds the satellite table alone, the status texts
// and the faulty-line report go to standard error. One position without a
// date (no RMC): the times are times of day.
TEST_F(VelomarInfo, SignalsTableAloneOnStandardOutput) {
    std::string gnss = Write("gnss.nmea",
                             "$GNGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\n"
                             "$GNGSA,A,3,04,,,,,,,,,,,,2.5,1.3,2.1,1\n"
                             "$GNGSA,A,3,66,,,,,,,,,,,,2.5,1.3,2.1,2\n"
                             "$GPGSV,1,1,01,04,40,083,46,1\n"
                             "$GLGSV,1,1,02,66,22,300,35,67,10,100,,1\n"
                             "$GNGSA,A,3,x1,,,,,,,,,,,,2.5,1.3,2.1,2\n");
    EXPECT_EQ(Run({"--signals", gnss}), 0) << err_.str();
    // The shares refer to the positions, here a single one, so they are 1 or 0. Satellite 67 is
    // seen but not used, and its SNR columns stay empty since it has no value to average.
    const std::vector<std::string> expected = {
        "System\tNumber\tFirstSeen\tLastSeen\tSeenShare\tUsedShare\tMeanSNR\tMaxSNR\tMeanElevation",
        "G\t4\t12:00:00Z\t12:00:00Z\t1.0000\t1.0000\t46.0\t46\t40.0",
        "R\t66\t12:00:00Z\t12:00:00Z\t1.0000\t1.0000\t35.0\t35\t22.0",
        "R\t67\t12:00:00Z\t12:00:00Z\t1.0000\t0.0000\t\t\t10.0",
    };
    // Comparing the whole output proves that no status text slipped in before or after the table.
    EXPECT_EQ(OutLines(), expected);
    EXPECT_EQ(err_.str().rfind("Logfile: 6 Zeilen  Positionen: 1\nStrecke: ", 0), 0u) << err_.str();
    EXPECT_NE(err_.str().find("Fehlerhafte Zeilen: 1\n"), std::string::npos) << err_.str();

    // Two tables do not go together.
    EXPECT_EQ(Run({"--signals", "--positions", gnss}), 2);
    // The arguments are refused before any table is started.
    EXPECT_EQ(out_.str(), "");
}

TEST_F(VelomarInfo, AFailedLoadExitsWithOneAndExplainsOnStandardError) {
    std::string log = Write("kurz.txt", "eins\nzwei\n");
    EXPECT_EQ(Run({log}), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), "Logfile laden: Ungültiges Logfile. Bitte eine Datei im Textformat wählen.\n");

    // The second row has a date that does not exist, 31 February, so loading breaks off after one
    // good position.
    std::string pocket = Write("pocket.txt",
                               "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS\n"
                               "12:00:00;01.02.2005;N048 07.5;E011 30.0;10;500;0;5;8;1.5;A;\n"
                               "12:00:01;31.02.2005;N048 07.6;E011 30.0;10;500;0;5;8;1.5;A;\n");
    EXPECT_EQ(Run({"--positions", pocket}), 1);
    // The carriage return of the message becomes a line break; the position read before stays.
    EXPECT_EQ(err_.str(), "Fehler beim lesen PocketGPS-Datei:\nUngültiges Argument zum Codieren des Datums\n");
    // The table is still printed, the header and the first row, but no status lines. The size is
    // asserted because the next line reads element 1.
    ASSERT_EQ(OutLines().size(), 2u);
    EXPECT_EQ(OutLines()[1].substr(0, 2), "0\t");
}

// A failure that quotes a NUL byte shows it as "␀" and goes on after it.
TEST_F(VelomarInfo, AFailureMessageShowsANulByte) {
    std::string log = Write("nul.nmea", std::string(kTwoFixes) + "$GPGSA,A,3,\0" "4,05,,,,,,,,,,,2.5,1.3,2.1\r\n"s +
                                            "$GPGGA,120002,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n");
    EXPECT_EQ(Run({"--strict", log}), 1);
    EXPECT_EQ(err_.str(), "Fehler beim lesen NMEA-Datei:\n'␀4' ist kein gültiger Integerwert\n");
}

TEST_F(VelomarInfo, AnUnreadableFileExitsWithTwo) {
    EXPECT_EQ(Run({(dir_ / "fehlt.nmea").string()}), 2);
    EXPECT_NE(err_.str().find("Datei nicht gefunden."), std::string::npos) << err_.str();
    // A directory counts as unreadable too, with its own message.
    EXPECT_EQ(Run({dir_.string()}), 2);
    EXPECT_EQ(err_.str(), "velomar-info: " + dir_.string() + ": " + dir_.string() + " ist ein Ordner.\n");
}

// The program itself on what is no regular file: refused at once by a message
// that names it, nothing read (a FIFO would wait for a writer for good,
// /dev/zero and /dev/urandom would fill the memory). Within limits of time and
// memory, so that a program that reads them after all fails here fast.
TEST_F(VelomarInfo, TheProgramRefusesFifosAndDevicesUnread) {
    test::TFifoGuard fifo((dir_ / "fifo.nmea").string());
    ASSERT_TRUE(fifo.Made());
    fs::create_symlink("/dev/zero", dir_ / "zero.nmea");
    test::TRunLimits limits;
    limits.AddressSpace = std::size_t{1} << 30;
    for (const std::string& name : {fifo.Path(), "/dev/zero"s, "/dev/urandom"s, (dir_ / "zero.nmea").string()}) {
        for (const char* mode : {"", "--check"}) {
            SCOPED_TRACE(name + " " + mode);
            std::vector<std::string> args;
            if (*mode != '\0') args.emplace_back(mode);
            args.push_back(name);
            const test::TProgramRun run = test::RunBounded(VELOMAR_INFO_PROGRAM, args, limits);
            ASSERT_TRUE(run.Ended) << "still running after " << limits.Timeout.count() << " ms";
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Err, "velomar-info: " + name + ": " + name + " ist keine Datei (Gerät, FIFO, …)\n");
            EXPECT_EQ(run.Out, "");
            EXPECT_LT(run.MaxRssKiB, 100 << 10);
        }
    }
    EXPECT_FALSE(fifo.ReaderWaited());
}

// Each entry quotes at most 200 characters of its line; a NUL byte shows as "␀".
TEST_F(VelomarInfo, PrintsLongAndNulFaultsReadably) {
    const std::string tail = ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n";
    const std::string longTime(5000, '7');
    // The literals are split after \0 so that a digit behind it cannot join the escape: \04 would
    // be a single byte. The suffix s keeps the full length; as a plain C string the text would end
    // at the first NUL.
    std::string log = Write("lang.nmea", std::string(kTwoFixes) + "$GPGGA," + longTime + ",4807.038" + tail +
                                             "$GPGGA,120002,4807.038,N,01131.000,E,1,0\0" "8,0.9,1,M,1,M,,\r\n"
                                             "$GPGSA,A,3,0\0" "4,05,,,,,,,,,,,2.5,1.3,2.1\r\n"s);
    EXPECT_EQ(Run({log}), 0) << err_.str();
    const std::vector<std::string> lines = OutLines();
    ASSERT_EQ(lines.size(), 7u) << out_.str();
    // The height in kTwoFixes, the long time and the two numbers with a NUL inside.
    EXPECT_EQ(lines[2], "Fehlerhafte Zeilen: 4");
    // By hand: "$GPGGA," and 193 sevens make the first 200 characters.
    EXPECT_EQ(lines[4], "Ungültiges Argument zum Codieren der Uhrzeit($GPGGA," + std::string(193, '7') + "…)");
    EXPECT_EQ(lines[5],
              "'0␀8' ist kein gültiger Integerwert($GPGGA,120002,4807.038,N,01131.000,E,1,0␀8,0.9,1,M,1,M,,)");
    EXPECT_EQ(lines[6], "'0␀4' ist kein gültiger Integerwert($GPGSA,A,3,0␀4,05,,,,,,,,,,,2.5,1.3,2.1)");
}

TEST_F(VelomarInfo, WrongArgumentsShowTheUsage) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_NE(err_.str().find("velomar-info [--strict] [--positions | --signals] [--gpx DATEI] [--csv DATEI] "
                              "[--kml DATEI] LOGDATEI"),
              std::string::npos);
    // An unknown option and a second log file are refused like missing arguments.
    EXPECT_EQ(Run({"--unbekannt", "x"}), 2);
    EXPECT_EQ(Run({"a", "b"}), 2);
    // An export without its file name.
    EXPECT_EQ(Run({"a.nmea", "--gpx"}), 2);
    // An empty file name is treated as if none was given.
    EXPECT_EQ(Run({"--csv", "", "a.nmea"}), 2);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(VelomarInfo, ExportsTheTrackAsGpxCsvAndKml) {
    std::string log = Write("fahrt.nmea", kTwoFixes);
    const fs::path gpx = dir_ / "a.gpx", csv = dir_ / "b.CSV", kml = dir_ / "c.kml";
    // All three exports in one run, with options before and after the log, and one file ending in
    // capitals.
    EXPECT_EQ(Run({"--gpx", gpx.string(), log, "--csv", csv.string(), "--kml", kml.string()}), 0) << err_.str();
    // The status texts as without exports.
    EXPECT_EQ(OutLines()[0], "Logfile: 5 Zeilen  Positionen: 2");
    const std::string g = ReadFile(gpx);
    // The track is named after the log file without its extension.
    EXPECT_NE(g.find("<name>fahrt</name>"), std::string::npos);
    EXPECT_NE(g.find("<trkpt lat=\"48.11729999999999\" lon=\"11.516666666666667\"><ele>545.4</ele>"
                     "<time>1994-03-23T12:00:00Z</time><fix>3d</fix><sat>8</sat><hdop>0.9</hdop>"),
              std::string::npos)
        << g;
    // The unreadable height is exported as 0, just as in the table.
    EXPECT_NE(g.find("<trkpt lat=\"-48.118966666666665\" lon=\"-11.516666666666667\"><ele>0</ele>"
                     "<time>1994-03-23T12:00:01Z</time>"),
              std::string::npos)
        << g;
    // The CSV is the position table with commas.
    Run({"--positions", log});
    std::string table;
    // The table starts at index 4, behind two status lines, the number of faults and the one fault
    // of this log. Another faulty line in kTwoFixes would shift it.
    for (std::size_t i = 4; i < OutLines().size(); ++i) table += OutLines()[i] + "\n";
    for (char& c : table) {
        if (c == '\t') c = ',';
    }
    EXPECT_EQ(ReadFile(csv), table);
    // KML puts the longitude first, unlike the table and the GPX attributes.
    EXPECT_NE(ReadFile(kml).find("11.516666666666667,48.11729999999999,545.4\n"), std::string::npos);
}

// An NMEA position whose GGA gives no geoid separation: velomar-info has no
// settings of a user, so its exports carry every height as logged, in both
// readings (the geoid correction is the viewer user's choice).
TEST_F(VelomarInfo, ExportedHeightsStandAsLoggedWithoutASeparation) {
    const std::string log = Write("ohne.nmea", std::string(kTwoFixes) +
                                                   "$GPGGA,120002,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,*5E\r\n");
    const fs::path gpx = dir_ / "a.gpx", csv = dir_ / "a.csv", kml = dir_ / "a.kml";
    const auto lastElevation = [](const std::string& text, const std::string& open, const std::string& close) {
        const std::size_t end = text.rfind(close);
        const std::size_t begin = text.rfind(open, end) + open.size();
        return std::stod(text.substr(begin, end - begin));
    };
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "--strict" : "today");
        std::vector<std::string> args{"--gpx", gpx.string(), "--csv", csv.string(), "--kml", kml.string(), log};
        if (strict) args.insert(args.begin(), "--strict");
        EXPECT_EQ(Run(args), 0) << err_.str();
        EXPECT_EQ(err_.str(), "");
        const double expected = 545.4;
        const std::string g = ReadFile(gpx);
        EXPECT_NEAR(lastElevation(g, "<ele>", "</ele>"), expected, 1e-9) << g;
        // The first position has its own separation: as logged.
        EXPECT_NE(g.find("<ele>545.4</ele><time>1994-03-23T12:00:00Z"), std::string::npos) << g;
        const std::string k = ReadFile(kml);
        EXPECT_NEAR(lastElevation(k, ",", "\n      </coordinates>"), expected, 1e-9) << k;
        // The CSV's height and separation columns: as logged.
        EXPECT_NE(ReadFile(csv).find("\n2,34416,0.5000231481481482,48.11729999999999,11.516666666666667,545.4,0,"),
                  std::string::npos)
            << ReadFile(csv);
    }
}

TEST_F(VelomarInfo, AnExportThatCannotBeWrittenExitsWithThree) {
    std::string log = Write("fahrt.nmea", kTwoFixes);
    const fs::path target = dir_ / "fehlt" / "a.gpx";
    EXPECT_EQ(Run({log, "--gpx", target.string()}), 3);
    EXPECT_EQ(err_.str(), "velomar-info: " + target.string() + ": Datei \"" + target.string() +
                              "\" kann nicht erstellt werden.\nDer Ordner \"" + (dir_ / "fehlt").string() +
                              "\" existiert nicht.\n");
    // A folder in the file's place.
    EXPECT_EQ(Run({log, "--kml", dir_.string()}), 3);
    EXPECT_EQ(err_.str(), "velomar-info: " + dir_.string() + ": Datei \"" + dir_.string() +
                              "\" kann nicht erstellt werden.\nUnter diesem Namen steht ein Ordner.\n");
    // Never over the log itself.
    const std::string before = ReadFile(log);
    EXPECT_EQ(Run({log, "--csv", log}), 3);
    EXPECT_NE(err_.str().find("Der Export würde das geladene Logfile überschreiben."), std::string::npos)
        << err_.str();
    EXPECT_EQ(ReadFile(log), before);
    // A failed load writes no export.
    std::string bad = Write("kurz.txt", "eins\nzwei\n");
    EXPECT_EQ(Run({bad, "--gpx", (dir_ / "b.gpx").string()}), 1);
    EXPECT_FALSE(fs::exists(dir_ / "b.gpx"));
}

// "-" means standard output: the export goes there, and the status texts to
// standard error, as with --signals. A name of standard output's own file
// (/dev/stdout) is the same; another device is written into as it is.
TEST_F(VelomarInfo, AnExportToStandardOutputOrADevice) {
    const std::string log = Write("fahrt.nmea", kTwoFixes);
    for (const std::string target : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run({"--gpx", target, log}), 0) << err_.str();
        EXPECT_EQ(out_.str().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx ", 0), 0u) << out_.str();
        EXPECT_NE(out_.str().find("<name>fahrt</name>"), std::string::npos);
        EXPECT_EQ(out_.str().substr(out_.str().size() - 7), "</gpx>\n");
        EXPECT_EQ(err_.str().rfind("Logfile: 5 Zeilen  Positionen: 2\nStrecke: ", 0), 0u) << err_.str();
    }
    EXPECT_FALSE(fs::exists(dir_ / "-"));
    EXPECT_FALSE(fs::exists("-"));
    // With another export beside it, to a file.
    EXPECT_EQ(Run({"--csv", "-", "--kml", (dir_ / "b.kml").string(), log}), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("Index,Date,Time,", 0), 0u);
    EXPECT_TRUE(fs::exists(dir_ / "b.kml"));
    EXPECT_EQ(Run({"--kml", "/dev/null", log}), 0) << err_.str();
    EXPECT_EQ(OutLines()[0], "Logfile: 5 Zeilen  Positionen: 2");
    EXPECT_TRUE(err_.str().empty()) << err_.str();

    // Standard output takes one of them only.
    const std::string once = "velomar-info: In die Standardausgabe kann nur ein Export geschrieben werden, und nur "
                             "ohne --positions, --signals und --check.\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--gpx", "-", "--kml", "-", log}, {"--gpx", "-", "--csv", "/dev/stdout", log},
          {"--positions", "--csv", "-", log}, {"--signals", "--gpx", "-", log}, {"--check", "--kml", "-", log}}) {
        EXPECT_EQ(Run(args), 2);
        EXPECT_TRUE(out_.str().empty());
        EXPECT_EQ(err_.str(), once);
    }
}

// Three clean seconds: GGA, GSA, GSV and RMC each, checksums right.
std::string CleanSeconds(int count = 3) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string time = "12000" + std::to_string(i) + ".00";
        lines.push_back(test::Gga(time));
        lines.push_back(test::Sentence("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"));
        lines.push_back(test::Sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41"));
        lines.push_back(test::Rmc(time, "070419"));
    }
    return test::Log(lines);
}

TEST_F(VelomarInfo, CheckExitsByWhatItFound) {
    const std::string clean = Write("sauber.nmea", CleanSeconds());
    EXPECT_EQ(Run({"--check", clean}), 0) << err_.str();
    std::vector<std::string> lines = OutLines();
    ASSERT_GE(lines.size(), 3u) << out_.str();
    EXPECT_EQ(lines[0], "Logprüfung: " + clean);
    // Three seconds of four sentences each.
    EXPECT_EQ(lines[1], "Zeilen: 12");
    EXPECT_EQ(lines.back(), "Befunde: 0 Fehler, 0 Warnungen, 0 Hinweise");

    // A damaged line: findings, exit 3. "GPVTG,damaged" XORs to 0x11 (python3).
    const std::string damaged = Write("kaputt.nmea", CleanSeconds() + "$GPVTG,damaged*00\r\n");
    EXPECT_EQ(Run({"--check", damaged}), 3);
    lines = OutLines();
    // One line can give several findings: the sum is wrong, and 2 fields are too few for a VTG.
    // The sum comes first.
    EXPECT_EQ(lines[lines.size() - 2], "Zeile 13, Position 2, Prüfsumme falsch: gelesen 00, berechnet 11 (GPVTG)");
    EXPECT_EQ(lines.back(), "Zeile 13, Position 2, Satz abgeschnitten: VTG mit 2 statt 9 bis 10 Feldern");

    // A note alone (midnight) is no finding.
    const std::string night = Write("nacht.nmea", test::Log({test::Gga("235958.00"), test::Gga("235959.00"),
                                                              test::Gga("000000.00"), test::Gga("000001.00")}));
    // The note is printed, but it does not raise the exit code as errors and warnings do.
    EXPECT_EQ(Run({"--check", night}), 0);
    EXPECT_EQ(OutLines().back(), "Zeile 3, Position 2, Mitternacht: Tageswechsel von 23:59:59 auf 00:00:00");

    // A failed load still gets its report, then exits with 1.
    const std::string bad = Write("kurz.txt", "eins\nzwei\n");
    EXPECT_EQ(Run({"--check", bad}), 1);
    EXPECT_NE(out_.str().find("Zeile 2, Kein NMEA-Satz: Text ohne NMEA-Satz (4 Zeichen)"), std::string::npos)
        << out_.str();
    EXPECT_EQ(err_.str(), "Logfile laden: Ungültiges Logfile. Bitte eine Datei im Textformat wählen.\n");

    // A file that cannot be read: no report.
    EXPECT_EQ(Run({"--check", (dir_ / "fehlt.nmea").string()}), 2);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(VelomarInfo, CheckAsJson) {
    ASSERT_TOOL("python3", "python3");
    const std::string damaged = Write("kaputt.nmea", CleanSeconds() + "$GPVTG,damaged*00\r\n");
    EXPECT_EQ(Run({"--check", "--json", damaged}), 3);
    const std::string json = Write("bericht.json", out_.str());
    // A real JSON parser reads the report, so a slip in quoting or commas fails here. Script and
    // path go through ShellQuote because both pass a shell.
    const test::TToolRun run = test::RunTool(
        "python3 -c " +
        test::ShellQuote("import json,sys; d=json.load(open(sys.argv[1])); f=d['findings'][0]; "
                         "print(d['positions']['count'], f['line'], f['position'], f['kind'], f['raw'])") +
        " " + test::ShellQuote(json));
    // Asserted first, with the output shown, so that a parser error is seen as such.
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output, "3 13 2 checksum_wrong $GPVTG,damaged*00\n");
    // --json belongs to --check.
    EXPECT_EQ(Run({"--json", damaged}), 2);
}

TEST_F(VelomarInfo, MaxSpeedSetsTheJumpLimit) {
    // 0.03' (55.6 m) north a second: 200 km/h, the log gives no speed.
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i) {
        char lat[16];
        // Four digits with leading zeros: i = 1 gives 300 and so "4807.0300". Without the zeros it
        // would be "4807.300", ten times the distance.
        std::snprintf(lat, sizeof lat, "4807.%04d", i * 300);
        lines.push_back(test::Gga("12000" + std::to_string(i) + ".00", lat));
    }
    const std::string car = Write("auto.nmea", test::Log(lines));
    EXPECT_EQ(Run({"--check", car}), 0);
    // The same log passes with the default limit and fails at 150, below its 200 km/h.
    EXPECT_EQ(Run({"--check", "--max-speed", "150", car}), 3);
    EXPECT_NE(out_.str().find("Position 1, Sprung: 56 m in 1 s, also 200 km/h"), std::string::npos) << out_.str();
    EXPECT_EQ(Run({"--check", "--max-speed", "250.5", car}), 0);
    // The limit must be a number above zero; anything else counts as a wrong argument, not as a
    // finding.
    for (const char* wrong : {"0", "-5", "schnell", ""}) EXPECT_EQ(Run({"--check", "--max-speed", wrong, car}), 2) << wrong;
    EXPECT_EQ(Run({"--check", car, "--max-speed"}), 2);
}

}  // namespace
}  // namespace velomar
