#pragma once
// An NMEA import of lines the test gives, read with the options the fixture
// names, in German formats, with the progress recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_nmea.h"
#include "import/log_lines.h"
#include "import/recording_progress.h"
#include "platform/format_settings.h"
#include "track/gps.h"

namespace velomar {

class TNmeaImportTest : public ::testing::Test {
protected:
    explicit TNmeaImportTest(const TImportOptions& options) : nmea(options) { nmea.Progress = &progress; }

    void Load(const std::vector<std::string>& input) {
        for (const std::string& line : input) lines.Add(line);
        EXPECT_TRUE(nmea.Import(lines, track));
    }
    const TGPSPos& Pos(int index) const {
        static const TGPSPos none;
        const TGPSPos* p = track.Get(index);
        EXPECT_NE(p, nullptr) << "no position " << index;
        return p != nullptr ? *p : none;
    }

    TScopedFormatSettings formats{TFormatSettings::German()};
    TRecordingProgress progress;
    TLogLines lines;
    TGPSPosList track;
    TImportNMEA nmea;  // made after the formats: it takes the decimal separator then
};

}  // namespace velomar
