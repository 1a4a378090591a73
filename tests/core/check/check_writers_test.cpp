// The log check's report as German text and as JSON.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/check_json.h"
#include "check/check_text.h"
#include "check_fixture.h"
#include "external_tool.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

using test::Gga;
using test::Log;
using test::Rmc;
using test::RunCheck;
using test::Sentence;

// Each test gets its own fixture object, so the German settings hold for that test alone; the
// expected texts rely on them for decimal commas such as "43,5".
class CheckWriters : public ::testing::Test {
protected:
    TScopedFormatSettings german_{TFormatSettings::German()};
};

std::vector<std::string> CleanLog() {
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
        // The digit is appended to "12000", so i has to stay below 10 for the time to remain
        // "hhmmss.ss".
        const std::string time = "12000" + std::to_string(i) + ".00";
        lines.push_back(Gga(time));
        lines.push_back(Rmc(time, "070419"));
        // GSA uses the same two satellites that GSV lists, which gives "5/5" for each over the
        // five seconds and 2 x 5 = 10 GPS entries.
        lines.push_back(Sentence("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"));
        lines.push_back(Sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41"));
    }
    return lines;
}

std::string Text(const TCheckReport& report) {
    std::string text;
    TTextOut out([&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    WriteCheckText(report, "rundfahrt.nmea", out);
    // The text is returned while out still exists, so whatever out holds back must reach the
    // lambda first.
    out.Flush();
    return text;
}

std::string Json(const TCheckReport& report, const std::string& fileName) {
    std::string text;
    TTextOut out([&text](const char* data, std::size_t size) {
        text.append(data, size);
        return true;
    });
    WriteCheckJson(report, fileName, out);
    out.Flush();
    return text;
}

TEST_F(CheckWriters, SummaryInGerman) {
    const TCheckReport r = RunCheck(Log(CleanLog())).Report;
    // Counted by hand: 20 lines, 5 positions a second apart, GPS fix, 8 satellites
    // and HDOP 1.0; SNR of 04 and 05: (46 + 41) / 2 = 43.5.
    const std::vector<std::string> expected = {
        "Zeilen: 20",
        "Positionen: 5, davon g\xFCltig 5 (100,0 %)",
        "Zeit: 07.04.2019 12:00:00 bis 07.04.2019 12:00:04 UTC, Dauer 4 s, \xFC" "bliches Intervall 1 s",
        "Mittel: 8,0 Satelliten benutzt, HDOP 1,00",
        "Fix: GPS 5 (100,0 %)",
        "S\xE4tze: 20 in 4 Arten; 0 Textzeilen, 0 Zeilen mit Bin\xE4rdaten, 0 Kommentarzeilen",
        "  GPGGA 5, GPGSA 5, GPGSV 5, GPRMC 5",
        "Pr\xFC" "fsummen: 20 richtig, 0 falsch, 0 verst\xFCmmelt, 0 fehlen",
        "Satelliten: 5 Sekunden mit GSV oder GSA",
        "  GPS: 10 Eintr\xE4ge, SNR im Mittel 43,5 dB, h\xF6" "chstens 46 dB",
        "  gelistet/benutzt in Sekunden:",
        "    G04 5/5 G05 5/5",
        "Befunde: 0 Fehler, 0 Warnungen, 0 Hinweise",
    };
    // Comparing the whole list also catches an extra, missing or reordered line. The expected
    // bytes are Windows-1252, and literals are split after an escape where the next letter would
    // read as another hex digit.
    EXPECT_EQ(CheckSummaryLines(r, true), expected);
}

TEST_F(CheckWriters, FindingsOneALine) {
    std::vector<std::string> lines = CleanLog();
    // The GGA of this second stays intact, so the damaged line still belongs to position 1. It
    // yields two findings: a wrong checksum, and 2 fields counting the address.
    lines[5] = "$GPRMC,damaged*00";
    const TCheckReport r = RunCheck(Log(lines)).Report;
    const std::string text = Text(r);
    // Searching backwards from index 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("Logpr\xFC" "fung: rundfahrt.nmea\n", 0), 0u);
    EXPECT_NE(text.find("  Pr\xFC" "fsumme falsch (Fehler): 1\n  Satz abgeschnitten (Fehler): 1\n"), std::string::npos);
    // "GPRMC,damaged" XORs to 0x08 (python3).
    EXPECT_NE(text.find("\nZeile 6, Position 1, Pr\xFC" "fsumme falsch: gelesen 00, berechnet 08 (GPRMC)\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nZeile 6, Position 1, Satz abgeschnitten: RMC mit 2 statt 12 bis 14 Feldern\n"),
              std::string::npos);
    // No line is set here, so the finding is named by its position alone, without "Zeile".
    TCheckFinding f;
    f.Kind = TCheckKind::Jump;
    f.Text = "1,10 km in 1 s";
    f.Position = 4;
    EXPECT_EQ(FindingLine(f), "Position 4, Sprung: 1,10 km in 1 s");
}

TEST_F(CheckWriters, JsonReadsBackWithItsValues) {
    ASSERT_TOOL("python3", "python3");
    std::vector<std::string> lines = CleanLog();
    // A damaged line with a NUL, a quote, a backslash and an umlaut (Windows-1252).
    lines[5] = std::string("$GPRMC,\"da\\m\xE4ged\0*00", 20);
    const TCheckReport r = RunCheck(Log(lines)).Report;
    const std::string json = Json(r, "M\xC3\xBCnchen.nmea");
    // The log's single byte E4 comes out as UTF-8 C3 A4, while the file name is passed in as UTF-8
    // already.
    EXPECT_NE(json.find("\"raw\": \"$GPRMC,\\\"da\\\\m\xC3\xA4ged\\u0000*00\""), std::string::npos) << json;

    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velomar-check-json-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Python opens it.
    std::ofstream(file, std::ios::binary) << json;
    const std::string script =
        "import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8')); "
        "k=d['counts']['by_kind']; f=d['findings']; "
        "print(d['file'], d['lines']['read'], d['positions']['count'], d['positions']['first']['date'], "
        "d['positions']['first']['time'], d['positions']['interval_s'], d['checksums']['wrong'], "
        "k['checksum_wrong'], k['bad_bytes'], len(f), f[0]['line'], f[0]['position'], f[0]['kind'], "
        "f[0]['severity'], d['counts']['error'], d['load']['ok'], d['satellites']['systems'][0]['system'], "
        "d['satellites']['satellites'][0]['id'], d['sentences']['by_address']['GPGGA'])";
    const test::TToolRun run =
        test::RunTool("python3 -c " + test::ShellQuote(script) + " " + test::ShellQuote(file.string()));
    // Removed before the assertion, which leaves the test at once on failure and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // The damaged line 6 of position 1: a wrong checksum, a NUL, too few fields.
    EXPECT_EQ(run.Output, "M\xC3\xBCnchen.nmea 20 5 2019-04-07 12:00:00 1 1 1 1 3 6 1 checksum_wrong error 3 True GPS G04 5\n");
}

}  // namespace
}  // namespace velomar
