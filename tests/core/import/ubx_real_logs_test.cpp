// Loading the UBX logs of real receivers (tests/data/ubx). The expected counts
// come from tools/count_ubx.py, a reader of its own written from u-blox's
// protocol description: positions, satellite entries over all positions and
// those in use, and the positions with a jamming indicator, their sum and
// highest value.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "import/load_log.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "test_data.h"

namespace velomar {
namespace {

struct UbxLogCase {
    const char* file;
    int positions, satellites, inUse;
    int jammed;  // positions with a jamming indicator
    int jamSum, jamMax;
};

class UbxRealLogsTest : public ::testing::TestWithParam<UbxLogCase> {
protected:
    TScopedFormatSettings german{TFormatSettings::German()};
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
};

TEST_P(UbxRealLogsTest, LoadsAsTheIndependentCountSays) {
    const UbxLogCase& c = GetParam();
    const std::string file = test::DataFile(std::string("ubx/") + c.file);
    ASSERT_DATA_FILE(file);
    const TLoadResult r = LoadLogFile(file, lines, tracks, progress);
    ASSERT_TRUE(r.Ok) << r.Message;
    const TGPSPosList& track = *tracks.Get(0);
    EXPECT_EQ(track.Count(), c.positions);
    int satellites = 0, inUse = 0, jammed = 0, jamSum = 0, jamMax = -1;
    for (int i = 0; i < track.Count(); ++i) {
        for (const TSatellit& sat : track.Get(i)->Satellites) {
            ++satellites;
            if (sat.InUse) ++inUse;
        }
        const double jam = track.Value(vk::JammingIndicator, i, TTrackSettings{});
        if (std::isnan(jam)) continue;
        ++jammed;
        jamSum += static_cast<int>(jam);
        jamMax = std::max(jamMax, static_cast<int>(jam));
    }
    EXPECT_EQ(satellites, c.satellites);
    EXPECT_EQ(inUse, c.inUse);
    EXPECT_EQ(jammed, c.jammed);
    EXPECT_EQ(jamSum, c.jamSum);
    if (c.jammed > 0) EXPECT_EQ(jamMax, c.jamMax);
}

INSTANTIATE_TEST_SUITE_P(Logs, UbxRealLogsTest,
                         ::testing::Values(UbxLogCase{"navisys-gr8013.log", 35, 805, 286, 35, 314, 22},
                                           UbxLogCase{"navisys-gr701w.log", 81, 1580, 248, 81, 451, 20},
                                           UbxLogCase{"pygpsdata-MIXED.log", 39, 938, 556, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<UbxLogCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// The raw log of an older receiver holds no navigation messages: its NMEA
// sentences make the positions, as they did before UBX was read (242 GGA).
TEST(UbxRealLogs, RawMeasurementsBetweenNmeaReadAsNmea) {
    const std::string file = test::DataFile("ubx/ubx_20080526.ubx");
    ASSERT_DATA_FILE(file);
    TScopedFormatSettings german{TFormatSettings::German()};
    TLogLines lines;
    TVelomarList tracks;
    TRecordingProgress progress;
    const TLoadResult r = LoadLogFile(file, lines, tracks, progress);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(tracks.Get(0)->Count(), 242);
    EXPECT_FALSE(tracks.Get(0)->HasReceiverStates());
}

}  // namespace
}  // namespace velomar
