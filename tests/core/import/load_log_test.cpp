// Loading a log file into track 0: reading, detection, import, status texts and failures.

#include "import/load_log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "import/recording_progress.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

// These loads read as the GPS-only receivers of old wrote their logs.
constexpr TImportOptions kStrict = TImportOptions::Strict();

namespace fs = std::filesystem;

const std::string kNotEnoughLines = "Logfile laden: Ung\xFCltiges Logfile. Bitte eine Datei im Textformat w\xE4hlen.";
const std::string kUnknownFormat = "Logfile laden: Dateiformat konnte nicht ermittelt werden.";
const std::string kNoData = "Es wurden keine verwertbaren Daten gefunden.";

// A GPSU track point: "T ", hemisphere in column 3, latitude 4-12, hemisphere 14, longitude 15-24,
// altitude 26-33, date 35-44, time 46-53, speed in m/s 75-80.
std::string GpsuPoint(const std::string& lat, const std::string& lon, const std::string& date,
                      const std::string& time) {
    std::string line(80, ' ');
    auto put = [&](std::size_t col, const std::string& value) { line.replace(col - 1, value.size(), value); };
    put(1, "T ");
    put(3, "N");
    put(4, lat);
    put(14, "E");
    put(15, lon);
    put(26, "   519.0");
    put(35, date);
    put(46, time);
    put(75, "   1.5");
    return line;
}

const std::string kGpsuHeader = "H  SOFTWARE NAME & VERSION\r\nI  GPSU 4.20 01 FREEWARE VERSION\r\n";

// Three points: 1167.55 km and 25 h 10 min from the first to the last.
std::string LongGpsuLog() {
    return kGpsuHeader + GpsuPoint("10.000000", "008.000000", "01.06.2005", "10:00:00") + "\r\n" +
           GpsuPoint("20.000000", "008.000000", "02.06.2005", "09:00:00") + "\r\n" +
           GpsuPoint("20.500000", "008.000000", "02.06.2005", "11:10:00") + "\r\n";
}

// A short walk: three points within one minute.
std::string ShortGpsuLog() {
    return kGpsuHeader + GpsuPoint("48.137154", "011.576124", "01.06.2005", "10:00:00") + "\r\n" +
           GpsuPoint("48.137254", "011.576124", "01.06.2005", "10:00:10") + "\r\n" +
           GpsuPoint("48.137354", "011.576124", "01.06.2005", "10:00:20") + "\r\n";
}

const std::string kNmeaWithFault =
    "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,x.9,545.4,M,46.9,M,,*47\r\n"
    "$GPRMC,120000.00,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W*6A\r\n"
    "$GPGGA,120001.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

class LoadLogTest : public ::testing::Test {
protected:
    LoadLogTest() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("velomar-load-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~LoadLogTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Write(const std::string& bytes, const std::string& name = "log.txt") {
        fs::path file = dir_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    TLoadResult Load(const std::string& bytes) { return LoadLogFile(Write(bytes), lines, tracks, progress, kStrict); }
    int Positions() { return tracks.Get(0)->Count(); }

    TScopedFormatSettings german{TFormatSettings::German()};
    fs::path dir_;
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
};

TEST_F(LoadLogTest, GpsuLogGivesStatusTexts) {
    TLoadResult r = Load(LongGpsuLog());
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusLines, "Logfile: 5 Zeilen  Positionen: 3");
    // 10.5 degrees north along one meridian: 10.5 * 111.12 km; a duration shows all its hours: 25 h 10 min.
    EXPECT_EQ(r.StatusDistance, "Strecke: 1.166,76 km / Zeit: 25:10:00");
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(tracks.Count(), 1);
    EXPECT_EQ(Positions(), 3);
    EXPECT_EQ(lines.Count(), 5);
    EXPECT_EQ(progress.Statuses, (std::vector<std::string>{"Lese Logfile...|0|0|0", "Werte Logfile aus (GPSU)...|0|5|0"}));
    EXPECT_EQ(progress.ErrorCount(), 0);
}

// The distance shown is the last position's running distance: it must be the
// sum of the steps between the positions as they stand after the import, to
// the bit, for every importer and both readings (a second written twice by two
// talkers corrects a position after its distance was taken).
TEST_F(LoadLogTest, RunningDistanceIsTheSumOfTheSteps) {
    std::vector<std::string> files;
    for (const char* name : {"NmeaSampleData.txt", "TrimbleR2SampleData.txt", "bu353s4.log", "garmin48.log",
                             "gp-320fw-2019-04-07-coldboot.log", "holux-gm-210.log", "mt3339.log", "neo-m8n.log",
                             "nmea+ms.txt", "st-teseo-liv3f.log", "triton400.log", "ublox-lea-5h.log"}) {
        files.push_back(test::DataFile(std::string("nmea/") + name));
    }
    for (const char* name : {"gpsu430-iso-dates-zone-plus9.txt", "gpsu430-kmh-zone-minus5.txt"}) {
        files.push_back(test::DataFile(std::string("gpsu/") + name));
    }
    files.push_back(Write("$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*67\r\n"
                          "$GPGGA,120001.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*67\r\n"
                          "$GNGGA,120001.00,4807.0990,N,01131.0700,E,1,08,0.9,545.4,M,46.9,M,,*74\r\n"
                          "$GPGGA,120002.00,4807.0400,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*6A\r\n",
                          "talkers.log"));
    for (const std::string& file : files) {
        ASSERT_DATA_FILE(file);
        for (const bool modern : {true, false}) {
            const TLoadResult r =
                LoadLogFile(file, lines, tracks, progress, modern ? TImportOptions{} : TImportOptions::Strict());
            // The GPS-only reading finds no format in logs without an early $GPGGA.
            if (!modern && !r.Ok) continue;
            ASSERT_TRUE(r.Ok) << file << ": " << r.Message;
            const TGPSPosList& track = *tracks.Get(0);
            double sum = 0;
            for (int i = 1; i < track.Count(); ++i) sum += track.Get(i)->DistanceTo(*track.Get(i - 1));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(track.Get(track.Count() - 1)->DistTotal),
                      std::bit_cast<std::uint64_t>(sum))
                << file;
        }
    }
}

TEST_F(LoadLogTest, EnglishFormatsGroupTheDistanceTheirWay) {
    TScopedFormatSettings english(TFormatSettings::English());
    TLoadResult r = Load(LongGpsuLog());
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusDistance, "Strecke: 1,166.76 km / Zeit: 25:10:00");
}

// The same log with any line ends, blank lines and a Ctrl-Z with more points behind it.
TEST_F(LoadLogTest, LineCountFollowsTheLineRule) {
    const std::string a = GpsuPoint("48.137154", "011.576124", "01.06.2005", "10:00:00");
    const std::string b = GpsuPoint("48.137254", "011.576124", "01.06.2005", "10:00:10");
    struct Case {
        const char* name;
        std::string bytes;
        const char* status;
    };
    const Case cases[] = {
        {"crlf", kGpsuHeader + a + "\r\n" + b + "\r\n", "Logfile: 4 Zeilen  Positionen: 2"},
        {"lf", "H\nI  GPSU\n" + a + "\n" + b, "Logfile: 4 Zeilen  Positionen: 2"},
        {"cr and blanks", "H\r\r\rI  GPSU\r\r" + a + "\r\r\r" + b + "\r", "Logfile: 4 Zeilen  Positionen: 2"},
        {"lfcr", "H\n\rI  GPSU\n\r" + a + "\n\r" + b + "\n\r", "Logfile: 4 Zeilen  Positionen: 2"},
        {"esc splits", "H\x1bI  GPSU\x1b" + a + "\x1b" + b, "Logfile: 4 Zeilen  Positionen: 2"},
        {"ctrl-z", kGpsuHeader + a + "\r\n\x1a" + b + "\r\n" + b + "\r\n" + b + "\r\n",
         "Logfile: 3 Zeilen  Positionen: 1"},
        {"ctrl-z inside a point", kGpsuHeader + a + "\r\n" + b.substr(0, 33) + "\x1a" + b.substr(33) + "\r\n" + a,
         "Logfile: 4 Zeilen  Positionen: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLoadResult r = Load(c.bytes);
        ASSERT_TRUE(r.Ok) << r.Message;
        EXPECT_EQ(r.StatusLines, c.status);
    }
}

TEST_F(LoadLogTest, TooFewLines) {
    const std::string cases[] = {
        "",
        "\r\n\r\n\r\n",
        "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
        "a\r\n\r\n\r\n\n\nb\r\n\r\n",
        "a\r\nb\r\n\x1a" "c\r\nd\r\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        TLoadResult r = Load(bytes);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, kNotEnoughLines);
        EXPECT_EQ(r.FailedLine, 0);
        EXPECT_EQ(r.StatusLines, "");
        EXPECT_EQ(r.StatusDistance, "");
        EXPECT_EQ(FailureBoxText(r), kNotEnoughLines);  // no line to name
    }
    // Three lines are enough to go on to the detection.
    EXPECT_EQ(Load("a\r\n\r\nb\r\nc").Message, kUnknownFormat);
}

TEST_F(LoadLogTest, UnknownFormat) {
    const std::string cases[] = {
        "Lorem ipsum\r\ndolor sit\r\namet\r\n",
        "$GNGGA,104550.00,4807.03830,N,01131.00000,E,1,08,1.01,499.6,M,48.0,M,,*7B\r\n"
        "$GNRMC,104550.00,A,4807.03830,N,01131.00000,E,0.012,,230394,,,A*6C\r\n"
        "$GNGGA,104551.00,4807.03830,N,01131.00000,E,1,08,1.01,499.6,M,48.0,M,,*7A\r\n",
        "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS \r\nx\r\ny\r\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        TLoadResult r = Load(bytes);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, kUnknownFormat);
        EXPECT_EQ(FailureBoxText(r), kUnknownFormat);
        EXPECT_EQ(Positions(), 0);
        EXPECT_EQ(progress.Statuses.back(), "Lese Logfile...|0|0|0");  // no importer ran
    }
}

TEST_F(LoadLogTest, NoUsablePositions) {
    const std::string cases[] = {
        // GGA sentences without coordinates
        "$GPGGA,120000.00,,,,,0,00,99.9,,,,,,*48\r\n$GPRMC,120000.00,V,,,,,,,230394,,*23\r\n"
        "$GPGGA,120001.00,,,,,0,00,99.9,,,,,,*49\r\n",
        // GPSU points on the equator and on the zero meridian
        kGpsuHeader + GpsuPoint("00.000000", "011.576124", "01.06.2005", "10:00:00") + "\r\n" +
            GpsuPoint("48.137154", "000.000000", "01.06.2005", "10:00:00") + "\r\n",
        // PocketGPS lines without the ";" after STATUS
        "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS\r\n"
        "10:15:30;01.06.2005;N048 07.5000;E011 34.5600;12.5;519.3;270.0;7;11;1.4;3D\r\n"
        "10:15:31;01.06.2005;N048 07.5000;E011 34.5600;12.5;519.3;270.0;7;11;1.4;3D\r\n",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        TLoadResult r = Load(bytes);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, kNoData);
        EXPECT_EQ(FailureBoxText(r), kNoData);
        EXPECT_EQ(Positions(), 0);
    }
}

// An importer that gives up: its message, the line it stopped at, and the points read before it.
TEST_F(LoadLogTest, ImporterFailure) {
    std::string log = kGpsuHeader + GpsuPoint("48.137154", "011.576124", "01.06.2005", "10:00:00") + "\r\n" +
                      GpsuPoint("48.137254", "011.576124", "31.02.2005", "10:00:10") + "\r\n" +
                      GpsuPoint("48.137354", "011.576124", "01.06.2005", "10:00:20") + "\r\n";
    TLoadResult r = Load(log);
    const std::string message = "Fehler beim lesen GPSU-Datei:\rUng\xFCltiges Argument zum Codieren des Datums";
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, message);
    EXPECT_EQ(r.FailedLine, 4);
    EXPECT_EQ(FailureBoxText(r), message + "\r4");
    EXPECT_EQ(r.StatusLines, "");
    EXPECT_EQ(Positions(), 1);
    EXPECT_EQ(lines.Count(), 5);
    EXPECT_EQ(progress.ErrorCount(), 0);
}

TEST_F(LoadLogTest, NmeaImportThatGivesUp) {
    TLoadResult r = Load(
        "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"
        "$GPGGA,120001.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGSA,A,3,x1,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"
        "$GPGGA,120002.00,4807.0400,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    const std::string message = "Fehler beim lesen NMEA-Datei:\r'x1' ist kein g\xFCltiger Integerwert";
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, message);
    EXPECT_EQ(FailureBoxText(r), message + "\r4");
    EXPECT_EQ(Positions(), 2);
}

// A failure that quotes a text holding a NUL byte keeps all of it, the NUL and what follows.
TEST_F(LoadLogTest, AFailureMessageGoesOnPastANulByte) {
    using namespace std::string_literals;
    TLoadResult r = Load(
        "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGGA,120001.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
        "$GPGSA,A,3,\0" "1,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"s
        "$GPGGA,120002.00,4807.0400,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "Fehler beim lesen NMEA-Datei:\r'\0" "1' ist kein g\xFCltiger Integerwert"s);
    EXPECT_EQ(r.FailedLine, 3);
}

// Faulty lines alone are no failure: the load succeeds and the faults wait in the progress log.
TEST_F(LoadLogTest, FaultyLinesWithSuccess) {
    TLoadResult r = Load(kNmeaWithFault);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusLines, "Logfile: 3 Zeilen  Positionen: 2");
    EXPECT_EQ(progress.ErrorCount(), 1);
    EXPECT_EQ(progress.Log, std::vector<std::string>{"'x,9' ist kein g\xFCltiger Gleitkommawert(x.9)"});
    EXPECT_EQ(progress.Statuses.back(), "Werte Logfile aus (NMEA)...|0|3|0");
    // Lines keep what the importer left: NMEA sentences without their checksums.
    EXPECT_EQ(lines[2], "$GPGGA,120001.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,");
}

TEST_F(LoadLogTest, TrackZeroIsCreatedAndClearedOnEveryLoad) {
    ASSERT_EQ(tracks.Count(), 0);
    ASSERT_TRUE(Load(LongGpsuLog()).Ok);
    ASSERT_EQ(tracks.Count(), 1);
    EXPECT_EQ(Positions(), 3);

    // A second track stays as it is; only track 0 is refilled.
    TGPSPos other;
    other.Lat = other.RawLat = 1;
    other.Lon = other.RawLon = 1;
    tracks.AddTrack()->Add(std::move(other));
    TLoadResult r = Load(kNmeaWithFault);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(tracks.Count(), 2);
    EXPECT_EQ(Positions(), 2);
    EXPECT_NEAR(tracks.Get(0)->Get(0)->Lat, 48.1173, 1e-9);
    EXPECT_EQ(tracks.Get(1)->Count(), 1);

    // A failed load leaves track 0 empty and Lines with the new file.
    r = Load("Lorem ipsum\r\ndolor sit\r\namet\r\nconsectetur\r\n");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(Positions(), 0);
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(tracks.Get(1)->Count(), 1);
}

// Cuts its file short when the import begins: the lines then lie beyond the file's end.
class TCuttingProgress : public TRecordingProgress {
public:
    explicit TCuttingProgress(std::string fileName) : fileName_(std::move(fileName)) {}
    void SetStatus(std::string_view text, int min, int max, int position) override {
        TRecordingProgress::SetStatus(text, min, max, position);
        if (text.rfind("Werte Logfile aus", 0) == 0) fs::resize_file(fileName_, 4096);
    }

private:
    std::string fileName_;
};

// A mapped log cut short while it is imported (a program that keeps running
// reads the lost bytes as zeros): the load is an error that says so, not a
// shorter log, and leaves track 0 and Lines empty.
TEST_F(LoadLogTest, AMappedLogCutShortDuringTheImportIsAnError) {
    ReadLostMappedBytesAsZeros();
    std::string log;
    for (int second = 0; second < 20000; ++second) {
        const int s = second % 60, m = second / 60 % 60, h = second / 3600;
        char line[96];
        std::snprintf(line, sizeof line, "$GPGGA,%02d%02d%02d.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
                      h, m, s);
        log += line;
    }
    const std::string name = Write(log, "gekuerzt.nmea");
    lines.MapFile = true;
    for (const bool readAgain : {false, true}) {
        SCOPED_TRACE(readAgain);
        fs::resize_file(name, 0);
        Write(log, "gekuerzt.nmea");
        lines.LinesReadAgain = readAgain;
        TCuttingProgress cutting(name);
        try {
            LoadLogFile(name, lines, tracks, cutting, {});
            ADD_FAILURE() << "loaded " << Positions() << " positions";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "Die Datei " + name + " wurde w\xE4hrend des Lesens gek\xFCrzt oder ist nicht mehr lesbar");
        }
        EXPECT_EQ(Positions(), 0);
        EXPECT_EQ(lines.Count(), 0);
        EXPECT_FALSE(lines.Mapped());
    }
}

// Errors of the file itself are not answered: they leave as EInOutError, with track 0 and Lines emptied.
TEST_F(LoadLogTest, FileErrorsPropagate) {
    ASSERT_TRUE(Load(ShortGpsuLog()).Ok);
    ASSERT_EQ(lines.Count(), 5);

    try {
        LoadLogFile((dir_ / "missing.log").string(), lines, tracks, progress, kStrict);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Datei nicht gefunden");
    }
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(Positions(), 0);
    EXPECT_EQ(progress.Statuses.back(), "Lese Logfile...|0|0|0");

    ASSERT_TRUE(Load(ShortGpsuLog()).Ok);
    try {
        LoadLogFile(dir_.string(), lines, tracks, progress, kStrict);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code, EISDIR);
        EXPECT_EQ(std::string(e.what()), dir_.string() + " ist ein Ordner");
    }
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(Positions(), 0);
}

// Fixes without validity ten seconds before and 45 seconds after the valid
// ones: the duration of the status text spans them when the settings use
// invalid positions. The distance, 0.003 minutes of latitude (0.0056 km), is
// the same either way.
TEST_F(LoadLogTest, TheDurationSpansThePositionsTheSettingsUse) {
    const std::string file =
        Write("$GPGGA,115950.00,4807.0370,N,01131.0000,E,0,03,9.9,540.0,M,46.9,M,,*60\r\n"
              "$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*67\r\n"
              "$GPGGA,120030.00,4807.0390,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*65\r\n"
              "$GPGGA,120115.00,4807.0400,N,01131.0000,E,0,03,9.9,550.0,M,46.9,M,,*6E\r\n");
    TLoadResult r = LoadLogFile(file, lines, tracks, progress, kStrict);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusDistance, "Strecke: 0,01 km / Zeit: 00:00:30");
    TTrackSettings all;
    all.UseInvalid = true;
    r = LoadLogFile(file, lines, tracks, progress, kStrict, nullptr, all);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusLines, "Logfile: 4 Zeilen  Positionen: 4");
    EXPECT_EQ(r.StatusDistance, "Strecke: 0,01 km / Zeit: 00:01:25");
}

// The steps after reading work on lines from anywhere.
TEST_F(LoadLogTest, ImportLogLinesOnGivenLines) {
    const char* pocket[] = {
        "TIME;DATA;COORDS;;SPEED;ALTITUDE;COURSE;SATS IN USE;SATS IN VIEW;DOP;STATUS",
        "10:15:30;01.06.2005;N048 07.5000;E011 34.5600;12.5;519.3;270.0;7;11;1.4;3D;",
        "10:15:40;01.06.2005;N048 07.5100;E011 34.5600;12.5;519.3;270.0;7;11;1.4;3D;",
        "10:15:50;01.06.2005;N048 07.5200;E011 34.5600;12.5;519.3;270.0;7;11;1.4;3D;",
    };
    for (const char* l : pocket) lines.Add(l);
    TGPSPosList track;
    TLoadResult r = ImportLogLines(lines, track, progress, kStrict);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusLines, "Logfile: 4 Zeilen  Positionen: 3");
    EXPECT_EQ(r.StatusDistance, "Strecke: 0,04 km / Zeit: 00:00:20");  // 0.02 minutes of latitude
    EXPECT_EQ(progress.Statuses.back(), "Werte Logfile aus (PocketGPS)...|0|4|0");

    // A GGA sentence among the first lines makes the same table an NMEA log.
    lines.Add("$GPGGA,120000.00,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    track.Clear();
    r = ImportLogLines(lines, track, progress, kStrict);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.StatusLines, "Logfile: 5 Zeilen  Positionen: 1");
    EXPECT_DOUBLE_EQ(track.Get(0)->Height, 545.4);
}

TEST(LoadLogTexts, StatusLines) {
    EXPECT_EQ(StatusLinesText(5, 3), "Logfile: 5 Zeilen  Positionen: 3");
    EXPECT_EQ(StatusLinesText(53632, 4469), "Logfile: 53632 Zeilen  Positionen: 4469");  // no grouping
    EXPECT_EQ(StatusLinesText(0, 0), "Logfile: 0 Zeilen  Positionen: 0");
}

TEST(LoadLogTexts, StatusDistance) {
    struct Case {
        double km, days;
        bool english;
        std::string text;
    };
    const double hms = (1 * 3600 + 2 * 60 + 3) / 86400.0;
    const Case cases[] = {
        {1234.567, 0, false, "Strecke: 1.234,57 km / Zeit: 00:00:00"},
        {1234.567, 0, true, "Strecke: 1,234.57 km / Zeit: 00:00:00"},
        {1234567.891, hms, false, "Strecke: 1.234.567,89 km / Zeit: 01:02:03"},
        {1234567.891, hms, true, "Strecke: 1,234,567.89 km / Zeit: 01:02:03"},
        {999.999, 0, false, "Strecke: 1.000,00 km / Zeit: 00:00:00"},
        {0.004, 0, false, "Strecke: 0,00 km / Zeit: 00:00:00"},
        {12.5, 0, false, "Strecke: 12,50 km / Zeit: 00:00:00"},
        {0, 1.0 + 70.0 / 1440, false, "Strecke: 0,00 km / Zeit: 25:10:00"},  // 25 h 10 min
        {0, 1.0, false, "Strecke: 0,00 km / Zeit: 24:00:00"},
        {0, 2.0 + 86399.0 / 86400, false, "Strecke: 0,00 km / Zeit: 71:59:59"},
        // 55 h 33 min 19 s, and 1000 hours: every hour is shown.
        {0, (55 * 3600 + 33 * 60 + 19) / 86400.0, false, "Strecke: 0,00 km / Zeit: 55:33:19"},
        {0, 1000.0 / 24, false, "Strecke: 0,00 km / Zeit: 1000:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StatusDistanceText(c.km, c.days, c.english ? TFormatSettings::English() : TFormatSettings::German()),
                  c.text);
    }
}

// The line number follows the message when the failure came from a line; a
// failure without one shows the message alone (no stray "0" line).
TEST(LoadLogTexts, FailureBoxText) {
    TLoadResult r;
    r.Message = "Fehler beim lesen GPSU-Datei:\rUng\xFCltiges Argument zum Codieren der Uhrzeit";
    r.FailedLine = 1234;
    EXPECT_EQ(FailureBoxText(r), r.Message + "\r1234");
    r.FailedLine = 1;
    EXPECT_EQ(FailureBoxText(r), r.Message + "\r1");
    r.Message = "Es wurden keine verwertbaren Daten gefunden.";
    r.FailedLine = 0;
    EXPECT_EQ(FailureBoxText(r), "Es wurden keine verwertbaren Daten gefunden.");
}

}  // namespace
}  // namespace velomar
