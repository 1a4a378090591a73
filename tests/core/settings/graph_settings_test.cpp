// The graph's section of Velomar.ini: its keys, their format, and what a
// damaged or missing key leaves alone.
#include "settings/graph_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace velomar {
namespace {

TEST(GraphSettings, SectionRoundTrip) {
    TIniFile ini;
    TGraphSettings saved;
    saved.Share = 0.41234567;
    saved.TimeAxis = 2;
    saved.PictureScale = 3;
    saved.PngFirst = true;
    SaveGraphSettings(ini, saved, ',');
    EXPECT_EQ(ini.ReadString("Graph", "Share", ""), "0,412346");
    EXPECT_EQ(ini.ReadString("Graph", "TimeAxis", ""), "2");
    EXPECT_EQ(ini.ReadString("Graph", "PictureScale", ""), "3");
    EXPECT_EQ(ini.ReadString("Graph", "PictureFormat", ""), "png");
    TGraphSettings read;
    LoadGraphSettings(ini, read, ',');
    EXPECT_DOUBLE_EQ(read.Share, 0.412346);
    EXPECT_EQ(read.TimeAxis, 2);
    EXPECT_EQ(read.PictureScale, 3);
    EXPECT_TRUE(read.PngFirst);
}

// Accepted are shares strictly between 0 and 1, time axes 0 to 2 and picture scales 1 to 3; the
// cases step just past these ends or use unreadable text.
TEST(GraphSettings, BadValuesLeaveTheFieldAlone) {
    struct Case {
        const char* Key;
        const char* Value;
    };
    const std::vector<Case> cases = {{"Share", "0"},        {"Share", "1"},         {"Share", "-0,2"},
                                     {"Share", "nan"},       {"TimeAxis", "3"},
                                     {"TimeAxis", "-1"},    {"TimeAxis", "x"},      {"PictureScale", "0"},
                                     {"PictureScale", "4"}, {"PictureFormat", "jpg"}};
    for (const Case& c : cases) {
        TIniFile ini;
        ini.WriteString("Graph", c.Key, c.Value);
        // The starting values differ from the defaults checked at the end, so a loader that reset
        // a field instead of leaving it would be caught. Each file holds a single key, which makes
        // the other three missing.
        TGraphSettings read;
        read.Share = 0.25;
        read.TimeAxis = 1;
        read.PictureScale = 2;
        read.PngFirst = true;
        LoadGraphSettings(ini, read, ',');
        EXPECT_EQ(read.Share, 0.25) << c.Key << "=" << c.Value;
        EXPECT_EQ(read.TimeAxis, 1) << c.Key << "=" << c.Value;
        EXPECT_EQ(read.PictureScale, 2) << c.Key << "=" << c.Value;
        EXPECT_TRUE(read.PngFirst) << c.Key << "=" << c.Value;
    }
    // Missing keys too.
    TIniFile empty;
    TGraphSettings read;
    LoadGraphSettings(empty, read, ',');
    // The initial share of 0 is itself outside the range accepted from a file, so it can stand for
    // a share not yet set.
    EXPECT_EQ(read.Share, 0);
    EXPECT_EQ(read.TimeAxis, 0);
    EXPECT_EQ(read.PictureScale, 1);
    EXPECT_FALSE(read.PngFirst);
}

}  // namespace
}  // namespace velomar
