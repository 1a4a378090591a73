// Two copies of the program on one settings file: each writes back only what
// it changed, so neither loses what the other wrote, whichever ends last.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ini_file.h"

namespace velomar {
namespace {

namespace fs = std::filesystem;
using TList = std::vector<std::string>;

struct MergeCase {
    const char* What;
    TList Base, Mine, Theirs, Merged;
};

TEST(MergeRecentLogs, OpenedHereFirstThenTheirsLessWhatWasDroppedHere) {
    const MergeCase cases[] = {
        {"nothing changed here: theirs", {"a", "b"}, {"a", "b"}, {"x", "a", "b"}, {"x", "a", "b"}},
        {"nothing changed anywhere", {"a", "b"}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"one opened here", {"a", "b"}, {"m", "a", "b"}, {"a", "b"}, {"m", "a", "b"}},
        {"one opened in each", {"a", "b"}, {"m", "a", "b"}, {"x", "a", "b"}, {"m", "x", "a", "b"}},
        {"reopened here moves up", {"a", "b", "c"}, {"c", "a", "b"}, {"x", "a", "b", "c"}, {"c", "x", "a", "b"}},
        {"the same opened in both", {"a"}, {"m", "a"}, {"m", "a"}, {"m", "a"}},
        {"cleared here keeps theirs only", {"a", "b"}, {}, {"x", "a", "b"}, {"x"}},
        {"cleared there stays cleared", {"a", "b"}, {"m", "a", "b"}, {}, {"m"}},
        {"dropped here (file gone)", {"a", "b", "c"}, {"a", "c"}, {"x", "a", "b", "c"}, {"x", "a", "c"}},
        {"cleared, then one opened", {"a", "b"}, {"m"}, {"a", "b"}, {"m"}},
        {"eight at most",
         {"a", "b", "c", "d", "e", "f", "g", "h"},
         {"m", "n", "a", "b", "c", "d", "e", "f"},
         {"x", "a", "b", "c", "d", "e", "f", "g"},
         {"m", "n", "x", "a", "b", "c", "d", "e"}},
    };
    for (const MergeCase& c : cases) {
        EXPECT_EQ(MergeRecentLogs(c.Base, c.Mine, c.Theirs), c.Merged) << c.What;
    }
}

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("velomar_settings_file_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
        path_ = (dir_ / "Velomar.ini").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Put(const std::string& text, const std::string& path = {}) const {
        std::ofstream(path.empty() ? path_ : path, std::ios::binary) << text;
    }
    std::string Get(const std::string& path = {}) const {
        std::ifstream in(path.empty() ? path_ : path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Value(const std::string& section, const std::string& key) const {
        return TIniFile(path_).ReadString(section, key, "(fehlt)");
    }

    TScopedFormatSettings german_{TFormatSettings::German()};
    fs::path dir_;
    std::string path_;
};

const std::string kStart =
    "[Main]\nMainPosX=289\nMainPosY=158\nSatViewPosX=1224\nSatViewPosY=206\nEigener=Schluessel\n"
    "[RecentLogs]\nLog1=/logs/alt.nmea\n";

// A moves its main window and opens a.nmea, B moves its sky view and opens
// b.nmea; both read the file before either ends.
TEST_F(SettingsFile, TwoProgramsKeepEachOthersChangesInEitherOrder) {
    for (const bool aEndsFirst : {true, false}) {
        SCOPED_TRACE(aEndsFirst ? "A ends first" : "B ends first");
        Put(kStart);
        TSettingsFile fileA(path_), fileB(path_);
        TVelomarOptions a, b;
        fileA.Load(a);
        fileB.Load(b);
        a.MainPlace.Left = 100;
        a.RecentLogs.insert(a.RecentLogs.begin(), "/logs/a.nmea");
        b.SatViewPlace.Top = 600;
        b.RecentLogs.insert(b.RecentLogs.begin(), "/logs/b.nmea");
        // Both change this one: the one that ends last wins.
        a.HDOPMax = 3;
        b.HDOPMax = 4;
        if (aEndsFirst) {
            fileA.Save(a);
            fileB.Save(b);
        } else {
            fileB.Save(b);
            fileA.Save(a);
        }
        EXPECT_EQ(Value("Main", "MainPosX"), "100");
        EXPECT_EQ(Value("Main", "SatViewPosY"), "600");
        EXPECT_EQ(Value("Main", "MainPosY"), "158");
        EXPECT_EQ(Value("Main", "Eigener"), "Schluessel");
        EXPECT_EQ(Value("Options", "HDOPMax"), aEndsFirst ? "4" : "3");
        const std::string first = aEndsFirst ? "/logs/b.nmea" : "/logs/a.nmea";
        const std::string second = aEndsFirst ? "/logs/a.nmea" : "/logs/b.nmea";
        EXPECT_EQ(Value("RecentLogs", "Log1"), first);
        EXPECT_EQ(Value("RecentLogs", "Log2"), second);
        EXPECT_EQ(Value("RecentLogs", "Log3"), "/logs/alt.nmea");
        EXPECT_EQ(Value("RecentLogs", "Log4"), "");
        // The lock file stays beside the settings.
        EXPECT_TRUE(fs::exists(dir_ / "Velomar.ini.lock"));
        // Shut-down saves again (after a signal, at the close): that changes nothing.
        const std::string both = Get();
        fileA.Save(a);
        fileB.Save(b);
        EXPECT_EQ(Get(), both);
    }
}

// Alone, the program writes every key as it always did: a key gone from the
// file comes back, a bad value is replaced, a key written by hand stays.
TEST_F(SettingsFile, AloneEveryKeyIsWritten) {
    Put("[Main]\nColMin=Rosa\nMainPosX=0x10\nEigener=1\n");
    TSettingsFile file(path_);
    TVelomarOptions o;
    file.Load(o);
    Put("[Main]\nColMin=Rosa\nEigener=1\n");  // edited meanwhile, MainPosX taken out
    file.Save(o);
    EXPECT_EQ(Value("Main", "ColMin"), "clRed");
    EXPECT_EQ(Value("Main", "MainPosX"), "16");
    EXPECT_EQ(Value("Main", "Eigener"), "1");
    EXPECT_EQ(Value("Main", "MainSizeX"), "500");
    // A second save (after the session's end, the close) writes the same.
    const std::string once = Get();
    file.Save(o);
    EXPECT_EQ(Get(), once);
    // Without a file, the whole file of a first start.
    fs::remove(path_);
    file.Save(o);
    EXPECT_EQ(Get(), [&] {
        TIniFile fresh;
        o.SaveToIni(fresh);
        return fresh.Text();
    }());
}

// A read-only file is left alone, and saying so names the file and the
// reason; when nothing changed, there is nothing to say.
TEST_F(SettingsFile, AReadOnlyFileIsNotReplaced) {
    {
        // Every key there, as this program writes it.
        TSettingsFile first(path_);
        TVelomarOptions o;
        first.Load(o);
        first.Save(o);
    }
    const std::string before = Get();
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    TSettingsFile file(path_);
    TVelomarOptions o;
    file.Load(o);
    EXPECT_NO_THROW(file.Save(o));
    o.MainPlace.Left = 7;
    try {
        file.Save(o);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Code, EACCES);
        EXPECT_EQ(std::string(e.what()), "nach " + path_ + " kann nicht geschrieben werden");
        EXPECT_EQ(file.SaveFailureMessage(e.Code),
                  "Die Einstellungsdatei " + path_ +
                      " kann nicht geschrieben werden.\rDie Datei ist schreibgesch\xFCtzt.\rDie Einstellungen dieser "
                      "Sitzung werden nicht gespeichert.");
    }
    EXPECT_EQ(Get(), before);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A link to the settings in another folder: the file there is replaced, the
// link stays, the lock lies beside the file.
TEST_F(SettingsFile, ALinkIsFollowed) {
    fs::create_directories(dir_ / "woanders");
    const std::string real = (dir_ / "woanders" / "echt.ini").string();
    Put(kStart, real);
    fs::create_symlink("woanders/echt.ini", path_);
    TSettingsFile file(path_);
    TVelomarOptions o;
    file.Load(o);
    EXPECT_EQ(o.MainPlace.Left, 289);
    o.MainPlace.Left = 5;
    file.Save(o);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(TIniFile(real).ReadString("Main", "MainPosX", ""), "5");
    EXPECT_TRUE(fs::exists(dir_ / "woanders" / "echt.ini.lock"));
    EXPECT_FALSE(fs::exists(dir_ / "Velomar.ini.lock"));
}

TEST_F(SettingsFile, AFailedSaveSaysWhy) {
    struct Case {
        std::string FileName;
        int Err;
        std::string Reason;
    };
    const std::string missing = (dir_ / "fehlt" / "Velomar.ini").string();
    fs::create_directories(dir_ / "Velomar.ini");
    const Case cases[] = {
        {missing, ENOENT, "Der Ordner \"" + (dir_ / "fehlt").string() + "\" existiert nicht."},
        {path_, EISDIR, "Unter diesem Namen steht ein Ordner."},
    };
    const std::string lost = "\rDie Einstellungen dieser Sitzung werden nicht gespeichert.";
    for (const Case& c : cases) {
        TSettingsFile file(c.FileName);
        TVelomarOptions o;
        file.Load(o);
        try {
            file.Save(o);
            ADD_FAILURE() << "no error: " << c.FileName;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code, c.Err);
            EXPECT_EQ(file.SaveFailureMessage(e.Code),
                      "Die Einstellungsdatei " + c.FileName + " kann nicht geschrieben werden.\r" + c.Reason + lost);
        }
    }
    EXPECT_EQ(TSettingsFile(missing).SaveFailureMessage(ENOSPC),
              "Die Einstellungsdatei " + missing + " kann nicht geschrieben werden.\rKein Platz mehr auf dem "
              "Datentr\xE4ger." + lost);
}

}  // namespace
}  // namespace velomar
