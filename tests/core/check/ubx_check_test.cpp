// The log check of UBX logs: broken frames and stray bytes as findings with
// the counts per message, and interference as the receiver reports it. The
// streams are put together from frames; what each case expects is counted
// from its pieces by hand.

#include <gtest/gtest.h>

#include <string>

#include "check/check_json.h"
#include "check_fixture.h"
#include "export/text_out.h"
#include "platform/format_settings.h"
#include "ubx_test_frames.h"

namespace velomar {
namespace {

using namespace test;

// Milliseconds since the start of the GPS week: 4 days and 12 hours, 345600000 + 43200000.
constexpr std::uint32_t kNoon = 388800000;

// One second of a receiver as four frames: NAV-PVT, NAV-STATUS, NAV-EOE and, after the end of the
// epoch, MON-RF. k moves the time of week and the seconds field together, so it has to stay below
// 60. NAV-PVT has to stay in front, because the test of broken frames changes and cuts it by its
// offset.
std::string Epoch(int k, const TRfBlock& rf = {}, int spoof = 1) {
    TPvt p;
    p.ITow = kNoon + 1000 * static_cast<std::uint32_t>(k);
    p.Sec = k;
    return NavPvt(p) + NavStatus(p.ITow, spoof) + NavEoe(p.ITow) + MonRf({rf});
}

class UbxCheckTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so these settings are in place before the body
    // runs and apply to the message texts it compares.
    TScopedFormatSettings german{TFormatSettings::German()};
};

TEST_F(UbxCheckTest, BrokenFramesAndStrayBytes) {
    std::string bad = Epoch(1);
    // The header takes 6 bytes, so index 20 is byte 14 of the payload. One flipped bit leaves the
    // length intact and spoils only the checksum.
    bad[20] = static_cast<char>(bad[20] ^ 0x10);  // inside NAV-PVT's payload
    // A header that announces 0xFFFF = 65535 bytes of payload, far more than the stream has left.
    // The reader must not skip that far, or the frames of epoch 2 would be lost.
    const std::string claim("\xB5\x62\x01\x35\xFF\xFF", 6);
    // NAV-DOP with 20 bytes instead of 18.
    const std::string longDop = Frame(0x01, 0x04, TPayload().U4(kNoon).Zeros(16).Bytes());
    // The order matters for the counts: epoch 2 comes after all the damage and shows that reading
    // finds its way back, while the cut frame has to be last.
    const std::string bytes = Epoch(0) + longDop + bad + "junk" + claim + Epoch(2) + Epoch(3).substr(0, 50);
    const TCheckRun run = RunCheck(bytes);
    ASSERT_TRUE(run.Result.Ok) << run.Result.Message;
    const TUbxSummary& u = run.Report.Ubx;
    EXPECT_TRUE(u.Checked);
    // Epoch 0: 4 frames, the long NAV-DOP, epoch 1 without its NAV-PVT: 3, epoch 2: 4,
    // of epoch 3 NAV-PVT is cut (100 bytes): none.
    EXPECT_EQ(u.Frames, 12);
    EXPECT_EQ(u.ChecksumWrong, 1);
    EXPECT_EQ(u.Cut, 1);
    EXPECT_EQ(u.BadLength, 1);
    EXPECT_EQ(u.BeyondLayout, 1);
    const TFindings& f = run.Report.Findings;
    EXPECT_EQ(f.Count(TCheckKind::UbxChecksum), 1);
    EXPECT_EQ(f.Count(TCheckKind::UbxCut), 1);
    // Two findings of one kind from two counters: the impossible length of the claim and the
    // NAV-DOP that is longer than its layout. The latter still counts as a frame.
    EXPECT_EQ(f.Count(TCheckKind::UbxLength), 2);
    EXPECT_GE(f.Count(TCheckKind::UbxStray), 3) << "the broken frame's rest, the junk, the claim's header";
    ASSERT_FALSE(u.Messages.empty());
    EXPECT_EQ(u.Messages.front().Address, "NAV-STATUS");
    // NAV-STATUS is whole in epochs 0, 1 and 2. NAV-PVT would give only 2, as it is broken in
    // epoch 1 and cut in epoch 3.
    EXPECT_EQ(u.Messages.front().Count, 3);
}

TEST_F(UbxCheckTest, InterferenceStretches) {
    // Jamming above 50 in epochs 2-4 (peak 200), the AGC far down in 3-4,
    // the antenna open in 6, spoofing in 7-8.
    std::string bytes;
    for (int k = 0; k < 10; ++k) {
        TRfBlock rf{12, 5000, 2, 1};
        // Three neighbouring epochs with the values 90, 200 and 90 have to become one finding,
        // placed at the first of them and naming the peak.
        if (k >= 2 && k <= 4) rf.JamInd = k == 3 ? 200 : 90;
        if (k == 3 || k == 4) rf.AgcCnt = 1500;
        if (k == 6) rf.AntStatus = 4;
        bytes += Epoch(k, rf, k == 7 || k == 8 ? 2 : 1);
    }
    const TCheckRun run = RunCheck(bytes);
    ASSERT_TRUE(run.Result.Ok);
    EXPECT_EQ(run.Positions, 10);
    const auto jamming = FindingsOf(run.Report, TCheckKind::Jamming);
    ASSERT_EQ(jamming.size(), 1u);
    // Positions count from 0 and each epoch gives one, so the position equals k.
    EXPECT_EQ(jamming[0].Position, 2);
    EXPECT_NE(jamming[0].Text.find("3 Positionen ab 12:00:02 bis 12:00:04"), std::string::npos) << jamming[0].Text;
    // The literal is split after \xF6 because "c" is a hex digit and would extend the escape.
    EXPECT_NE(jamming[0].Text.find("h\xF6" "chstens 200"), std::string::npos) << jamming[0].Text;
    const auto agc = FindingsOf(run.Report, TCheckKind::AgcUnusual);
    ASSERT_EQ(agc.size(), 1u);
    EXPECT_EQ(agc[0].Position, 3);
    const auto antenna = FindingsOf(run.Report, TCheckKind::Antenna);
    ASSERT_EQ(antenna.size(), 1u);
    EXPECT_EQ(antenna[0].Position, 6);
    EXPECT_NE(antenna[0].Text.find("offen"), std::string::npos);
    const auto spoofing = FindingsOf(run.Report, TCheckKind::Spoofing);
    ASSERT_EQ(spoofing.size(), 1u);
    EXPECT_EQ(spoofing[0].Position, 7);
}

TEST_F(UbxCheckTest, TheJamLimitIsAnOption) {
    std::string bytes;
    // Only epoch 1 stands out, with 40: under the default limit, so no finding, but over the 30
    // set below.
    for (int k = 0; k < 4; ++k) bytes += Epoch(k, {k == 1 ? 40 : 10, 5000, 2, 1});
    EXPECT_EQ(RunCheck(bytes).Report.Findings.Count(TCheckKind::Jamming), 0);
    TCheckOptions options;
    options.Interference.JammingIndicator = 30;
    EXPECT_EQ(RunCheck(bytes, options).Report.Findings.Count(TCheckKind::Jamming), 1);
}

// For a text log the binary kinds are left out altogether, while a UBX log writes them even when
// their count is 0.
TEST_F(UbxCheckTest, TheJsonOfATextLogHasNoBinaryKinds) {
    const TCheckRun nmea = RunCheck(Log({Gga("120000.00"), Gga("120001.00"), Gga("120002.00")}));
    const TCheckRun ubx = RunCheck(Epoch(0) + Epoch(1));
    auto json = [](const TCheckRun& run) {
        std::string text;
        TTextOut out([&text](const char* data, std::size_t size) {
            text.append(data, size);
            return true;
        });
        WriteCheckJson(run.Report, "x", out);
        // The flush has to come before the return, because text holds only what the writer has
        // already handed to the lambda.
        out.Flush();
        return text;
    };
    const std::string a = json(nmea), b = json(ubx);
    EXPECT_EQ(a.find("\"ubx\""), std::string::npos);
    EXPECT_EQ(a.find("\"jamming\""), std::string::npos);
    EXPECT_NE(b.find("\"ubx\": {"), std::string::npos);
    EXPECT_NE(b.find("\"jamming\": 0"), std::string::npos);
    EXPECT_NE(b.find("\"NAV-PVT\": 2"), std::string::npos);
}

}  // namespace
}  // namespace velomar
