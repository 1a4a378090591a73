// Cutting a receiver's stream into its protocols' pieces: UBX frames, NMEA
// lines, RTCM 3 frames, header lines and the bytes between. The counts below
// are counted by hand from the bytes each case puts together.

#include <gtest/gtest.h>

#include <string>

#include "import/ubx_stream.h"
#include "ubx_test_frames.h"

namespace velomar {
namespace {

using test::Frame;
using test::TPayload;

// A frame whose payload bytes begin no piece of any protocol.
std::string Plain(int id, int size) {
    TPayload p;
    for (int i = 0; i < size; ++i) p.U1(0x40 + (i % 20));
    return Frame(0x01, id, p.Bytes());
}

// The RTCM 3 message 1005 of the standard's example: 19 bytes, CRC 36 0B 98.
const std::string kRtcm1005 = std::string("\xD3\x00\x13\x3E\xD7\xD3\x02\x02\x98\x0E\xDE\xEF\x34\xB4\xBD\x62\xAC\x09\x41"
                                          "\x98\x6F\x33\x36\x0B\x98",
                                          25);

struct StreamCase {
    const char* name;
    std::string bytes;
    int ubx, nmea, rtcm, comments, badChecksum, badLength, cut;
    int strayBytes;
};

std::string Corrupted(std::string frame, std::size_t at) {
    frame[at] = static_cast<char>(frame[at] ^ 0x01);
    return frame;
}

class UbxStreamCases : public ::testing::TestWithParam<StreamCase> {};

TEST_P(UbxStreamCases, CountsEachPiece) {
    const StreamCase& c = GetParam();
    TUbxStream stream(c.bytes);
    std::size_t covered = 0;
    int pieces = 0;
    for (TStreamPiece piece = stream.Next(); piece != TStreamPiece::End; piece = stream.Next()) {
        ASSERT_GE(stream.Offset(), covered) << "pieces go forward";
        ASSERT_LE(stream.Offset() + stream.Size(), c.bytes.size());
        covered = stream.Offset() + stream.Size();
        ASSERT_LT(++pieces, 10000);
    }
    const TStreamCounts& n = stream.Counts();
    EXPECT_EQ(n.Of(TStreamPiece::Ubx), c.ubx);
    EXPECT_EQ(n.Of(TStreamPiece::Nmea), c.nmea);
    EXPECT_EQ(n.Of(TStreamPiece::Rtcm), c.rtcm);
    EXPECT_EQ(n.Of(TStreamPiece::Comment), c.comments);
    EXPECT_EQ(n.Of(TStreamPiece::BadChecksum), c.badChecksum);
    EXPECT_EQ(n.Of(TStreamPiece::BadLength), c.badLength);
    EXPECT_EQ(n.Of(TStreamPiece::Cut), c.cut);
    EXPECT_EQ(n.StrayBytes, static_cast<std::uint64_t>(c.strayBytes));
}

const std::string kGpTxt = "$GPTXT,01,01,02,ANTSTATUS=OK*3B\r\n";

INSTANTIATE_TEST_SUITE_P(
    Streams, UbxStreamCases,
    ::testing::Values(
        StreamCase{"TwoFrames", Plain(0x07, 12) + Plain(0x35, 8), 2, 0, 0, 0, 0, 0, 0, 0},
        StreamCase{"TextHeader", "# Name: x\n# Device: y\r\n" + Plain(0x07, 4) + Plain(0x07, 4), 2, 0, 0, 2, 0, 0, 0, 0},
        // '#' in the middle of a line is no header line.
        StreamCase{"HashAfterFrame", Plain(0x07, 4) + "#x" + Plain(0x07, 4), 2, 0, 0, 0, 0, 0, 0, 2},
        StreamCase{"NmeaAndRtcmBetween", Plain(0x07, 4) + kGpTxt + kRtcm1005 + Plain(0x07, 4) + kGpTxt, 2, 2, 1, 0, 0,
                   0, 0, 0},
        // One bit of the RTCM frame's CRC wrong: all its 25 bytes stray (the
        // second D3 in it claims 514 bytes).
        StreamCase{"RtcmWithBadCrc", Corrupted(kRtcm1005, 24), 0, 0, 0, 0, 0, 0, 0, 25},
        // The frame cut after 10 of its 20 bytes, at the end of the file: the
        // B5 is the cut frame, the 9 bytes behind it stray.
        StreamCase{"CutAtTheEnd", Plain(0x07, 4) + Plain(0x07, 12).substr(0, 10), 1, 0, 0, 0, 0, 0, 1, 9},
        StreamCase{"OnlySyncAtTheEnd", Plain(0x07, 4) + "\xB5\x62", 1, 0, 0, 0, 0, 0, 1, 1},
        // A wrong payload byte: the frame's B5 is passed over, its other 19 bytes stray.
        StreamCase{"BadChecksum", Corrupted(Plain(0x07, 12), 10) + Plain(0x07, 4), 1, 0, 0, 0, 1, 0, 0, 19},
        // A length of 65,535: the header's B5 passed over, its 5 other bytes
        // stray, the frame behind it read.
        StreamCase{"LengthOf65535", std::string("\xB5\x62\x01\x07\xFF\xFF", 6) + Plain(0x07, 4), 1, 0, 0, 0, 0, 1, 0, 5},
        // B5 62 inside a payload belongs to its frame.
        StreamCase{"SyncInsidePayload", Frame(0x01, 0x07, std::string("\xB5\x62\x01\x07\x04\x00", 6)) + Plain(0x07, 4),
                   2, 0, 0, 0, 0, 0, 0, 0},
        StreamCase{"StrayBytes", std::string("\x01\x02\x03", 3) + Plain(0x07, 4) + "xyz", 1, 0, 0, 0, 0, 0, 0, 6},
        // A '$' line of more than 1,024 bytes is no NMEA line.
        StreamCase{"OverlongLine", "$" + std::string(1100, 'A') + "\n", 0, 0, 0, 0, 0, 0, 0, 1101},
        StreamCase{"Empty", "", 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(UbxStream, HandsOutTheFrameMessageAndPayload) {
    const std::string payload = TPayload().U4(123456).U1(9).Bytes();
    const std::string bytes = "$GPTXT,x*00\n" + Frame(0x0A, 0x38, payload);
    TUbxStream stream(bytes);
    ASSERT_EQ(stream.Next(), TStreamPiece::Nmea);
    EXPECT_EQ(stream.Size(), 12u);
    ASSERT_EQ(stream.Next(), TStreamPiece::Ubx);
    EXPECT_EQ(stream.Offset(), 12u);
    EXPECT_EQ(stream.Size(), payload.size() + 8);
    EXPECT_EQ(stream.Message(), 0x0A38);
    EXPECT_EQ(stream.Payload(), payload);
    EXPECT_EQ(stream.Next(), TStreamPiece::End);
}

TEST(UbxStream, ChecksumsOfKnownFrames) {
    // UBX-CFG-MSG poll of NAV-PVT as u-center writes it: B5 62 06 01 02 00 01 07 11 3A.
    EXPECT_EQ(UbxChecksum(std::string("\x06\x01\x02\x00\x01\x07", 6)), 0x113A);
    EXPECT_EQ(Crc24q(kRtcm1005.substr(0, 22)), 0x360B98u);
}

struct HeadCase {
    const char* name;
    std::string bytes;
    int frames;
    bool navigation;
};

class UbxHeadCases : public ::testing::TestWithParam<HeadCase> {};

TEST_P(UbxHeadCases, SeesFramesInTheFirst64KiB) {
    const TUbxHead head = ScanUbxHead(GetParam().bytes);
    EXPECT_EQ(head.Frames, GetParam().frames);
    EXPECT_EQ(head.Navigation, GetParam().navigation);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, UbxHeadCases,
    ::testing::Values(HeadCase{"Pvt", Plain(0x07, 8) + Plain(0x35, 8), 2, true},
                      HeadCase{"Sol", Plain(0x06, 8), 1, true},
                      HeadCase{"PosLlh", Plain(0x02, 8), 1, true},
                      HeadCase{"MonitorOnly", Frame(0x0A, 0x09, "ab") + Frame(0x0A, 0x38, "cd"), 2, false},
                      HeadCase{"AfterNmea", kGpTxt + kGpTxt + Plain(0x07, 8), 1, true},
                      HeadCase{"BeyondTheHead", std::string(64 * 1024, 'x') + Plain(0x07, 8), 0, false},
                      HeadCase{"Text", "$GPGGA,1\n$GPRMC,2\n", 0, false}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velomar
