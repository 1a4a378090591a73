// Where each faulty-line entry of the NMEA importer stands: the line it quotes
// (or whose field it quotes) and the position of that line's second, the last
// one made at or before it. Counted by hand in each small log below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {
namespace {

struct TCase {
    const char* Name;
    bool Modern;
    std::vector<std::string> Lines;
    std::vector<TFaultPlace> Places;
    std::vector<std::string> Quoted;  // what each entry quotes, for the eye
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"as of old",
         false,
         {
             "$GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 0: position 0
             "$GPGSV,3,1,09,01,40,083,46,05,17,308,41,07,10,060,38,13,22,120,30",  // 1
             "$GPGSV,3,2,09,14,4x,180,,17,64,040,44,20,33,250,42,23,05,310,35",   // 2: its elevation
             "$GPGSV,3,3,09,30,50,070,40",                                         // 3
             "$GPGGA,120001,48o7.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 4: latitude, twice
             "$GPGGA,120002,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 5: position 1
             "$GPGSV,2,1,05,01,40,083,46,05,17,308,41,07,10,060,38,13,22,120,30",  // 6: cut by line 7
             "$GPGGA,120003,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 7: position 2
             "$GPRMC,120003,A,4807.038,N,01131.000,E,12.5,054.7,320526,,",        // 8: day 32
             "$GPGGA,120004,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 9: position 3
             "$GPGSV,2,1,05,01,40,083,46,05,17,308,41,07,10,060,38,13,22,120,30",  // 10: quoted for line 11
             "$GPGSV,2,2,05,x5,40,083,46",                                         // 11: its number
             "$GPGGA,120005,4807.038,N,01131.000,E,1,08,0.9,5x5.4,M,46.9,M,,",    // 12: its height; position 4
             "$GPGGA,120006,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",    // 13: position 5
             "$GPGGA,120007,48o7.038,N,01131.000,E,1,08,0.9,5x5.4,M,46.9,M,,",    // 14: no position, thrice
         },
         {{2, 0}, {4, 0}, {4, 0}, {6, 1}, {8, 2}, {10, 3}, {12, 4}, {14, 5}, {14, 5}, {14, 5}},
         {"4x", "48o7.038", "48o7.038", "line 6", "line 8", "line 10", "5x5.4", "48o7.038", "48o7.038", "5x5.4"}},
        {"today's receivers",
         true,
         {
             "$GNGGA,120000.00,4807.1234,N,01130.1000,E,1,10,0.8,545.4,M,46.9,M,,*47",    // 0: position 0
             "$GPGSV,3,1,09,01,40,083,46,05,17,308,41,07,10,060,38,13,22,120,30,1*75",  // 1: broken by line 2
             "$GPGSV,3,3,09,30,50,070,40,1*4A",                                          // 2
             "$GNGGA,25xx00.00,4807.1234,N,01130.1000,E,1,10,0.8,545.4,M,46.9,M,,*47",  // 3: its time
             "$GNGGA,120001.00,4807.1234,N,01130.1000,E,1,10,0.8,545.4,M,46.9,M,,*47",  // 4: position 1
             "$GLGSV,2,1,05,65,22,120,33,66,64,040,44,67,10,060,38,68,22,120,30,1*7F",  // 5: cut by line 6
             "$GNGGA,120002.00,4807.1234,N,01130.1000,E,1,10,0.8,545.4,M,46.9,M,,*47",  // 6: position 2
             "$GNRMC,120002.00,A,4807.1234,N,01130.1000,E,12.5,054.7,320526,,,A,V*6B",  // 7: day 32
             "$GPGGA,120003.00,4807.1234,N,01130.1000,E,1,10,0.8,5x5.4,M,46.9,M,,*47",  // 8: height; position 3
             "$GNGGA,120003.00,4807.1234,N,01130.1000,E,1,10,0.8,5y5.4,M,46.9,M,,*47",  // 9: the same second, all systems
         },
         {{1, 0}, {3, 0}, {5, 1}, {7, 2}, {8, 3}, {9, 3}},
         {"line 1", "line 3", "line 5", "line 7", "5x5.4", "5y5.4"}},
    };
    return cases;
}

TEST(NmeaFaultPlaces, EachEntryNamesItsLineAndItsSecondsPosition) {
    const TScopedFormatSettings german{TFormatSettings::German()};
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        TLogLines lines;
        for (const std::string& line : c.Lines) lines.Add(line);
        TGPSPosList track;
        TRecordingProgress progress;
        TImportNMEA nmea(c.Modern ? TImportOptions{} : TImportOptions::Strict());
        nmea.Progress = &progress;
        nmea.Import(lines, track);
        EXPECT_EQ(progress.Places, c.Places);
        ASSERT_EQ(progress.Log.size(), c.Quoted.size());
        for (std::size_t k = 0; k < c.Quoted.size(); ++k) {
            const std::string& quoted = c.Quoted[k];
            // "line N": the entry quotes that line (without its checksum).
            const std::string expected =
                quoted.rfind("line ", 0) == 0
                    ? std::string(TImportNMEA::StripChecksum(lines[std::stoi(quoted.substr(5))]))
                    : quoted;
            EXPECT_NE(progress.Log[k].find("(" + expected + ")"), std::string::npos) << progress.Log[k];
        }
    }
}

}  // namespace
}  // namespace velomar
