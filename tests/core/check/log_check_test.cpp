// The log check as a load sees it: line numbers as an editor shows them, the
// positions of findings, the bounded list, the pass beside the importer, logs
// that are no NMEA logs, loads that fail.
#include "check/log_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

using test::Gga;
using test::Log;
using test::RunCheck;
using test::Sentence;
using K = TCheckKind;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TCheckOptions Serial() {
    TCheckOptions options;
    options.Parallel = false;
    return options;
}

TEST(LogCheck, NamesLinesAsAnEditorShowsThem) {
    // Blank lines, a CR LF pair and an ESC that splits a line in reading.
    const std::string bytes = Gga("120000.00") + "\n\n" + Gga("120001.00") + "\r\n\r\n" + "$GPGGA,bad*00\n" +
                              Gga("120002.00") + "\x1b" "$GPVTG,1*00\n";
    const test::TCheckRun run = RunCheck(bytes);
    const auto wrong = test::FindingsOf(run.Report, K::ChecksumWrong);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0].Line, 5);
    EXPECT_EQ(wrong[0].Raw, "$GPGGA,bad*00");
    EXPECT_EQ(wrong[1].Line, 6);
    EXPECT_EQ(run.Report.Lines, 5);
    EXPECT_EQ(run.Report.EditorLines, 6);
}

TEST(LogCheck, FindingsOfLinesStandAtThePositionOfTheirSecond) {
    const std::vector<std::string> lines = {
        "$GPTXT,before the first position*00",  // no position yet
        Gga("120000.00"), "$GPGSA,damaged*00",   // position 0
        Gga("120001.00"), Gga("120002.00"), "$GPVTG,damaged*00",  // position 2
    };
    const TCheckReport r = RunCheck(Log(lines)).Report;
    const auto wrong = test::FindingsOf(r, K::ChecksumWrong);
    ASSERT_EQ(wrong.size(), 3u);
    EXPECT_EQ(wrong[0].Position, -1);
    EXPECT_EQ(wrong[1].Position, 0);
    EXPECT_EQ(wrong[2].Position, 2);
    // In the order of the file.
    EXPECT_EQ(wrong[0].Line, 1);
    EXPECT_EQ(wrong[1].Line, 3);
    EXPECT_EQ(wrong[2].Line, 6);
}

TEST(LogCheck, KeepsTheFirstOfEachKindAndCountsAll) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) {
        lines.push_back(Gga("12000" + std::to_string(i) + ".00"));
        lines.push_back("$GPXYZ,damaged*00");
        lines.push_back("free text " + std::to_string(i));
    }
    TCheckOptions few = Serial();
    few.KeptPerKind = 3;
    const TCheckReport r = RunCheck(Log(lines), few).Report;
    EXPECT_EQ(r.Findings.Count(K::ChecksumWrong), 10);
    EXPECT_EQ(r.Findings.Count(K::NoSentence), 10);
    EXPECT_EQ(r.Findings.List().size(), 6u);
    EXPECT_EQ(r.Findings.LeftOut(), 14);
    // The first three of each: lines 2, 5, 8 and 3, 6, 9.
    std::vector<int> kept;
    for (const TCheckFinding& f : r.Findings.List()) kept.push_back(f.Line);
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 5, 6, 8, 9}));
}

// Beside the importer on a thread of its own, or after it (when the importer
// has shortened the lines it was given): the same findings as alone.
TEST(LogCheck, BesideOrAfterTheImporterFindsWhatItFindsAlone) {
    const std::string path = test::DataFile("nmea/gp-320fw-2019-04-07-coldboot.log");
    ASSERT_DATA_FILE(path);
    const std::string bytes = ReadFile(path);
    TCheckOptions after;
    after.Deferred = true;
    for (const TImportOptions& reading : {TImportOptions(), TImportOptions::Strict()}) {
        const TCheckReport alone = RunCheck(bytes, Serial(), reading).Report;
        ASSERT_GT(alone.Findings.List().size(), 10u);
        for (const TCheckOptions& mode : {TCheckOptions(), after}) {
            SCOPED_TRACE(mode.Deferred ? "after" : "beside");
            const TCheckReport other = RunCheck(bytes, mode, reading).Report;
            ASSERT_EQ(alone.Findings.List().size(), other.Findings.List().size());
            for (std::size_t i = 0; i < alone.Findings.List().size(); ++i) {
                const TCheckFinding& a = alone.Findings.List()[i];
                const TCheckFinding& b = other.Findings.List()[i];
                EXPECT_EQ(a.Line, b.Line);
                EXPECT_EQ(a.Position, b.Position);
                EXPECT_EQ(a.Kind, b.Kind);
                EXPECT_EQ(a.Text, b.Text);
                EXPECT_EQ(a.Raw, b.Raw);
            }
            EXPECT_EQ(alone.Sentences, other.Sentences);
            EXPECT_EQ(alone.Satellites.size(), other.Satellites.size());
            EXPECT_EQ(alone.EditorLines, other.EditorLines);
        }
    }
}

TEST(LogCheck, RawLinesAreTheLinesAsRead) {
    // The importer strips the checksum of the line in place; the finding shows it whole.
    const std::vector<std::string> lines = {Gga("120000.00"), Gga("120001.00"), Gga("120000.00")};
    const TCheckReport r = RunCheck(Log(lines)).Report;
    const auto back = test::FindingsOf(r, K::TimeBackwards);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Raw, lines[2]);
}

TEST(LogCheck, AGpsuLogHasNoSentencesButPositions) {
    const std::string path = test::DataFile("gpsu/gpsu430-kmh-zone-minus5.txt");
    ASSERT_DATA_FILE(path);
    const test::TCheckRun run = RunCheck(ReadFile(path));
    ASSERT_TRUE(run.Result.Ok);
    EXPECT_FALSE(run.Report.SentencesChecked);
    EXPECT_EQ(run.Report.Sentences, 0);
    EXPECT_EQ(run.Report.Findings.Count(K::NoSentence), 0);
    EXPECT_EQ(run.Report.Positions, run.Positions);
    EXPECT_GT(run.Report.Positions, 0);
}

TEST(LogCheck, AFailedLoadStillShowsItsLines) {
    // Two lines are too few to load; the check says what they are.
    const test::TCheckRun run = RunCheck("$GPGGA,1*00\r\nhello\r\n");
    EXPECT_FALSE(run.Result.Ok);
    EXPECT_FALSE(run.Report.Loaded);
    EXPECT_EQ(run.Report.LoadMessage, run.Result.Message);
    EXPECT_EQ(run.Report.Findings.Count(K::ChecksumWrong), 1);
    EXPECT_EQ(run.Report.Findings.Count(K::NoSentence), 1);
    EXPECT_EQ(run.Report.Positions, 0);
    // Nothing at all.
    const test::TCheckRun empty = RunCheck("");
    EXPECT_EQ(empty.Report.Lines, 0);
    EXPECT_EQ(empty.Report.Findings.Total(), 0);
}

TEST(LogCheck, ACleanLogHasNoFindings) {
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i) {
        const std::string time = "12000" + std::to_string(i) + ".00";
        lines.push_back(Gga(time));
        lines.push_back(test::Rmc(time, "070419"));
        lines.push_back(Sentence("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"));
        lines.push_back(Sentence("GPGSV,1,1,02,04,40,083,46,05,17,308,41"));
    }
    const TCheckReport r = RunCheck(Log(lines)).Report;
    EXPECT_FALSE(r.HasFindings());
    EXPECT_EQ(r.Findings.Total(), 0);
    EXPECT_EQ(r.ChecksumOk, 20);
    EXPECT_EQ(r.Positions, 5);
    EXPECT_EQ(r.SatelliteSeconds, 5);
}

}  // namespace
}  // namespace velomar
