// The log check on real receivers' logs: every count as tools/check_counts.py
// makes it apart from the program's code.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "check_fixture.h"
#include "test_data.h"

namespace velomar {
namespace {

using K = TCheckKind;

// Each row is one log and 34 numbers that are matched by position alone. The test reads index 0 to
// 9 as line and checksum counters, 10 to 27 as findings and 28 to 33 as satellites, positions and
// interval. A key put in the middle shifts all that follow, and a row with too few numbers still
// compiles, with zeros at its end.
struct TRealLog {
    const char* File;
    // lines, editor_lines, comment, text, binary, sentences, checksum_ok,
    // checksum_wrong, checksum_malformed, checksum_missing; the findings
    // no_sentence, data_before_sentence, bad_address, checksum_missing,
    // too_few_fields, too_many_fields, joined_sentences, bad_bytes, time_gap,
    // time_backwards, time_repeated, midnight, date_jump, no_fix, jump,
    // gsv_incomplete, in_view_mismatch, used_not_listed; satellite_seconds,
    // satellites, satellite_uses, positions, valid, interval_ms.
    long long Counts[34];
};

// python3 tools/check_counts.py tests/data/nmea/* (the keys in the order above).
const TRealLog kLogs[] = {
    {"NmeaSampleData.txt", {53632, 58100, 0, 4, 0, 53628, 53628, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4469, 32, 33447, 4469, 4469, 2000}},
    {"TrimbleR2SampleData.txt", {544, 544, 0, 0, 0, 544, 544, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 34, 14, 335, 34, 34, 1000}},
    {"bu353s4.log", {96, 96, 6, 0, 0, 90, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 13, 186, 25, 25, 1000}},
    {"garmin48.log", {106, 106, 14, 0, 0, 92, 91, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 11, 35, 14, 14, 1000}},
    {"gp-320fw-2019-04-07-coldboot.log", {154, 154, 20, 2, 0, 137, 93, 32, 4, 8, 2, 0, 13, 8, 13, 7, 5, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 14, 15, 8, 2, 2, 2000}},
    {"holux-gm-210.log", {50, 50, 10, 0, 0, 40, 39, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 11, 9, 0, 11, 0, 1000}},
    {"mt3339.log", {145, 145, 7, 0, 0, 138, 138, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 14, 304, 30, 30, 1000}},
    {"neo-m8n.log", {298, 298, 5, 0, 0, 293, 293, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 23, 23, 289, 24, 24, 1000}},
    {"nmea+ms.txt", {125, 125, 0, 0, 0, 125, 125, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 4, 0, 4, 26, 10, 156, 32, 32, 250}},
    {"st-teseo-liv3f.log", {416, 416, 10, 0, 0, 406, 406, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 24, 452, 30, 30, 1000}},
    {"triton400.log", {35, 35, 7, 0, 0, 29, 28, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 11, 18, 5, 5, 1000}},
    {"ublox-lea-5h.log", {176, 176, 12, 0, 0, 164, 164, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 14, 118, 20, 20, 1000}},
};

// Entry k is compared with Counts[10 + k], so this order has to stay that of the findings in the
// table. TimeGap, for example, is entry 8 and so reads Counts[18], which is 3 for
// NmeaSampleData.txt. ChecksumWrong and ChecksumMalformed are left out, because their findings are
// compared with Counts[7] and Counts[8] instead.
const K kKindOrder[] = {K::NoSentence,    K::DataBeforeSentence, K::BadAddress,      K::ChecksumMissing,
                        K::TooFewFields,  K::TooManyFields,      K::JoinedSentences, K::BadBytes,
                        K::TimeGap,       K::TimeBackwards,      K::TimeRepeated,    K::Midnight,
                        K::DateJump,      K::NoFix,              K::Jump,            K::GsvIncomplete,
                        K::InViewMismatch, K::UsedNotListed};

TEST(RealLogsCheck, CountsAgreeWithAnIndependentCount) {
    for (const TRealLog& log : kLogs) {
        // All logs run through the same expectations, so the trace is what tells in a failure
        // which log it was.
        SCOPED_TRACE(log.File);
        const std::string path = test::DataFile(std::string("nmea/") + log.File);
        ASSERT_DATA_FILE(path);
        // Binary mode keeps the bytes as recorded. Text mode on Windows would turn CR LF into LF
        // and could stop at a 0x1A byte, and the counts would then describe other data.
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them the line would
        // declare a function named bytes.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const TCheckReport r = test::RunCheck(bytes).Report;
        const long long* c = log.Counts;
        EXPECT_EQ(r.Lines, c[0]);
        EXPECT_EQ(r.EditorLines, c[1]);
        EXPECT_EQ(r.CommentLines, c[2]);
        EXPECT_EQ(r.TextLines, c[3]);
        EXPECT_EQ(r.BinaryLines, c[4]);
        EXPECT_EQ(r.Sentences, c[5]);
        EXPECT_EQ(r.ChecksumOk, c[6]);
        EXPECT_EQ(r.ChecksumWrong, c[7]);
        EXPECT_EQ(r.ChecksumMalformed, c[8]);
        // The finding of this kind has its own column, Counts[13], since a log that writes no
        // checksums at all yields no such finding.
        EXPECT_EQ(r.ChecksumMissing, c[9]);
        // Each wrong or malformed checksum must show up twice, in the report's counter and as a
        // finding, so both are held against the same column.
        EXPECT_EQ(r.Findings.Count(K::ChecksumWrong), c[7]);
        EXPECT_EQ(r.Findings.Count(K::ChecksumMalformed), c[8]);
        for (std::size_t k = 0; k < std::size(kKindOrder); ++k) {
            EXPECT_EQ(r.Findings.Count(kKindOrder[k]), c[10 + k]) << KindId(kKindOrder[k]);
        }
        EXPECT_EQ(r.SatelliteSeconds, c[28]);
        EXPECT_EQ(static_cast<long long>(r.Satellites.size()), c[29]);
        long long uses = 0;
        // Used counts seconds, so the sum over the satellites is far larger than their number: 32
        // satellites give 33447 uses in NmeaSampleData.txt.
        for (const TSatelliteUse& s : r.Satellites) uses += s.Used;
        EXPECT_EQ(uses, c[30]);
        EXPECT_EQ(r.Positions, c[31]);
        EXPECT_EQ(r.ValidPositions, c[32]);
        // The interval is in seconds and the table in whole milliseconds. Adding 0.5 before the
        // cast rounds to the nearest, so 0.25 s becomes 250 even if the product comes out slightly
        // below it.
        EXPECT_EQ(static_cast<long long>(r.IntervalSeconds * 1000 + 0.5), c[33]);
    }
}

TEST(RealLogsCheck, SignalStrengthsOfAGarminLog) {
    const std::string path = test::DataFile("nmea/NmeaSampleData.txt");
    ASSERT_DATA_FILE(path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TCheckReport r = test::RunCheck(bytes).Report;
    // tools/check_counts.py: snr_G=44477/44477/1408688/54 snr_S=8938/8938/84490/46
    // (listings, with an SNR, their sum, the largest).
    ASSERT_EQ(r.Systems.size(), 2u);
    EXPECT_EQ(r.Systems[0].System, TGnssSystem::GPS);
    // Listings equals SnrCount here, so no GPS listing of this log lacks a signal strength. The
    // mean follows from sum and count, 1408688 / 44477, or about 31.7.
    EXPECT_EQ(r.Systems[0].Listings, 44477);
    EXPECT_EQ(r.Systems[0].SnrCount, 44477);
    EXPECT_EQ(r.Systems[0].SnrSum, 1408688);
    EXPECT_EQ(r.Systems[0].SnrMax, 54);
    EXPECT_EQ(r.Systems[1].System, TGnssSystem::SBAS);
    EXPECT_EQ(r.Systems[1].Listings, 8938);
    EXPECT_EQ(r.Systems[1].SnrSum, 84490);
    EXPECT_EQ(r.Systems[1].SnrMax, 46);
}

}  // namespace
}  // namespace velomar
