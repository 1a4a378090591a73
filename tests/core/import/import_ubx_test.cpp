// The UBX importer on streams put together from frames: what one epoch's
// messages make of a position, and what the receiver says of itself. The
// expected values follow from the fields by hand (a NAV-PVT of 48.137154 N,
// 11.575382 E, 512 m above sea level and 560 m above the ellipsoid; GPS week
// 2307 began on 24 March 2024, day 45375 of the date-time scale).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "import/import_ubx.h"
#include "import/load_log.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "ubx_test_frames.h"

namespace velomar {
namespace {

using namespace test;

// One second as a fraction of a day, the unit of Time: a count of seconds since midnight times
// this value gives the expected time, 12 * 3600 * kDay = 0.5 for noon.
constexpr double kDay = 1.0 / 86400;
// 388800 seconds are 4.5 days after the week's start on Sunday.
constexpr std::uint32_t kNoon = 388800000;  // Thursday 12:00:00 of the GPS week, ms

class ImportUbxTest : public ::testing::Test {
protected:
    // Goes through ImportLogLines, so the format detection is part of what is checked. Tests that
    // need the importer's own counters call TImportUBX directly. The track is not cleared here; a
    // second Load in one test needs a Clear before it.
    TLoadResult Load(const std::string& bytes, const TImportOptions& options = {}) {
        lines.LoadFromBytes(bytes, !options.ModernLogs);
        return ImportLogLines(lines, track, progress, options);
    }
    const TGPSPos& Pos(int index) const {
        // EXPECT_NE records the failure but does not leave the function, so a missing position
        // must still yield something to refer to. The static default object keeps the caller from
        // reading through a null pointer.
        static const TGPSPos none;
        const TGPSPos* p = track.Get(index);
        EXPECT_NE(p, nullptr) << "no position " << index;
        return p != nullptr ? *p : none;
    }
    double Value(TValueKind kind, int index) const { return track.Value(kind, index, TTrackSettings{}); }

    // Declared first, so the settings are in force before the other members are built and until
    // they are gone.
    TScopedFormatSettings formats{TFormatSettings::German()};
    TRecordingProgress progress;
    TLogLines lines;
    TGPSPosList track;
};

// Sets the time of week and the UTC second and leaves the other fields at their defaults. The two
// are independent fields of the message, so the caller has to advance both for a consistent clock.
TPvt PvtAt(std::uint32_t iTow, int sec) {
    TPvt p;
    p.ITow = iTow;
    p.Sec = sec;
    return p;
}

TEST_F(ImportUbxTest, NavPvtMakesOnePositionPerEpoch) {
    TPvt p = PvtAt(kNoon, 0);
    p.Nano = -1200000;  // 1.2 ms before the second: 11:59:59.999
    // The four messages carry the same time of week and merge into one position; NAV-EOE ends the
    // epoch. The second epoch has none and is completed by the end of the stream.
    std::string bytes = NavPvt(p) + NavDop(kNoon, 123) +
                        NavSat(kNoon, {{0, 5, 41, 60, 120, true}, {6, 3, 0, -5, 300, false}, {2, 11, 35, 20, 45, true}}) +
                        NavEoe(kNoon);
    TPvt second = PvtAt(kNoon + 1000, 1);
    second.Flags = 1 | 2 | (2 << 6);  // differential, carrier phase fixed
    second.SpeedMms = 0;
    bytes += NavPvt(second);
    const TLoadResult r = Load(bytes);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(track.Count(), 2);
    const TGPSPos& a = Pos(0);
    EXPECT_DOUBLE_EQ(a.Lat, 48.137154);
    EXPECT_DOUBLE_EQ(a.Lon, 11.575382);
    EXPECT_DOUBLE_EQ(a.Height, 512.0);
    // The height above the ellipsoid less the height above sea level: 560 - 512 = 48.
    EXPECT_NEAR(a.GeoidSep, 48.0, 1e-9);
    EXPECT_EQ(a.Quality, 1);
    // Eight is not the number of NAV-SAT entries marked as used, which is two. The satellites in
    // view, on the other hand, are the three entries of NAV-SAT.
    EXPECT_EQ(a.SatsInUse, 8);
    EXPECT_EQ(a.SatsInView, 3);
    EXPECT_DOUBLE_EQ(a.HDOP, 1.23);
    EXPECT_DOUBLE_EQ(a.Speed, 18.0);
    // Thursday is the fourth day after the Sunday the week began on: 45375 + 4.
    EXPECT_EQ(a.Date, 45379);
    // The time is rounded to milliseconds: noon less 1.2 ms is 43199.9988 s and becomes 43199.999
    // s. The tolerance is under 10 microseconds, so a time without rounding would fail.
    EXPECT_NEAR(a.Time, (12 * 3600 - 0.001) * kDay, 1e-10);
    ASSERT_EQ(a.Satellites.Count(), 3);
    const TSatellit glonass = a.Satellites.At(1);
    EXPECT_EQ(glonass.System, TGnssSystem::GLONASS);
    EXPECT_EQ(glonass.PRN, 3);
    EXPECT_EQ(glonass.SNR, -1) << "no C/N0: not tracked";
    EXPECT_EQ(glonass.Elevation, -5);
    EXPECT_EQ(glonass.Azimuth, 300);
    EXPECT_FALSE(glonass.InUse);
    EXPECT_EQ(a.Satellites.At(2).System, TGnssSystem::Galileo);
    EXPECT_TRUE(a.Satellites.At(2).InUse);
    EXPECT_NEAR(Value(vk::HorizontalAccuracy, 0), 1.5, 1e-6);
    EXPECT_NEAR(Value(vk::VerticalAccuracy, 0), 2.5, 1e-6);
    EXPECT_TRUE(std::isnan(Value(vk::JammingIndicator, 0))) << "no MON message: absent";
    // The second epoch is both differential and carrier phase fixed; the fixed solution wins over
    // the 2 that the differential bit alone would give.
    EXPECT_EQ(Pos(1).Quality, 4);
    EXPECT_NEAR(Pos(1).Time, (12 * 3600 + 1) * kDay, 1e-10);
    // The second epoch has no NAV-SAT: it shows no satellites of the first.
    EXPECT_EQ(Pos(1).Satellites.Count(), 0);
}

TEST_F(ImportUbxTest, FixOfTheEpoch) {
    struct Case {
        int fixType, flags;
        bool invalidLlh;
        double quality;
    };
    // Quality uses the numbers of NMEA's GGA: 1 for a plain fix, 2 differential, 4 fixed and 5
    // float carrier phase, 6 dead reckoning, 0 no fix. Bit 0 of the flags must be set for a fix to
    // count, so type 3 with flags 0 gives 0. An invalid position gives 0 in spite of a good type,
    // and so does type 5, a fix of the time alone.
    const Case cases[] = {{3, 1, false, 1}, {2, 1, false, 1}, {3, 3, false, 2}, {3, 1 | (1 << 6), false, 5},
                          {3, 1 | (2 << 6), false, 4}, {1, 1, false, 6}, {0, 0, false, 0}, {3, 0, false, 0},
                          {3, 1, true, 0}, {5, 1, false, 0}};
    std::string bytes;
    std::uint32_t iTow = kNoon;
    for (const Case& c : cases) {
        // The UTC second stays 0 in all ten messages while the time of week advances, and ten
        // positions are still expected: equal UTC times do not merge epochs.
        TPvt p = PvtAt(iTow, 0);
        p.FixType = c.fixType;
        p.Flags = c.flags;
        p.InvalidLlh = c.invalidLlh;
        bytes += NavPvt(p);
        iTow += 1000;
    }
    ASSERT_TRUE(Load(bytes).Ok);
    // Epochs without a valid fix are kept as positions of quality 0 and not dropped, so the index
    // of a position matches that of its case.
    ASSERT_EQ(track.Count(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Pos(static_cast<int>(i)).Quality, cases[i].quality) << "case " << i;
    }
    // Index 8 is the case with the invalid position; the receiver state keeps that flag beside the
    // quality of 0.
    EXPECT_TRUE(track.ReceiverState(8)->InvalidLlh);
}

TEST_F(ImportUbxTest, NavSolAloneGivesTheEcefPositionAndGpsTimeLessTheLeapSeconds) {
    // The ECEF point of 48.137154 N 11.575382 E, 560 m above the ellipsoid, in cm.
    const std::string bytes = NavTimeGps(kNoon, 2307, 18) + NavSol(kNoon, 2307, 417800777, 85575121, 472748431) +
                              NavTimeGps(kNoon + 1000, 2307, 18) +
                              NavSol(kNoon + 1000, 2307, 417800777, 85575121, 472748431);
    ASSERT_TRUE(Load(bytes).Ok);
    ASSERT_EQ(track.Count(), 2);
    // A tolerance of 1e-7 degrees is about one centimetre on the ground, the resolution of the
    // ECEF coordinates.
    EXPECT_NEAR(Pos(0).Lat, 48.137154, 1e-7);
    EXPECT_NEAR(Pos(0).Lon, 11.575382, 1e-7);
    EXPECT_NEAR(Pos(0).Height, 560.0, 0.01) << "above the ellipsoid";
    EXPECT_EQ(Pos(0).GeoidSep, 0) << "the track's geoid correction applies";
    EXPECT_EQ(Pos(0).SatsInUse, 6);
    EXPECT_EQ(Pos(0).Date, 45379);
    EXPECT_NEAR(Pos(0).Time, (12 * 3600 - 18) * kDay, 1e-10);
    EXPECT_TRUE(std::isnan(Value(vk::HorizontalAccuracy, 0))) << "NAV-SOL has no horizontal estimate";
}

TEST_F(ImportUbxTest, TheLeapSecondsComeFromTheReceiverAndMayChange) {
    // At the end of a day with a leap second the receiver's count goes from
    // 17 to 18: GPS time runs on, UTC stands still for a second.
    std::string bytes;
    const std::uint32_t tows[] = {kNoon, kNoon + 1000, kNoon + 2000};
    const int leaps[] = {17, 18, 18};
    for (int i = 0; i < 3; ++i) {
        // In seconds of the day the three epochs are 43200 - 17 = 43183, 43201 - 18 = 43183 and
        // 43202 - 18 = 43184. The first two share a UTC time and must still remain two positions.
        // A count taken once and kept for the whole log would get the later ones wrong.
        bytes += NavTimeGps(tows[i], 2307, leaps[i]) + NavSol(tows[i], 2307, 417800777, 85575121, 472748431);
    }
    ASSERT_TRUE(Load(bytes).Ok);
    ASSERT_EQ(track.Count(), 3);
    EXPECT_NEAR(Pos(0).Time, (12 * 3600 - 17) * kDay, 1e-10);
    EXPECT_NEAR(Pos(1).Time, (12 * 3600 - 17) * kDay, 1e-10);
    EXPECT_NEAR(Pos(2).Time, (12 * 3600 - 16) * kDay, 1e-10);
}

TEST_F(ImportUbxTest, NavSigsStrongestSignalIsTheSatellitesSnr) {
    const std::string bytes =
        NavPvt(PvtAt(kNoon, 0)) + NavSat(kNoon, {{0, 5, 30, 60, 120, true}, {2, 11, 28, 20, 45, true}}) +
        NavSig(kNoon, {{0, 5, 0, 30}, {0, 5, 7, 44}, {2, 11, 0, 28}, {2, 11, 5, 25}}) + NavPvt(PvtAt(kNoon + 1000, 1));
    ASSERT_TRUE(Load(bytes).Ok);
    ASSERT_EQ(Pos(0).Satellites.Count(), 2);
    EXPECT_EQ(Pos(0).Satellites.At(0).SNR, 44) << "L5 above L1";
    EXPECT_EQ(Pos(0).Satellites.At(1).SNR, 28);
}

TEST_F(ImportUbxTest, MonRfGivesJammingAndAgcFromItsEpochOn) {
    // A jamming stretch: the indicator 10, 10, 120, 140, 10 over five epochs,
    // the second block (L2) lower; the AGC of the first block 4096 of 8191.
    // MON-RF follows its epoch's NAV messages, behind NAV-EOE or without one.
    const int jam[] = {10, 10, 120, 140, 10};
    std::string bytes = NavPvt(PvtAt(kNoon - 1000, 59)) + NavEoe(kNoon - 1000);  // before the first MON-RF
    for (int i = 0; i < 5; ++i) {
        const std::uint32_t tow = kNoon + 1000 * static_cast<std::uint32_t>(i);
        // MonRf is given no time of week, so the message belongs to an epoch by its place in the
        // stream. For odd i it comes after NAV-EOE and must still reach the epoch just ended, not
        // the next one. In the fourth epoch the second block reports its antenna as shorted,
        // status 3 instead of 2.
        bytes += NavPvt(PvtAt(tow, i)) + (i % 2 == 1 ? NavEoe(tow) : std::string()) +
                 MonRf({{jam[i], 4096, 2, 1}, {jam[i] / 2, 2000, i == 3 ? 3 : 2, 1}});
    }
    ASSERT_TRUE(Load(bytes).Ok);
    ASSERT_EQ(track.Count(), 6);
    EXPECT_TRUE(std::isnan(Value(vk::JammingIndicator, 0)));
    EXPECT_TRUE(std::isnan(Value(vk::Agc, 0)));
    // The results are shifted by one because index 0 is the epoch before the first MON-RF. The
    // gain is a percentage of its full scale: 4096 of 8191 is about 50.006, taken from the first
    // block, not from the 2000 of the second.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Value(vk::JammingIndicator, i + 1), jam[i]) << i;
        EXPECT_NEAR(Value(vk::Agc, i + 1), 4096 * 100.0 / 8191, 1e-4) << i;
    }
    // One shorted block is enough for the whole receiver to show Short, even though the first
    // block is fine. The following epoch is Ok again, so the state is not carried on.
    EXPECT_EQ(track.ReceiverState(4)->Antenna, TAntennaState::Short);
    EXPECT_EQ(track.ReceiverState(5)->Antenna, TAntennaState::Ok);
    double min = 0, max = 0;
    track.MinMax(vk::JammingIndicator, min, max, TTrackSettings{});
    EXPECT_EQ(min, 10) << "the absent first value takes no part";
    EXPECT_EQ(max, 140);
}

TEST_F(ImportUbxTest, NavStatusTellsSpoofing) {
    std::string bytes;
    // The return to 1 at the end checks that a spoofing state belongs to its own epoch and does
    // not stick once it has been raised.
    const int states[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t tow = kNoon + 1000 * static_cast<std::uint32_t>(i);
        bytes += NavPvt(PvtAt(tow, i)) + NavStatus(tow, states[i]);
    }
    ASSERT_TRUE(Load(bytes).Ok);
    ASSERT_EQ(track.Count(), 4);
    EXPECT_EQ(track.ReceiverState(0)->Spoofing, TSpoofState::None);
    EXPECT_EQ(track.ReceiverState(1)->Spoofing, TSpoofState::Indicated);
    EXPECT_EQ(track.ReceiverState(2)->Spoofing, TSpoofState::Multiple);
    EXPECT_EQ(track.ReceiverState(3)->Spoofing, TSpoofState::None);
}

TEST_F(ImportUbxTest, BrokenFramesAreCountedAndPassedOver) {
    TImportUBX importer;
    std::string good = NavPvt(PvtAt(kNoon, 0));
    std::string bad = NavPvt(PvtAt(kNoon + 1000, 1));
    // One flipped payload bit leaves the frame's length intact but breaks its checksum.
    bad[30] = static_cast<char>(bad[30] ^ 0x40);
    // A frame header that claims 65535 payload bytes, far more than follow. The reader must give
    // it up without swallowing the good frames behind it.
    const std::string claim65535("\xB5\x62\x01\x07\xFF\xFF", 6);
    // The checksum is right but eight payload bytes are too few for a NAV-PVT, so the frame is
    // counted as read and then as short.
    const std::string tooShort = Frame(0x01, 0x07, TPayload().U4(kNoon + 2000).U4(7).Bytes());
    const std::string unknown = Frame(0x02, 0x15, "raw");
    const std::string bytes = good + bad + claim65535 + tooShort + unknown + NavPvt(PvtAt(kNoon + 3000, 3)) +
                              NavPvt(PvtAt(kNoon + 4000, 4)).substr(0, 40);
    lines.LoadFromBytes(bytes, false);
    ASSERT_TRUE(importer.Import(lines, track));
    EXPECT_EQ(track.Count(), 2);
    EXPECT_NEAR(Pos(1).Time, (12 * 3600 + 3) * kDay, 1e-10);
    const TStreamCounts& n = importer.Counts();
    // Four frames are sound as frames: the two good NAV-PVT, the short one and the unknown one.
    // Just the first two make positions. The last NAV-PVT, cut after 40 bytes, counts as Cut, and
    // none of this makes Import fail.
    EXPECT_EQ(n.Of(TStreamPiece::Ubx), 4u);
    EXPECT_EQ(n.Of(TStreamPiece::BadChecksum), 1u);
    EXPECT_EQ(n.Of(TStreamPiece::BadLength), 1u);
    EXPECT_EQ(n.Of(TStreamPiece::Cut), 1u);
    EXPECT_EQ(importer.ShortFrames(), 1);
    EXPECT_EQ(importer.UnknownFrames(), 1);
}

TEST_F(ImportUbxTest, UbxEpochsMakeThePositionsOfAMixedStream) {
    // The receiver's own NMEA of the UBX epochs' seconds adds nothing; a
    // second with NMEA only makes its position as in an NMEA log.
    const std::string gga1 = "$GPGGA,120000.00,4808.22924,N,01134.52292,E,1,08,1.23,512.0,M,48.0,M,,*5F\r\n";
    const std::string gga2 = "$GPGGA,120001.00,4808.22924,N,01134.52292,E,1,08,1.23,512.0,M,48.0,M,,*5E\r\n";
    const std::string gga3 = "$GPGGA,120002.00,4808.23000,N,01134.53000,E,1,07,1.40,513.0,M,48.0,M,,*50\r\n";
    const std::string bytes =
        gga1 + NavPvt(PvtAt(kNoon, 0)) + gga2 + NavPvt(PvtAt(kNoon + 1000, 1)) + NavEoe(kNoon + 1000) + gga3;
    const TLoadResult r = Load(bytes);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(track.Count(), 3);
    // NMEA's 5 decimals of a minute: 1/60 * 1e-5 degrees at most apart.
    EXPECT_NEAR(Pos(0).Lat, 48 + 8.22924 / 60, 1e-5 / 60);
    EXPECT_NEAR(Pos(0).Lon, 11 + 34.52292 / 60, 1e-5 / 60);
    EXPECT_EQ(Pos(0).SatsInUse, 8);
    EXPECT_NEAR(Pos(1).Time, (12 * 3600 + 1) * kDay, 1e-10);
    EXPECT_NEAR(Pos(2).Lat, 48 + 8.23 / 60, 1e-12);
    EXPECT_EQ(Pos(2).SatsInUse, 7);
    EXPECT_DOUBLE_EQ(Pos(2).Height, 513.0);
    EXPECT_NEAR(Pos(2).Time, (12 * 3600 + 2) * kDay, 1e-10);
    EXPECT_NEAR(Value(vk::HorizontalAccuracy, 1), 1.5, 1e-9);
    EXPECT_TRUE(std::isnan(Value(vk::HorizontalAccuracy, 2))) << "the NMEA second has no estimate";
    // The position from NMEA continues the same track: its distance adds to that of the UBX
    // positions before it.
    EXPECT_GT(Pos(2).DistTotal, Pos(1).DistTotal);
}

TEST_F(ImportUbxTest, WithoutUbxEpochsTheNmeaSentencesMakeThePositions) {
    const std::string gga = "$GPGGA,120000.00,4808.22924,N,01134.52292,E,1,08,1.23,512.0,M,48.0,M,,*5F\r\n";
    const std::string bytes =
        NavSat(kNoon, {{0, 5, 30, 60, 120, true}}) + gga + NavSat(kNoon + 1000, {{0, 5, 30, 60, 120, true}}) + gga;
    lines.LoadFromBytes(bytes, false);
    TImportUBX importer;
    ASSERT_TRUE(importer.Import(lines, track));
    EXPECT_EQ(track.Count(), 2);
    EXPECT_NEAR(Pos(0).Lat, 48 + 8.22924 / 60, 1e-12);
    EXPECT_FALSE(track.HasReceiverStates());
}

TEST_F(ImportUbxTest, DetectionAndTheOldReading) {
    // The text line before the first frame must not keep the log from being recognised as UBX.
    const std::string bytes = "# header\n" + NavPvt(PvtAt(kNoon, 0)) + NavPvt(PvtAt(kNoon + 1000, 1));
    TLoadResult r = Load(bytes);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(track.Count(), 2);
    EXPECT_EQ(track.HeightReading(), THeightReading::Nmea);
    // Without this the positions of the first load would still be in the track when the second
    // begins.
    track.Clear();
    // The reading of old knows no binary logs.
    r = Load(bytes, TImportOptions::Strict());
    EXPECT_FALSE(r.Ok);
}

TEST_F(ImportUbxTest, AnNmeaLogHasNoReceiverValues) {
    const std::string gga = "$GPGGA,120000.00,4808.22924,N,01134.52292,E,1,08,1.23,512.0,M,48.0,M,,*5F";
    lines.Add(gga);
    lines.Add(gga);
    lines.Add(gga);
    ASSERT_TRUE(ImportLogLines(lines, track, progress).Ok);
    EXPECT_FALSE(track.HasReceiverStates());
    for (TValueKind kind : {vk::HorizontalAccuracy, vk::VerticalAccuracy, vk::JammingIndicator, vk::Agc}) {
        EXPECT_TRUE(std::isnan(Value(kind, 0)));
        // Both start at 0 so that the -1 shows MinMax writing its result for a kind without a
        // single value, rather than leaving its arguments untouched.
        double min = 0, max = 0;
        track.MinMax(kind, min, max, TTrackSettings{});
        EXPECT_EQ(min, -1);
        EXPECT_EQ(max, -1);
    }
}

}  // namespace
}  // namespace velomar
