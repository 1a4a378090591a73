// Section [Logs]: the window "Logs" and the colouring of the other logs; not
// written while it holds only its defaults.
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "settings/options.h"

namespace velomar {
namespace {

TEST(LogsSettings, WrittenOnlyOnceItHoldsMoreThanItsDefaults) {
    TVelomarOptions o;
    TIniFile ini;
    o.SaveLogsToIni(ini);
    EXPECT_FALSE(ini.SectionExists("Logs"));
    o.LogsPlace = {700, 400, 460, 300};
    o.LogsVisible = true;
    o.SaveLogsToIni(ini);
    EXPECT_EQ(ini.Text(), "[Logs]\nPosX=700\nPosY=400\nSizeX=460\nSizeY=300\nVisible=1\nEachByValue=0\n");
    TVelomarOptions back;
    back.LoadLogsFromIni(ini);
    EXPECT_EQ(back.LogsPlace.Left, 700);
    EXPECT_EQ(back.LogsPlace.Height, 300);
    EXPECT_TRUE(back.LogsVisible);
    EXPECT_FALSE(back.LogsEachByValue);
}

TEST(LogsSettings, BadKeysLeaveTheFieldsAsTheyWere) {
    TIniFile ini;
    ini.SetText("[Logs]\nPosX=x\nPosY=5\nSizeX=-3\nSizeY=200\nVisible=ja\nEachByValue=1\n");
    TVelomarOptions o;
    o.LogsVisible = true;
    o.LoadLogsFromIni(ini);
    EXPECT_EQ(o.LogsPlace.Left, 0);
    EXPECT_EQ(o.LogsPlace.Top, 5);
    EXPECT_EQ(o.LogsPlace.Width, 0);
    EXPECT_TRUE(o.LogsVisible);
    EXPECT_TRUE(o.LogsEachByValue);
}

}  // namespace
}  // namespace velomar
