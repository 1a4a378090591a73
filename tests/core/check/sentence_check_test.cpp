// The checks of each line on its own: sentences, checksums, addresses, field
// counts, cut and run-together sentences, bytes no sentence may hold.
#include "check/sentence_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "check_fixture.h"
#include "import/log_lines.h"

namespace velomar {
namespace {

using test::Sentence;
using K = TCheckKind;

// GGA of 15 fields; its checksum is 64 (python3: XOR of the bytes between "$" and "*").
const std::string kGgaBody = "GPGGA,120000.00,4807.0000,N,01131.0000,E,1,08,1.0,545.4,M,46.9,M,,";
// The checksum is written out and not computed, so this line also holds if the helper that adds
// checksums is wrong. A change to kGgaBody needs a new sum here and in the cases that append
// "*64", "*65" or "*6" themselves.
const std::string kGga = "$" + kGgaBody + "*64";
// A VTG with its checksum (0D), to show that the log writes checksums.
const std::string kVtg = "$GPVTG,0.0,T,,M,0.0,N,0.0,K,A*0D";

// One case is a small log of its own: its lines go in order through one check, and the
// expectations are totals over all of them.
struct TLineCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::map<K, int> Kinds;  // every finding expected; kinds not named: none
    int Sound;               // sentences that passed, over all lines
    int Sentences;           // "$" sentences counted
};

// In the cases, strings with NUL bytes are built with an explicit length, as a plain literal would
// end at the first NUL. "$GPRMC,000346.03,A,4808" has 23 characters; three NULs and three blanks
// make 29. A kind listed with 0 means the same as one left out and only stresses that it must not
// appear.
const std::vector<TLineCase>& LineCases() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TLineCase> cases = {
        {"a sound sentence", {kGga}, {}, 1, 1},
        {"lower-case hex digits", {"$" + kGgaBody + "*64", "$GPVTG,0.0,T,,M,0.0,N,0.0,K,A*0d"}, {}, 2, 2},
        {"wrong checksum", {"$" + kGgaBody + "*65"}, {{K::ChecksumWrong, 1}}, 0, 1},
        {"one-digit checksum", {"$" + kGgaBody + "*6"}, {{K::ChecksumMalformed, 1}}, 0, 1},
        {"non-hex checksum", {"$" + kGgaBody + "*6G"}, {{K::ChecksumMalformed, 1}}, 0, 1},
        {"blank after the checksum", {"$" + kGgaBody + "*64 "}, {{K::ChecksumMalformed, 1}}, 0, 1},
        {"missing checksum in a log with checksums", {kVtg, "$" + kGgaBody}, {{K::ChecksumMissing, 1}}, 1, 2},
        {"missing checksum in a log without any", {"$" + kGgaBody, "$GPVTG,0.0,T,,M,0.0,N,0.0,K,A"}, {}, 2, 2},
        {"talker and type cut", {Sentence("GPN,00000.0000,E,0,00,0.0,,M,,M,,")}, {{K::BadAddress, 1}}, 0, 1},
        {"lower-case address", {Sentence("gpgga,1")}, {{K::BadAddress, 1}}, 0, 1},
        {"empty address", {Sentence(",1,2")}, {{K::BadAddress, 1}}, 0, 1},
        {"proprietary sentences", {Sentence("PUBX,00,1"), Sentence("PMTK001,314,3"), Sentence("PLCS,REV")}, {}, 3, 3},
        {"proprietary address too long", {Sentence("PSTMCPUXY,1")}, {{K::BadAddress, 1}}, 0, 1},
        {"GGA cut", {Sentence("GPGGA,120000.00,4807.0000,N,01131.0000")}, {{K::TooFewFields, 1}}, 0, 1},
        {"GGA too long", {Sentence(kGgaBody + ",1,2")}, {{K::TooManyFields, 1}}, 0, 1},
        {"RMC of NMEA 2.0, 2.3 and 4.10",
         {Sentence("GPRMC,1,A,1,N,1,E,0,0,010120,,"), Sentence("GPRMC,1,A,1,N,1,E,0,0,010120,,,A"),
          Sentence("GPRMC,1,A,1,N,1,E,0,0,010120,,,A,V")},
         {},
         3,
         3},
        {"GSV with three blocks and with a signal ID",
         {Sentence("GPGSV,3,3,11,01,40,083,46,02,17,308,41,12,07,344,39"),
          Sentence("GPGSV,3,3,11,01,40,083,46,02,17,308,41,12,07,344,39,1")},
         {},
         2,
         2},
        {"GSV without satellites", {Sentence("GPGSV,1,1,00")}, {}, 1, 1},
        {"GSV block cut", {Sentence("GPGSV,3,2,11,25,32,097")}, {{K::TooFewFields, 1}}, 0, 1},
        {"GSV header cut", {Sentence("GPGSV,3,2")}, {{K::TooFewFields, 1}}, 0, 1},
        {"GSV of five blocks",
         {Sentence("GPGSV,3,1,12,01,1,1,1,02,1,1,1,03,1,1,1,04,1,1,1,05,1,1,1")},
         {{K::TooManyFields, 1}},
         0,
         1},
        {"unknown types are not judged", {Sentence("GPXYZ,1"), Sentence("GPABC")}, {}, 2, 2},
        {"two sentences run together",
         {Sentence("GPGSA,A,1,,,,,,,,,,,,,,,") + Sentence("GPVTG,0.0,T,,M,0.0,N,0.0,K,A")},
         {{K::JoinedSentences, 1}},
         2,
         2},
        {"a sentence cut by the next",
         {kVtg, "$GPGSV,3,1,11,23,87,270,,13,68,270,,24,60,270," + kVtg},
         {{K::JoinedSentences, 1}, {K::ChecksumMissing, 1}},
         2,
         3},
        {"NUL bytes", {std::string("$GPRMC,000346.03,A,4808\0\0\0   ", 29)}, {{K::BadBytes, 1}, {K::ChecksumMissing, 0}, {K::TooFewFields, 1}}, 0, 1},
        {"a control byte", {std::string("$") + kGgaBody.substr(0, 10) + "\x07" + kGgaBody.substr(10) + "*64"},
         {{K::BadBytes, 1}, {K::ChecksumWrong, 1}}, 0, 1},
        {"free text", {"************ program startup 16:40:33 09-25-2005 ************"}, {{K::NoSentence, 1}}, 0, 0},
        {"binary data", {std::string("\xb5\x62\x01\x07\x5c\x00", 6)}, {{K::NoSentence, 1}}, 0, 0},
        {"the end of a sentence", {",,,,,,,,,,,,,*1E"}, {{K::NoSentence, 1}}, 0, 0},
        {"comments of logging tools", {"# Name: GPS-320FW", "#        $GPGSV,3,3,12,2,40,16,00,090,*72"}, {}, 0, 0},
        {"data before the sentence", {std::string("\xb5\x62\x01", 3) + kGga, "garbage" + kGga},
         {{K::DataBeforeSentence, 2}}, 2, 2},
    };
    return cases;
}

// Every case expects the exact number of findings of every kind, so a finding too many fails just
// as a missing one does.
TEST(SentenceCheck, FindsWhatIsWrongWithEachLine) {
    for (const TLineCase& c : LineCases()) {
        SCOPED_TRACE(c.Name);
        // A new check for each case, because the lines of a log influence each other: a sentence
        // without a checksum is a finding only if the log has checksums elsewhere.
        TSentenceCheck check;
        TFindings findings;
        int sound = 0;
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            // The first argument counts from 0, the third is the line number from 1 that a finding
            // reports.
            check.TakeLine(static_cast<int>(i), c.Lines[i], static_cast<int>(i) + 1, findings);
            // Sound() holds the sentences of the line just taken and no earlier ones, so it is
            // added up after each line. One line can add two, as when two whole sentences run
            // together.
            sound += static_cast<int>(check.Sound().size());
        }
        TCheckReport report;
        // Finish puts the totals into the report. Both the findings and report.Sentences are read
        // after it.
        check.Finish(report, findings);
        for (int k = 0; k < kCheckKindCount; ++k) {
            const auto kind = static_cast<K>(k);
            const auto it = c.Kinds.find(kind);
            // A kind that the case does not name is expected 0 times.
            EXPECT_EQ(findings.Count(kind), it == c.Kinds.end() ? 0 : it->second) << KindId(kind);
        }
        EXPECT_EQ(sound, c.Sound);
        EXPECT_EQ(report.Sentences, c.Sentences);
    }
}

// The messages are compared word for word, in the order in which the list returns them. Places in
// a line count from 1: the GSA sentence takes 1 + 24 + 3 = 28 bytes, so the second "$" stands at
// 29. The cut GSV has 7 fields, 4 of the header and 3 of a block that needs 4.
TEST(SentenceCheck, TellsWhatItFound) {
    TSentenceCheck check;
    TFindings findings;
    const std::vector<std::string> lines = {
        "$" + kGgaBody + "*65",
        "$" + kGgaBody + "*6",
        Sentence("GPN,00000.0000,E,0,00,0.0,,M,,M,,"),
        Sentence("GPGGA,120000.00,4807.0000,N,01131.0000"),
        Sentence("GPGSV,3,2,11,25,32,097"),
        std::string("$GPRMC,000346.03,A,4808\0\0\0   ", 29),
        Sentence("GPGSA,A,1,,,,,,,,,,,,,,,") + kVtg,
        "garbage" + kGga,
        ",,,,,,,,,,,,,*1E",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        check.TakeLine(static_cast<int>(i), lines[i], static_cast<int>(i) + 1, findings);
    }
    TCheckReport report;
    check.Finish(report, findings);
    std::vector<std::string> texts;
    // The line number goes in front of the text, so that a right message on the wrong line fails
    // too.
    for (const TCheckFinding& f : findings.List()) texts.push_back(std::to_string(f.Line) + " " + f.Text);
    // The computed sums by python3: GGA 64, "GPN,..." 30.
    const std::vector<std::string> expected = {
        "1 gelesen 65, berechnet 64 (GPGGA)",
        "2 \"*6\" ist keine zweistellige Hexzahl (GPGGA)",
        "3 Kennung \"GPN\" ung\xFCltig",
        "4 GGA mit 5 statt 15 Feldern",
        "5 GSV mit 7 Feldern: letzter Satellitenblock unvollst\xE4ndig",
        "6 GPRMC ohne Pr\xFC" "fsumme",
        "6 NUL an Stelle 24, 3 ung\xFCltige Zeichen",
        "6 RMC mit 4 statt 12 bis 14 Feldern",
        "7 2 S\xE4tze in einer Zeile, das zweite \"$\" an Stelle 29",
        "8 7 Byte vor dem ersten \"$\"",
        "9 Ende eines Satzes ohne seinen Anfang (16 Zeichen)",
    };
    // The umlauts are single bytes, \xFC and \xE4, not UTF-8. One literal is split after \xFC
    // because the "f" that follows is itself a hex digit and would be read as part of the escape.
    EXPECT_EQ(texts, expected);
    // Each finding keeps its line as read.
    EXPECT_EQ(findings.List()[0].Raw, lines[0]);
}

// The common line goes through one pass of sixteen bytes at a time; lines of
// every length around the block size must come out as the careful path
// says. A sentence whose body is N bytes long, right or wrong by one bit.
TEST(SentenceCheck, AgreesOnEveryLength) {
    // Lengths 1 to 5 give the same body of 5 bytes, the shortest used. With "$", "*" and two
    // digits the sentences are 9 to 74 bytes long, which crosses several blocks of sixteen.
    for (int length = 1; length <= 70; ++length) {
        // The leading P makes the address a proprietary one, whose number of fields is not judged.
        // The body can therefore have as many commas as its length brings.
        std::string body = "PABCD";
        while (static_cast<int>(body.size()) < length) body += (body.size() % 3 == 0) ? ',' : static_cast<char>('A' + body.size() % 26);
        body.resize(static_cast<std::size_t>(std::max(length, 5)));
        const std::string good = Sentence(body);
        std::string bad = good;
        // The last digit is replaced by another that is still a hex digit, so the checksum is
        // wrong but not malformed.
        bad[bad.size() - 1] = bad.back() == '0' ? '1' : '0';
        std::string control = good;
        // The middle of the sentence lies before the "*" for each length used here, so the control
        // byte alters the computed sum as well.
        control[control.size() / 2] = '\x01';
        SCOPED_TRACE(good);
        TSentenceCheck check;
        TFindings findings;
        check.TakeLine(0, good, 1, findings);
        ASSERT_EQ(check.Sound().size(), 1u);
        // All reads of s come before the next TakeLine, which replaces the sentences of the line
        // before.
        const TSentence& s = check.Sound()[0];
        // Text starts with the "$" and ends before the "*".
        EXPECT_EQ(s.Text, "$" + body);
        // The commas as counted here.
        int commas = 0;
        for (char c : body) commas += c == ',';
        EXPECT_EQ(s.Fields, commas + 1);
        // The expected field is cut out by a plain walk over the text that counts commas. Field 0
        // includes the "$", and k runs up to commas inclusive, as there is one field more than
        // commas.
        for (int k = 0; k <= commas; ++k) {
            std::string field;
            int at = 0;
            for (char c : "$" + body) {
                if (c == ',') {
                    ++at;
                } else if (at == k) {
                    field += c;
                }
            }
            EXPECT_EQ(s.Field(k), field) << "field " << k;
        }
        check.TakeLine(1, bad, 2, findings);
        // An empty list also shows that the sound sentence of the line before has been dropped.
        EXPECT_EQ(check.Sound().size(), 0u);
        check.TakeLine(2, control, 3, findings);
        EXPECT_EQ(check.Sound().size(), 0u);
        // The total is 2: one for the line with the changed digit and one for the control byte,
        // which no longer fits the sum.
        EXPECT_EQ(findings.Count(K::ChecksumWrong), 1 + (control.find('\x01') < control.find('*') ? 1 : 0));
        EXPECT_EQ(findings.Count(K::BadBytes), 1);
    }
}

// The last line holds two sentences, and both count under their own address. The GNGGA has only
// two fields, far too few for a GGA, yet it still counts here and in ChecksumOk, since its
// checksum is right.
TEST(SentenceCheck, CountsSentencesByAddress) {
    TSentenceCheck check;
    TFindings findings;
    const std::vector<std::string> lines = {kGga, kGga, kVtg, Sentence("PUBX,00"), Sentence("GNGGA,1") + kGga};
    for (std::size_t i = 0; i < lines.size(); ++i) check.TakeLine(static_cast<int>(i), lines[i], 1, findings);
    TCheckReport report;
    check.Finish(report, findings);
    // The list is sorted by address and not by first appearance: GNGGA comes last in the log and
    // first here.
    ASSERT_EQ(report.SentenceTypes.size(), 4u);
    EXPECT_EQ(report.SentenceTypes[0].Address, "GNGGA");
    EXPECT_EQ(report.SentenceTypes[0].Count, 1);
    EXPECT_EQ(report.SentenceTypes[1].Address, "GPGGA");
    EXPECT_EQ(report.SentenceTypes[1].Count, 3);
    EXPECT_EQ(report.SentenceTypes[2].Address, "GPVTG");
    EXPECT_EQ(report.SentenceTypes[3].Address, "PUBX");
    // Five lines, six sentences: three GPGGA, one GPVTG, one PUBX and one GNGGA.
    EXPECT_EQ(report.Sentences, 6);
    EXPECT_EQ(report.ChecksumOk, 6);
}

}  // namespace
}  // namespace velomar
