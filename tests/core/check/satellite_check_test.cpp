// The checks of the satellite sentences: GSV groups, satellites in view,
// satellites in use that no GSV lists, and the figures per system and satellite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_fixture.h"

namespace velomar {
namespace {

using test::Gga;
using test::Log;
using test::RunCheck;
using test::Sentence;
using K = TCheckKind;

// A GSV message: blocks "PRN,elevation,azimuth,SNR".
std::string Gsv(const char* talker, int total, int number, int inView, const std::vector<std::string>& blocks) {
    std::string body = std::string(talker) + "GSV," + std::to_string(total) + "," + std::to_string(number) + ",";
    if (inView < 10) body += '0';
    body += std::to_string(inView);
    for (const std::string& b : blocks) {
        body += ',';
        body += b;
    }
    return Sentence(body);
}

// A GSA of the numbers given (empty fields after them), with a system ID when SystemId > 0.
std::string Gsa(const char* talker, const std::vector<int>& numbers, int systemId = 0) {
    std::string body = std::string(talker) + "GSA,A,3";
    for (int i = 0; i < 12; ++i) {
        body += ",";
        if (i >= static_cast<int>(numbers.size())) continue;
        const int n = numbers[static_cast<std::size_t>(i)];
        if (n < 10) body += '0';
        body += std::to_string(n);
    }
    body += ",2.5,1.3,2.1";
    if (systemId > 0) {
        body += ',';
        body += std::to_string(systemId);
    }
    return Sentence(body);
}

const std::string kT1 = Gga("120000.00"), kT2 = Gga("120001.00"), kT3 = Gga("120002.00"), kT4 = Gga("120003.00");

struct TGroupCase {
    const char* Name;
    std::vector<std::string> Lines;
    int Incomplete;
    int Mismatch;
    std::string Text;  // of the first finding, when there is one
    int Line;          // its editor line
};

TEST(SatelliteCheck, JudgesGsvGroups) {
    const std::string a = "04,40,083,46", b = "05,17,308,41", c = "09,07,344,39", d = "12,55,120,44", e = "13,20,200,30";
    const std::vector<TGroupCase> cases = {
        {"complete", {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GP", 2, 2, 5, {e}), kT2}, 0, 0, "", 0},
        {"middle message lost",
         {kT1, Gsv("GP", 3, 1, 9, {a, b, c, d}), Gsv("GP", 3, 3, 9, {e}), kT2}, 1, 0,
         "Nachricht 2 von 3 fehlt", 2},
        {"last message lost before the next second",
         {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), kT2, kT3}, 1, 0, "Nachricht 2 von 2 fehlt", 2},
        {"first messages lost",
         {kT1, kT2, Gsv("GP", 3, 3, 9, {e}), kT3}, 1, 0, "Nachrichten 1 bis 2 von 3 fehlen", 3},
        {"a new group before the last ended",
         {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GL", 1, 1, 1, {"65,10,10,20"}), kT2}, 1, 0,
         "Nachricht 2 von 2 fehlt", 2},
        {"a group passing from talker to talker",
         {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GL", 2, 2, 5, {"65,10,10,20"}), kT2}, 0, 0, "", 0},
        {"cut by the start of the recording",
         {Gsv("GP", 3, 2, 9, {a, b, c, d}), Gsv("GP", 3, 3, 9, {e}), kT1, kT2}, 0, 0, "", 0},
        {"cut by the end of the recording", {kT1, kT2, Gsv("GP", 2, 1, 5, {a, b, c, d})}, 0, 0, "", 0},
        {"a message written twice in a row",
         {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GP", 2, 2, 5, {e}), kT2},
         0, 0, "", 0},
        {"more in view than listed",
         {kT1, Gsv("GP", 2, 1, 6, {a, b, c, d}), Gsv("GP", 2, 2, 6, {e}), kT2}, 0, 1,
         "6 Satelliten in Sicht gemeldet, 5 gelistet", 2},
        {"the messages disagree",
         {kT1, Gsv("GP", 2, 1, 5, {a, b, c, d}), Gsv("GP", 2, 2, 6, {e}), kT2}, 0, 1,
         "Die Nachrichten melden 5 und 6 Satelliten in Sicht, gelistet 5", 2},
        {"padding blocks are no satellites",
         {kT1, Gsv("GP", 1, 1, 2, {a, b, ",,,", ",,,"}), kT2}, 0, 0, "", 0},
        {"a number beyond the total",
         {kT1, Gsv("GP", 2, 3, 5, {a}), kT2}, 1, 0, "Nachricht \"3\" von \"2\" passt in keine Gruppe", 2},
    };
    for (const TGroupCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        const TCheckReport r = RunCheck(Log(tc.Lines)).Report;
        EXPECT_EQ(r.Findings.Count(K::GsvIncomplete), tc.Incomplete);
        EXPECT_EQ(r.Findings.Count(K::InViewMismatch), tc.Mismatch);
        const auto found = test::FindingsOf(r, tc.Incomplete > 0 ? K::GsvIncomplete : K::InViewMismatch);
        if (!tc.Text.empty()) {
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(found[0].Text, tc.Text);
            EXPECT_EQ(found[0].Line, tc.Line);
            EXPECT_EQ(found[0].Raw, tc.Lines[static_cast<std::size_t>(tc.Line - 1)]);
        }
    }
}

TEST(SatelliteCheck, FindsSatellitesUsedThatNoGsvLists) {
    const std::string a = "04,40,083,46", b = "05,17,308,41";
    // Second 2 uses 04, 05 and 09, lists 04 and 05; second 3 lists nothing; the
    // last second is cut by the end of the recording.
    const std::vector<std::string> lines = {
        kT1, Gsa("GP", {4, 5}), Gsv("GP", 1, 1, 2, {a, b}),
        kT2, Gsa("GP", {4, 5, 9}), Gsv("GP", 1, 1, 2, {a, b}),
        kT3, Gsa("GP", {4, 5, 9}),
        kT4, Gsa("GP", {4, 5, 9, 12}), Gsv("GP", 1, 1, 2, {a, b}),
    };
    const TCheckReport r = RunCheck(Log(lines)).Report;
    const auto found = test::FindingsOf(r, K::UsedNotListed);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Line, 5);
    EXPECT_EQ(found[0].Position, 1);
    EXPECT_EQ(found[0].Text, "G09 benutzt, in keiner GSV-Nachricht der Sekunde");
    EXPECT_EQ(r.SatelliteSeconds, 4);
}

TEST(SatelliteCheck, KnowsTheSystemsOfTodaysReceivers) {
    // A GN GSA of GLONASS by its system ID, one of GPS numbers with SBAS and
    // GLONASS numbers, a GL GSV and a GA GSV: every used satellite is listed.
    const std::vector<std::string> lines = {
        kT1,
        Gsa("GN", {65, 66}, 2),
        Gsa("GN", {4, 46, 70}),
        Gsa("GA", {11}),
        Gsv("GP", 1, 1, 2, {"04,40,083,46", "46,30,200,40"}),
        Gsv("GL", 1, 1, 3, {"65,40,083,30", "66,17,308,36", "70,10,010,"}),
        Gsv("GA", 1, 1, 1, {"11,40,083,44"}),
        kT2,
        kT3,
    };
    const TCheckReport r = RunCheck(Log(lines)).Report;
    EXPECT_EQ(r.Findings.Count(K::UsedNotListed), 0);
    EXPECT_EQ(r.Findings.Count(K::GsvIncomplete), 0);
    EXPECT_EQ(r.Findings.Count(K::InViewMismatch), 0);
    // Per system: listings, SNRs and their mean and top, counted by hand.
    ASSERT_EQ(r.Systems.size(), 4u);
    EXPECT_EQ(r.Systems[0].System, TGnssSystem::GPS);
    EXPECT_EQ(r.Systems[0].Listings, 1);
    EXPECT_DOUBLE_EQ(r.Systems[0].SnrMean(), 46);
    EXPECT_EQ(r.Systems[1].System, TGnssSystem::GLONASS);
    EXPECT_EQ(r.Systems[1].Listings, 3);
    EXPECT_EQ(r.Systems[1].SnrCount, 2);  // 70 has no SNR
    EXPECT_DOUBLE_EQ(r.Systems[1].SnrMean(), 33);
    EXPECT_EQ(r.Systems[1].SnrMax, 36);
    EXPECT_EQ(r.Systems[2].System, TGnssSystem::Galileo);
    EXPECT_EQ(r.Systems[3].System, TGnssSystem::SBAS);
    // Every satellite listed and used once.
    std::vector<std::string> names;
    for (const TSatelliteUse& s : r.Satellites) {
        names.push_back(SatelliteName(s.System, s.Number) + " " + std::to_string(s.Listed) + "/" +
                        std::to_string(s.Used));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"G04 1/1", "R65 1/1", "R66 1/1", "R70 1/1", "E11 1/1", "S46 1/1"}));
}

TEST(SatelliteCheck, CountsEachSatelliteOncePerSecond) {
    // 04 in two messages of one second (two signals) and used by two GSA.
    const std::vector<std::string> lines = {
        kT1, Gsa("GP", {4}), Gsa("GP", {4}), Gsv("GP", 1, 1, 1, {"04,40,083,46"}), Gsv("GP", 1, 1, 1, {"04,40,083,40"}),
        kT2, Gsa("GP", {4}), Gsv("GP", 1, 1, 1, {"04,40,083,46"}),
        kT3,
    };
    const TCheckReport r = RunCheck(Log(lines)).Report;
    ASSERT_EQ(r.Satellites.size(), 1u);
    EXPECT_EQ(r.Satellites[0].Listed, 2);
    EXPECT_EQ(r.Satellites[0].Used, 2);
    EXPECT_EQ(r.Systems[0].Listings, 3);
    EXPECT_DOUBLE_EQ(r.Systems[0].SnrMean(), (46 + 40 + 46) / 3.0);
}

TEST(SatelliteCheck, ReadsOnlySoundSentences) {
    // The second GSV message has a wrong checksum: its satellites do not count,
    // and the group misses it.
    std::string damaged = Gsv("GP", 2, 2, 5, {"13,20,200,30"});
    damaged.back() = damaged.back() == '0' ? '1' : '0';
    const std::vector<std::string> lines = {kT1, Gsv("GP", 2, 1, 5, {"04,1,1,1", "05,1,1,1", "09,1,1,1", "12,1,1,1"}),
                                            damaged, kT2, kT3};
    const TCheckReport r = RunCheck(Log(lines)).Report;
    EXPECT_EQ(r.Findings.Count(K::ChecksumWrong), 1);
    EXPECT_EQ(r.Findings.Count(K::GsvIncomplete), 1);
    EXPECT_EQ(r.Satellites.size(), 4u);
}

}  // namespace
}  // namespace velomar
