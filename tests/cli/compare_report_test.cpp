// velomar-info --compare and --reference as a user calls them: the figures'
// text and JSON, the table of every position's errors, and every way the
// input can go wrong answered with a word, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "info_report.h"
#include "test_data.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;

// What one call leaves behind: its exit status and the text of both output streams.
struct TRun {
    int Status = 0;
    std::string Out, Err;
};

// Calls the program's entry function in this process, with string streams in place of the standard
// ones, so the tests can tell what went to which stream.
TRun RunInfo(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    TRun r;
    r.Status = RunVelomarInfo(args, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
}

// The logs are generated once for the whole suite, because each pair starts a Python process. The
// tests share the folder and must only read from it. Each name is a subfolder with a
// reference.nmea and a receiver.nmea, whose paths Ref and Rx give.
class CompareReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = new fs::path(fs::temp_directory_path() / ("velomar-cmp-" + std::to_string(std::random_device{}())));
        // A pair of 1 Hz; the receiver of 10 Hz; without dates; with a gap of
        // the reference; a day later.
        Make("pair", "--seconds 300 --sigma 1");
        Make("fast", "--seconds 300 --receiver-rate 10");
        Make("undated", "--seconds 300 --no-date");
        // The 20 returns in the tests below, as 20 table rows without errors and as 20 positions
        // without reference.
        Make("gap", "--seconds 300 --reference-gap 100,20");
        // The other logs are of 2023-06-30, as the table and the notes on missing dates show, so
        // this reference shares no moment with the receiver of "pair".
        Make("later", "--seconds 300 --date 2023-07-01");
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
    }
    static void Make(const std::string& name, const std::string& options) {
        // VELOMAR_GEN_NMEA must be a string literal, as it is joined to its neighbours at compile
        // time. The single quotes keep paths with blanks whole.
        const std::string command = "python3 '" VELOMAR_GEN_NMEA "' --pair '" + (*folder_ / name).string() + "' " +
                                    options + " 2>/dev/null";
        // A failed ASSERT leaves only this function, which has to return void for it;
        // SetUpTestSuite goes on to the next pair.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static std::string Ref(const std::string& name) { return (*folder_ / name / "reference.nmea").string(); }
    static std::string Rx(const std::string& name) { return (*folder_ / name / "receiver.nmea").string(); }
    static fs::path* folder_;
};
fs::path* CompareReport::folder_ = nullptr;

TEST_F(CompareReport, TheFiguresAsGermanText) {
    const TRun r = RunInfo({"--compare", Ref("pair"), Rx("pair")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    // 300 seconds at one position per second give the 300 and the 1,000 s, with a decimal comma.
    // Measured figures are checked by their labels alone, but the labels include their padding, so
    // a shifted column fails.
    for (const char* text : {"Referenz: ", " (300 Positionen mit g\u00fcltigem Fix, alle 1,000 s)\n",
                             "Fix-Qualit\u00e4t: alle g\u00fcltigen\n", "\nLog: ",
                             "  Positionen mit g\u00fcltigem Fix:   300\n", "  Verglichen:                    300\n",
                             "  Verf\u00fcgbarkeit:                 100,0 %\n", "  Mittlere Abweichung O/N/H:     ",
                             "  CEP50:                         ", "  2DRMS:                         ",
                             "  Gr\u00f6\u00dfte Abweichung horizontal:  ", "  Abweichung H\u00f6he 95 %:         ",
                             "  RMS 3D:                        "}) {
        EXPECT_NE(r.Out.find(text), std::string::npos) << text << "\n" << r.Out;
    }
    // A pair without gaps, with dates and equal rates gives no reason for a note.
    EXPECT_EQ(r.Out.find("Hinweis"), std::string::npos) << r.Out;
}

TEST_F(CompareReport, TheFiguresAsJson) {
    const TRun r = RunInfo({"--compare", Ref("pair"), "--quality", "4,5", "--json", Rx("pair"), Rx("gap")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Numbers have a decimal point here, unlike in the German text. The last fragment shows that
    // the second log is in the same output; it has all 300 positions because its gap is in the
    // reference only.
    for (const char* text : {"\"reference\": {\"kind\": \"log\", \"file\": ", "\"moments\": 300, \"interval\": 1.000}",
                             "\"quality_filter\": [4, 5]", "\"valid\": 300, \"compared\": 300, \"without_reference\": 0, "
                             "\"availability\": 1.000000", "\"mean\": {\"east\": ", "\"std\": {\"east\": ", "\"cep50\": ",
                             "\"cep95\": ", "\"r95\": ", "\"2drms\": ", "\"max_horizontal\": ", "\"vertical95\": ",
                             "\"rms3d\": ", "\"notes\": []}", "gap/receiver.nmea\", \"positions\": 300"}) {
        EXPECT_NE(r.Out.find(text), std::string::npos) << text << "\n" << r.Out;
    }
    // A point without height: the vertical figures are null.
    const TRun p = RunInfo({"--reference", "51.4779,-0.0015", "--json", Rx("pair")});
    // The point comes back with nine decimals, whatever number was typed.
    ASSERT_EQ(p.Status, 0) << p.Err;
    EXPECT_NE(p.Out.find("\"kind\": \"point\", \"latitude\": 51.477900000, \"longitude\": -0.001500000, \"height\": null"),
              std::string::npos) << p.Out;
    EXPECT_NE(p.Out.find("\"up\": null"), std::string::npos) << p.Out;
    EXPECT_NE(p.Out.find("\"vertical95\": null, \"rms3d\": null"), std::string::npos) << p.Out;
}

TEST_F(CompareReport, EveryPositionsErrorsAsATable) {
    // With --errors the table takes standard output and the figures move to standard error, so the
    // table can be piped on by itself.
    const TRun r = RunInfo({"--compare", Ref("gap"), "--errors", Rx("gap")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::istringstream lines(r.Out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Log\tTime\tEast\tNorth\tUp\tHorizontal\tAlong\tCross");
    int rows = 0, empty = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Eight columns need seven tabs, and a row with empty fields must keep them all.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7) << line;
        // Two tabs in a row enclose an empty field; a row counts once however many it has.
        if (line.find("\t\t") != std::string::npos) ++empty;
        if (rows == 1) EXPECT_NE(line.find("\t2023-06-30T12:00:00.000Z\t"), std::string::npos) << line;
    }
    // Positions in the gap keep their rows, so 280 rows have errors and 20 do not.
    EXPECT_EQ(rows, 300);
    EXPECT_EQ(empty, 20);  // the receiver's positions in the reference's gap
    // The figures go to standard error.
    EXPECT_NE(r.Err.find("CEP50:"), std::string::npos);
}

TEST_F(CompareReport, BadInputGetsAWord) {
    struct TCase {
        std::vector<std::string> Args;
        // 0 when the comparison ran, even if a note is all it has to say; 1 when no mean could be
        // formed; 2 for a file that cannot be read or a wrong call.
        int Status;
        std::string Out;  // a text standard output holds
        std::string Err;  // a text standard error holds
    };
    const std::string holux = test::DataFile("nmea/holux-gm-210.log");  // no valid fix
    const std::string missing = (*folder_ / "nothing.nmea").string();
    // The undated pair is used both ways round: only its receiver log lacks the date, so swapping
    // the files tests a reference without one. The cases answered with "Aufruf:" are wrong calls:
    // no log to compare, a latitude of 91 beyond the pole, a point without longitude, a height
    // that is no number, a quality of 32, and options that do not go together, such as --json with
    // --errors.
    const TCase cases[] = {
        {{"--compare", Ref("later"), Rx("pair")}, 0,
         "Hinweis: Das Log und die Referenz haben keine gemeinsame Zeit: keine Abweichungen.", ""},
        {{"--compare", Ref("gap"), Rx("gap")}, 0,
         "Hinweis: 20 Positionen ohne Referenz (vor, nach oder in einer L\u00fccke der Referenz von mehr als 2 s).", ""},
        {{"--compare", Ref("fast"), Rx("fast")}, 0,
         "Hinweis: Das Log hat alle 0,100 s eine Position, die Referenz alle 1,000 s.", ""},
        {{"--compare", Ref("undated"), Rx("undated")}, 0,
         "Hinweis: Das Log hat kein Datum: nach der Uhrzeit auf den 30.06.2023 der Referenz gelegt.", ""},
        {{"--compare", Rx("undated"), Ref("undated")}, 0,
         "Hinweis: Die Referenz hat kein Datum: nach der Uhrzeit auf den 30.06.2023 des Logs gelegt.", ""},
        {{"--compare", Ref("pair"), holux}, 0, "Hinweis: Das Log hat keine Position mit g\u00fcltigem Fix.", ""},
        {{"--compare", holux, Rx("pair")}, 0, "Hinweis: Die Referenz hat keine Position mit g\u00fcltigem Fix.", ""},
        {{"--compare", Ref("pair"), Ref("pair")}, 0, "Hinweis: Das Log ist dieselbe Datei wie die Referenz.", ""},
        {{"--compare", Ref("pair"), Rx("pair"), Rx("pair")}, 0, "Hinweis: Das Log ist dieselbe Datei wie " + Rx("pair"),
         ""},
        {{"--compare", Ref("pair"), "--quality", "2", Rx("pair")}, 0,
         "Hinweis: Keine Position der gew\u00e4hlten Fix-Qualit\u00e4t.", ""},
        {{"--reference", "mean", holux}, 1, "", "keine Position mit g\u00fcltigem Fix, kein Mittel als Referenz."},
        {{"--compare", Ref("pair"), missing}, 2, "", "velomar-info: " + missing + ": "},
        {{"--compare", missing, Rx("pair")}, 2, "", "velomar-info: " + missing + ": "},
        {{"--compare", Ref("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--reference", "91,0", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--reference", "48.1", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--reference", "48.1,11.5,x", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--compare", Ref("pair"), "--quality", "32", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--compare", Ref("pair"), "--json", "--errors", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
        {{"--compare", Ref("pair"), "--positions", Rx("pair")}, 2, "", "Aufruf: velomar-info --compare"},
    };
    for (const TCase& c : cases) {
        const TRun r = RunInfo(c.Args);
        // All cases share the same checks, so the arguments in the message are what tells which
        // one failed.
        std::string call;
        for (const std::string& a : c.Args) call += a + " ";
        EXPECT_EQ(r.Status, c.Status) << call << "\n" << r.Out << r.Err;
        // Searching for an empty text succeeds at position 0, so a case that leaves Out or Err
        // empty makes no demand on that stream.
        EXPECT_NE(r.Out.find(c.Out), std::string::npos) << call << "\n" << r.Out;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << call << "\n" << r.Err;
    }
}

// The log is a fixed file, so the figures can be compared digit for digit, which the generated
// pairs do not allow here.
TEST(CompareReportRealLog, AStaticReceiverAgainstItsMeanAndAPoint) {
    const std::string log = test::DataFile("nmea/bu353s4.log");
    ASSERT_DATA_FILE(log);
    const TRun mean = RunInfo({"--reference", "mean", log});
    ASSERT_EQ(mean.Status, 0) << mean.Err;
    // The figures of tests/core/compare/generated_pair_test.cpp's real log, as text.
    EXPECT_NE(mean.Out.find("Referenz: Mittel von " + log + ": -37,78479467\u00b0 175,31489893\u00b0, H\u00f6he 83,908 m "
                            "(Ellipsoid)\n"),
              std::string::npos) << mean.Out;
    EXPECT_NE(mean.Out.find("  Standardabweichung O/N/H:      0,415 m  0,220 m  0,261 m\n"), std::string::npos) << mean.Out;
    EXPECT_NE(mean.Out.find("  CEP50:                         0,389 m\n"), std::string::npos) << mean.Out;
    EXPECT_NE(mean.Out.find("  Verf\u00fcgbarkeit:                 100,0 %\n"), std::string::npos) << mean.Out;
    // A point without height: no vertical figures.
    const TRun point = RunInfo({"--reference", "-37.7848,175.3149", log});
    ASSERT_EQ(point.Status, 0) << point.Err;
    EXPECT_NE(point.Out.find(", ohne H\u00f6he\n"), std::string::npos) << point.Out;
    // The label stays and a dash takes the place of the figure; in JSON the same case is null.
    EXPECT_NE(point.Out.find("  Abweichung H\u00f6he 95 %:          \u2013\n"), std::string::npos) << point.Out;
}

TEST(CompareReportRealLog, FixesEveryHalfSecondKeepTheirFractions) {
    // GGA times 093156.000, .500, .750, 093157.000: the track keeps whole
    // seconds, the comparison the times as logged.
    const std::string log = test::DataFile("nmea/nmea+ms.txt");
    ASSERT_DATA_FILE(log);
    // --errors lists a time for each position, which makes the fractions visible.
    const TRun r = RunInfo({"--reference", "mean", "--errors", log});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Times cut to whole seconds would turn .500 and .750 into a repeated 09:31:56.000, and two of
    // these texts would be missing. The tabs on both sides make each match a whole field.
    for (const char* time : {"\t2007-08-17T09:31:56.000Z\t", "\t2007-08-17T09:31:56.500Z\t",
                             "\t2007-08-17T09:31:56.750Z\t", "\t2007-08-17T09:31:57.000Z\t"}) {
        EXPECT_NE(r.Out.find(time), std::string::npos) << time << "\n" << r.Out;
    }
}

}  // namespace
}  // namespace velomar
