/*
 * Checks how the program's options go into Velomar.ini and come back, down to exact bytes, report
 * texts and colour spellings. The file tests start mostly from fixed first-start values, put or
 * save a file in a fresh temporary folder, then compare fields or text. Missing or unreadable keys
 * of [Main] and [Options] take a fixed default, while those of [Desktop] and [Signals] leave the
 * field as it was. Saving merges into a file already there, so tests that need the program's own
 * order remove it first. The last tests take colour texts alone, without a file.
 */
#include "settings/options.h"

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

namespace velomar {
namespace {

namespace fs = std::filesystem;

// In memory a colour is alpha, red, green, blue from the top byte down. The file's numbers hold
// blue above green above red, so Blue here reads $00FF0000 there.
constexpr TColor32 Red = 0xFFFF0000u;
constexpr TColor32 Yellow = 0xFFFFFF00u;
constexpr TColor32 Green = 0xFF008000u;
constexpr TColor32 Blue = 0xFF0000FFu;

// What the main window collects from its freshly created windows.
TVelomarOptions FirstStartOptions() {
    // Many of these values differ on purpose from the defaults of the keys: the main window is 927
    // wide here and 500 by default. A test can thus tell a field left alone from one reset to its
    // default.
    TVelomarOptions o;
    o.MainPlace.Left = 289;
    o.MainPlace.Top = 158;
    o.MainPlace.Width = 927;
    o.MainPlace.Height = 750;
    o.ColTypePlace.Left = 40;
    o.ColTypePlace.Top = 60;
    o.ColTypePlace.Width = 173;
    o.ColTypePlace.Height = 243;
    o.SatViewPlace.Left = 1200;
    o.SatViewPlace.Top = -8;
    o.SatViewPlace.Width = 208;
    o.SatViewPlace.Height = 234;
    o.ColTypeVisible = false;
    o.ColMin = 0xFFFF0000u;
    o.ColMid = 0xFFFFFF00u;
    // One step off the standard green 0xFF008000, so it has no name and is saved as $00007F00.
    o.ColMax = 0xFF007F00u;
    o.ColSingle = 0xFF0000FFu;
    o.SatViewVisible = true;
    o.GeoidUserKorrJN = true;
    o.GeoidUserKorrVal = -48.0;
    o.HDOPMax = 5.0;
    o.UseInvalid = false;
    // The desktop's state as the windows start.
    o.GraphHeight = 181;
    o.GraphValue = 1;
    o.GraphXAxis = 9;
    o.MapPenWidth = 1;
    o.MapBrightness = 255;
    o.MapZoom = 0;
    o.ModernLogs = true;
    return o;
}

// What follows the 22 keys of [Main] and [Options] in a file written from FirstStartOptions.
// The reading of today's receivers' logs, after the desktop's sections.
const std::string kImportSection = "\n[Import]\nModernLogs=1\n";
// The signal chart and the sky view's "Ganzes Log", after [Import].
const std::string kSignalsSection =
    "\n[Signals]\nChartPosX=0\nChartPosY=0\nChartSizeX=0\nChartSizeY=0\nChartVisible=0\nSkyWholeLog=0\n";
// The log check's window and speed limit, after [Import].
const std::string kLogCheckSection =
    "\n[LogCheck]\nPosX=0\nPosY=0\nSizeX=0\nSizeY=0\nVisible=0\nMaxSpeed=500\n";
// Where the geoid correction of today's logs takes its separation, after [LogCheck].
const std::string kHeightsSection = "\n[Heights]\nGeoidMode=auto\n";
// The graph's share of the splitter (none yet), its time axis and saved pictures, after [LogCheck].
const std::string kGraphSection = "\n[Graph]\nShare=0\nTimeAxis=0\nPictureScale=1\nPictureFormat=bmp\n";
// Closes the file, so expected texts that run to the end finish with it.
const std::string kTilesSection = "\n[Tiles]\nSource=0\nMbTiles=\nFolder=\nServer=\n";

// All eight slots of [RecentLogs] are written even when the list is empty. The leading line break
// is the blank line that separates the section from the one before.
const std::string kDesktopSections =
    "\n"
    "[Desktop]\n"
    "GraphHeight=181\n"
    "GraphValue=1\n"
    "GraphXAxis=9\n"
    "MapPenWidth=1\n"
    "MapBrightness=255\n"
    "MapZoom=0\n"
    "LogFolder=\n"
    "PictureFolder=\n"
    "\n"
    "[RecentLogs]\n"
    "Log1=\n"
    "Log2=\n"
    "Log3=\n"
    "Log4=\n"
    "Log5=\n"
    "Log6=\n"
    "Log7=\n"
    "Log8=\n";

// Covers [Desktop] and [RecentLogs], which ExpectSameOptions does not look at; a test that cares
// about both calls both.
void ExpectSameDesktop(const TVelomarOptions& a, const TVelomarOptions& b) {
    EXPECT_EQ(a.GraphHeight, b.GraphHeight);
    EXPECT_EQ(a.GraphValue, b.GraphValue);
    EXPECT_EQ(a.GraphXAxis, b.GraphXAxis);
    EXPECT_EQ(a.MapPenWidth, b.MapPenWidth);
    EXPECT_EQ(a.MapBrightness, b.MapBrightness);
    EXPECT_EQ(a.MapZoom, b.MapZoom);
    EXPECT_EQ(a.LogFolder, b.LogFolder);
    EXPECT_EQ(a.PictureFolder, b.PictureFolder);
    EXPECT_EQ(a.RecentLogs, b.RecentLogs);
}

// Compares the fields of [Main] and [Options] plus ModernLogs. Signals, log check, geoid mode,
// graph and tiles are not compared, so a new field needs its own line here or a test of its own.
void ExpectSameOptions(const TVelomarOptions& a, const TVelomarOptions& b) {
    EXPECT_EQ(a.MainPlace.Left, b.MainPlace.Left);
    EXPECT_EQ(a.MainPlace.Top, b.MainPlace.Top);
    EXPECT_EQ(a.MainPlace.Width, b.MainPlace.Width);
    EXPECT_EQ(a.MainPlace.Height, b.MainPlace.Height);
    EXPECT_EQ(a.ColTypePlace.Left, b.ColTypePlace.Left);
    EXPECT_EQ(a.ColTypePlace.Top, b.ColTypePlace.Top);
    EXPECT_EQ(a.ColTypePlace.Width, b.ColTypePlace.Width);
    EXPECT_EQ(a.ColTypePlace.Height, b.ColTypePlace.Height);
    EXPECT_EQ(a.SatViewPlace.Left, b.SatViewPlace.Left);
    EXPECT_EQ(a.SatViewPlace.Top, b.SatViewPlace.Top);
    EXPECT_EQ(a.SatViewPlace.Width, b.SatViewPlace.Width);
    EXPECT_EQ(a.SatViewPlace.Height, b.SatViewPlace.Height);
    EXPECT_EQ(a.ColTypeVisible, b.ColTypeVisible);
    EXPECT_EQ(a.ColMin, b.ColMin);
    EXPECT_EQ(a.ColMid, b.ColMid);
    EXPECT_EQ(a.ColMax, b.ColMax);
    EXPECT_EQ(a.ColSingle, b.ColSingle);
    EXPECT_EQ(a.SatViewVisible, b.SatViewVisible);
    EXPECT_EQ(a.GeoidUserKorrJN, b.GeoidUserKorrJN);
    EXPECT_EQ(a.GeoidUserKorrVal, b.GeoidUserKorrVal);
    EXPECT_EQ(a.HDOPMax, b.HDOPMax);
    EXPECT_EQ(a.UseInvalid, b.UseInvalid);
    EXPECT_EQ(a.ModernLogs, b.ModernLogs);
}

// A settings file in a fresh folder, German number formats unless a test says otherwise.
class OptionsFile : public testing::Test {
protected:
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folder. Only the folder is made: path_ names a file that does not exist until a test puts or
    // saves one.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("velomar_options_test_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
        path_ = (dir_ / "Velomar.ini").string();
    }
    void TearDown() override {
        // With an error code remove_all does not throw file-system errors, so a folder that cannot
        // be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Put(const std::string& text) const {
        // Binary mode passes line ends and single bytes through unchanged. The stream closes when
        // the function returns, so the text is on disk before anything loads it.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string Get() const {
        // Binary here too, because the tests compare the saved bytes exactly.
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Options loaded over the first-start values from a file holding Text.
    TVelomarOptions LoadText(const std::string& text) const {
        Put(text);
        // Starting from first-start values and not from a bare object shows whether a key was
        // read, defaulted or left alone.
        TVelomarOptions o = FirstStartOptions();
        o.LoadFromFile(path_);
        return o;
    }

    // In force from the fixture's construction to its end. A test that needs another format opens
    // a nested scope, after which German applies again.
    TScopedFormatSettings german_{TFormatSettings::German()};
    fs::path dir_;
    std::string path_;
};

// The 22 keys come first, as they always were; the desktop's sections follow them.
TEST_F(OptionsFile, FirstStartWritesAllKeysInOrder) {
    // No file exists yet, so the text shows the program's own order of sections and keys. Whole
    // numbers such as -48 and 5 carry no decimals.
    FirstStartOptions().SaveToFile(path_);
    EXPECT_EQ(Get(),
              "[Main]\n"
              "MainPosX=289\n"
              "MainPosY=158\n"
              "MainSizeX=927\n"
              "MainSizeY=750\n"
              "ColTypePosX=40\n"
              "ColTypePosY=60\n"
              "ColTypeSizeX=173\n"
              "ColTypeSizeY=243\n"
              "SatViewPosX=1200\n"
              "SatViewPosY=-8\n"
              "SatViewSizeX=208\n"
              "SatViewSizeY=234\n"
              "ColTypeVisible=0\n"
              "SatViewVisible=1\n"
              "ColMin=clRed\n"
              "ColMid=clYellow\n"
              "ColMax=$00007F00\n"
              "ColSingle=clBlue\n"
              "\n"
              "[Options]\n"
              "GeoidUserKorrVal=-48\n"
              "GeoidUserKorrJN=1\n"
              "HDOPMax=5\n"
              "UseInvalid=0\n" +
                  kDesktopSections + kImportSection + kSignalsSection + kLogCheckSection + kHeightsSection + kGraphSection + kTilesSection);
}

// The reading of today's receivers' logs: its own section after the others, on when the key is missing.
TEST_F(OptionsFile, ModernLogsInItsOwnSection) {
    // The file's text and the value expected after loading it.
    struct Case {
        const char* text;
        bool modern;
    };
    const Case cases[] = {
        {"", true},
        {"[Import]\nModernLogs=0\n", false},
        {"[Import]\nModernLogs=1\n", true},
        {"[Import]\nModernLogs=nein\n", true},
        {"[Options]\nModernLogs=0\n", true},  // another section's key is not this one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TVelomarOptions o = FirstStartOptions();
        // Starts from the opposite, so each case has to change the field. A missing or unreadable
        // key therefore sets true; it does not keep what was there.
        o.ModernLogs = !c.modern;
        Put(c.text);
        o.LoadFromFile(path_);
        EXPECT_EQ(o.ModernLogs, c.modern);
    }
    TVelomarOptions off = FirstStartOptions();
    off.ModernLogs = false;
    // The last case left a file with its own ModernLogs in [Options]. Saving would merge into it
    // and keep that key, and the comparison below would not see the plain order.
    fs::remove(path_);
    off.SaveToFile(path_);
    const std::string text = Get();
    // After the desktop's sections.
    EXPECT_EQ(text.substr(text.find("UseInvalid=0\n")),
              "UseInvalid=0\n" + kDesktopSections + "\n[Import]\nModernLogs=0\n" + kSignalsSection + kLogCheckSection + kHeightsSection + kGraphSection + kTilesSection);
}

TEST_F(OptionsFile, SignalsInTheirOwnSection) {
    TVelomarOptions o = FirstStartOptions();
    // The first four numbers are the chart's left, top, width and height, then ChartVisible and
    // SkyWholeLog.
    o.Signals = {10, 20, 600, 300, false, false};
    // Missing keys, unreadable ones and sizes below 1 leave the fields.
    const auto loadInto = [this](TVelomarOptions& options, const std::string& text) {
        Put(text);
        options.LoadFromFile(path_);
    };
    // -40 is taken as a position, abc keeps the top at 20, size 0 keeps 600, $100 is hexadecimal
    // for 256, and any non-zero number such as 2 means shown. SkyWholeLog is missing and stays
    // false.
    loadInto(o, "[Signals]\nChartPosX=-40\nChartPosY=abc\nChartSizeX=0\nChartSizeY=$100\nChartVisible=2\n");
    EXPECT_EQ(o.Signals.ChartPlace.Left, -40);
    EXPECT_EQ(o.Signals.ChartPlace.Top, 20);
    EXPECT_EQ(o.Signals.ChartPlace.Width, 600);
    EXPECT_EQ(o.Signals.ChartPlace.Height, 256);
    EXPECT_TRUE(o.Signals.ChartVisible);
    EXPECT_FALSE(o.Signals.SkyWholeLog);
    // Another section's keys are not these.
    loadInto(o, "[Main]\nSkyWholeLog=1\n[Signals]\nSkyWholeLog=1\n");
    EXPECT_TRUE(o.Signals.SkyWholeLog);
    o.Signals = {5, 6, 7, 8, true, true};
    // Without the old file the section is written complete and in the program's order.
    fs::remove(path_);
    o.SaveToFile(path_);
    const std::string text = Get();
    // The cut ends at the line break before [LogCheck], that is at the blank line, so the
    // section's last line keeps its own line end.
    EXPECT_EQ(text.substr(text.find("[Signals]"), text.find("\n[LogCheck]") - text.find("[Signals]")),
              "[Signals]\nChartPosX=5\nChartPosY=6\nChartSizeX=7\nChartSizeY=8\nChartVisible=1\nSkyWholeLog=1\n");
}

// The log check's window: kept where it was, shown or not, and its speed limit;
// a value out of range keeps what the program had.
TEST_F(OptionsFile, LogCheckInItsOwnSection) {
    TVelomarOptions saved = FirstStartOptions();
    saved.LogCheckPlace.Left = -40;
    saved.LogCheckPlace.Top = 300;
    saved.LogCheckPlace.Width = 640;
    saved.LogCheckPlace.Height = 420;
    saved.LogCheckVisible = true;
    // A value with a fraction, to show that the limit is written with the German comma, 950,5, and
    // read back exactly.
    saved.LogCheckMaxSpeed = 950.5;
    saved.SaveToFile(path_);
    const std::string text = Get();
    // Cutting at [Graph] takes [Heights] along, which also pins its place between the two.
    EXPECT_EQ(text.substr(text.find("[LogCheck]"), text.find("\n[Graph]") - text.find("[LogCheck]")),
              "[LogCheck]\nPosX=-40\nPosY=300\nSizeX=640\nSizeY=420\nVisible=1\nMaxSpeed=950,5\n" + kHeightsSection);
    TVelomarOptions read = FirstStartOptions();
    read.LoadFromFile(path_);
    EXPECT_EQ(read.LogCheckPlace.Left, -40);
    EXPECT_EQ(read.LogCheckPlace.Top, 300);
    EXPECT_EQ(read.LogCheckPlace.Width, 640);
    EXPECT_EQ(read.LogCheckPlace.Height, 420);
    EXPECT_TRUE(read.LogCheckVisible);
    EXPECT_EQ(read.LogCheckMaxSpeed, 950.5);

    // Each key is bad in its own way: text, a negative size, a size far too large, a word for a
    // flag, and a speed of 0. PosY is absent. The fields keep the initial values of
    // TVelomarOptions, as FirstStartOptions sets none of them.
    Put("[LogCheck]\nPosX=links\nSizeX=-5\nSizeY=99999999\nVisible=ja\nMaxSpeed=0\n");
    TVelomarOptions kept = FirstStartOptions();
    kept.LoadFromFile(path_);
    EXPECT_EQ(kept.LogCheckPlace.Left, 0);
    EXPECT_EQ(kept.LogCheckPlace.Width, 0);
    EXPECT_EQ(kept.LogCheckPlace.Height, 0);
    EXPECT_FALSE(kept.LogCheckVisible);
    EXPECT_EQ(kept.LogCheckMaxSpeed, 500);
}

// Where the correction of today's NMEA logs takes its separation: the key
// GeoidMode in [Heights], after [LogCheck], in either case; anything else is
// reported and read as automatic.
TEST_F(OptionsFile, GeoidModeInItsOwnSection) {
    struct Case {
        const char* Section;
        TGeoidMode Mode;
        const char* Report;  // the report's line after the file's name, "" without one
    };
    // An empty value counts as the default without a complaint; only a word that is neither of the
    // two gets a line in the report.
    const Case cases[] = {
        {"", TGeoidMode::Auto, ""},
        {"[Heights]\nGeoidMode=\n", TGeoidMode::Auto, ""},
        {"[Heights]\nGeoidMode=auto\n", TGeoidMode::Auto, ""},
        {"[Heights]\nGeoidMode=fixed\n", TGeoidMode::Fixed, ""},
        {"[Heights]\nGeoidMode=FIXED\n", TGeoidMode::Fixed, ""},
        {"[Heights]\nGeoidMode=egm96\n", TGeoidMode::Auto,
         "GeoidMode: 'egm96' ist weder auto noch fixed; es gilt der Standardwert auto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Section);
        // The separation of -40 differs from the default -48, so the check of the track settings
        // proves that it came from the file.
        Put("[Options]\nGeoidUserKorrVal=-40\n" + std::string(c.Section));
        TVelomarOptions o = FirstStartOptions();
        // Starts from the other mode, so leaving the field alone would fail in each case, the one
        // without the section included.
        o.GeoidMode = c.Mode == TGeoidMode::Auto ? TGeoidMode::Fixed : TGeoidMode::Auto;
        const TSettingsReport report = o.LoadFromFile(path_);
        EXPECT_EQ(o.GeoidMode, c.Mode);
        // One heading names the file, and each complaint follows after a carriage return. Without
        // complaints the message is empty, heading included.
        EXPECT_EQ(report.Message,
                  *c.Report ? "Fehlerhafte Werte in der Einstellungsdatei " + path_ + ":\r" + c.Report : "");
        // The track model gets it with the fixed value beside it.
        EXPECT_EQ(o.TrackSettings().GeoidMode, c.Mode);
        // The fixed separation is handed on in both modes. The Geoid pointer stays null in both,
        // so a caller cannot expect TrackSettings to supply one.
        EXPECT_EQ(o.TrackSettings().UserGeoidSep, -40.0);
        EXPECT_EQ(o.TrackSettings().Geoid, nullptr);
    }
    // The loop's last file has [Heights] near its top, and saving leaves existing sections where
    // they stand. A fresh file puts it after [LogCheck], as compared below.
    std::filesystem::remove(path_);
    TVelomarOptions fixed = FirstStartOptions();
    fixed.GeoidMode = TGeoidMode::Fixed;
    fixed.SaveToFile(path_);
    const std::string text = Get();
    EXPECT_EQ(text.substr(text.find("\n[LogCheck]")),
              kLogCheckSection + "\n[Heights]\nGeoidMode=fixed\n" + kGraphSection + kTilesSection);
}

// A missing file is not the same as an empty one: here the first-start values stay, for instance
// 289 for the left edge, and loading does not create the file.
TEST_F(OptionsFile, MissingFileChangesNothing) {
    TVelomarOptions o = FirstStartOptions();
    o.LoadFromFile(path_);
    ExpectSameOptions(o, FirstStartOptions());
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(OptionsFile, EmptyFileGivesKeyDefaults) {
    // The file exists but holds no keys, so defaults replace the first-start values: the left edge
    // goes from 289 to 0 and the width from 927 to 500.
    const TVelomarOptions o = LoadText("");
    EXPECT_EQ(o.MainPlace.Left, 0);
    EXPECT_EQ(o.MainPlace.Top, 0);
    EXPECT_EQ(o.MainPlace.Width, 500);
    EXPECT_EQ(o.MainPlace.Height, 400);
    EXPECT_EQ(o.ColTypePlace.Left, 0);
    EXPECT_EQ(o.ColTypePlace.Top, 0);
    EXPECT_EQ(o.ColTypePlace.Width, 160);
    EXPECT_EQ(o.ColTypePlace.Height, 225);
    EXPECT_EQ(o.SatViewPlace.Left, 0);
    EXPECT_EQ(o.SatViewPlace.Top, 0);
    // Room for the chart of 300 x 300 and its frame.
    EXPECT_EQ(o.SatViewPlace.Width, 308);
    EXPECT_EQ(o.SatViewPlace.Height, 334);
    // First start has this hidden, so true can only come from the key's default.
    EXPECT_TRUE(o.ColTypeVisible);
    EXPECT_TRUE(o.SatViewVisible);
    EXPECT_EQ(o.ColMin, Red);
    EXPECT_EQ(o.ColMid, Yellow);
    EXPECT_EQ(o.ColMax, Green);
    EXPECT_EQ(o.ColSingle, Blue);
    EXPECT_TRUE(o.GeoidUserKorrJN);
    EXPECT_EQ(o.GeoidUserKorrVal, -48.0);
    EXPECT_EQ(o.HDOPMax, 5.0);
    EXPECT_FALSE(o.UseInvalid);
}

// An empty value counts like a missing key, and so does one of blanks only, as in ColMax. The
// width becomes 500 and not 0, and neither colour turns black.
TEST_F(OptionsFile, EmptyValuesGiveKeyDefaults) {
    const TVelomarOptions o = LoadText(
        "[Main]\nMainSizeX=\nColTypeVisible=\nColMin=\nColMax= \n"
        "[Options]\nGeoidUserKorrVal=\nHDOPMax=\nGeoidUserKorrJN=\n");
    EXPECT_EQ(o.MainPlace.Width, 500);
    EXPECT_TRUE(o.ColTypeVisible);
    EXPECT_EQ(o.ColMin, Red);
    EXPECT_EQ(o.ColMax, Green);
    EXPECT_EQ(o.GeoidUserKorrVal, -48.0);
    EXPECT_EQ(o.HDOPMax, 5.0);
    EXPECT_TRUE(o.GeoidUserKorrJN);
}

TEST_F(OptionsFile, SaveThenLoadGivesTheSameOptions) {
    TVelomarOptions saved = FirstStartOptions();
    saved.ColTypeVisible = true;
    saved.SatViewVisible = false;
    saved.ColMid = 0xFF123456u;
    saved.GeoidUserKorrJN = false;
    saved.GeoidUserKorrVal = 47.25;
    // 0.1 has no exact binary form, so the exact comparison holds only if the written text reads
    // back to the same double.
    saved.HDOPMax = 0.1;
    saved.UseInvalid = true;
    // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int
    // before the minus is applied.
    saved.MainPlace.Left = -2147483647 - 1;
    saved.SaveToFile(path_);
    // A bare object, not first-start values: what matches afterwards has to come from the file or
    // from the object's own defaults.
    TVelomarOptions loaded;
    loaded.LoadFromFile(path_);
    ExpectSameOptions(loaded, saved);
}

TEST_F(OptionsFile, IntegersAndFlags) {
    // One text goes to four keys whose defaults differ, so an unreadable text shows as 0, 500,
    // true and false, while a readable one shows the same number twice.
    struct Case {
        const char* Text;
        std::int32_t PosX;      // MainPosX, default 0
        std::int32_t SizeX;     // MainSizeX, default 500
        bool ColTypeVisible;    // default true
        bool UseInvalid;        // default false
    };
    // Hexadecimal with 0x or $ and blanks around the number are read. Flags are integers too: -12
    // and 2 mean true, 0 means false, and yes is no number, so each flag takes its own default.
    // 1.5 is not cut down to 1.
    const Case cases[] = {
        {"0x10", 16, 16, true, true},
        {"$10", 16, 16, true, true},
        {"abc", 0, 500, true, false},
        {"-12", -12, -12, true, true},
        {" 7 ", 7, 7, true, true},
        {"0", 0, 0, false, false},
        {"2", 2, 2, true, true},
        {"yes", 0, 500, true, false},
        {"1.5", 0, 500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string v = c.Text;
        const TVelomarOptions o = LoadText("[Main]\nMainPosX=" + v + "\nMainSizeX=" + v + "\nColTypeVisible=" + v +
                                           "\n[Options]\nUseInvalid=" + v + "\n");
        EXPECT_EQ(o.MainPlace.Left, c.PosX);
        EXPECT_EQ(o.MainPlace.Width, c.SizeX);
        EXPECT_EQ(o.ColTypeVisible, c.ColTypeVisible);
        EXPECT_EQ(o.UseInvalid, c.UseInvalid);
    }
}

TEST_F(OptionsFile, FloatsUseTheLocaleSeparator) {
    struct Case {
        TFormatSettings Formats;
        const char* Text;
        double HDOPMax;
    };
    // A text with the wrong separator is not read in part: 2.5 under German gives the default 5,
    // not 2 or 25. Without a separator, as in 1E3, the format makes no difference.
    const Case cases[] = {
        {TFormatSettings::German(), "2.5", 5.0},
        {TFormatSettings::German(), "2,5", 2.5},
        {TFormatSettings::English(), "2.5", 2.5},
        {TFormatSettings::English(), "2,5", 5.0},
        {TFormatSettings::German(), "1E3", 1000.0},
        {TFormatSettings::German(), "viel", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Formats.DecimalSeparator) + " " + c.Text);
        // Overrides the fixture's German format for this round only. It must be in place before
        // LoadText, because the text is turned into a number while loading.
        TScopedFormatSettings formats(c.Formats);
        EXPECT_EQ(LoadText(std::string("[Options]\nHDOPMax=") + c.Text + "\n").HDOPMax, c.HDOPMax);
    }
}

TEST_F(OptionsFile, FloatsAreWrittenWithTheLocaleSeparator) {
    TVelomarOptions o = FirstStartOptions();
    o.GeoidUserKorrVal = -48.5;
    // Large values go out in short exponent form, without decimals or a plus sign.
    o.HDOPMax = 1e20;
    {
        o.SaveToFile(path_);
        const std::string text = Get();
        EXPECT_NE(text.find("GeoidUserKorrVal=-48,5\n"), std::string::npos) << text;
        EXPECT_NE(text.find("HDOPMax=1E20\n"), std::string::npos) << text;
    }
    {
        // The second save goes into the same file and replaces the value in place. Since reading
        // is as strict about the separator, a fraction saved under one format falls back to the
        // default under the other.
        TScopedFormatSettings english(TFormatSettings::English());
        o.SaveToFile(path_);
        const std::string text = Get();
        EXPECT_NE(text.find("GeoidUserKorrVal=-48.5\n"), std::string::npos) << text;
    }
}

TEST_F(OptionsFile, ColMinSpellingsOfRed) {
    // Names ignore case. In the number red is the lowest byte, so $000000FF and 255 are the same
    // colour.
    for (const char* text : {"clred", "$000000FF", "255"}) {
        SCOPED_TRACE(text);
        TVelomarOptions o = LoadText(std::string("[Main]\nColMin=") + text + "\n");
        EXPECT_EQ(o.ColMin, Red);
    }
}

TEST_F(OptionsFile, AlphaIsNotStored) {
    TVelomarOptions o = FirstStartOptions();
    // Red 10, green 20, blue 30 with half alpha. The file gets the bytes in reverse, $00302010,
    // and loading sets alpha to FF.
    o.ColSingle = 0x80102030u;
    o.SaveToFile(path_);
    EXPECT_NE(Get().find("ColSingle=$00302010\n"), std::string::npos) << Get();
    TVelomarOptions loaded;
    loaded.LoadFromFile(path_);
    EXPECT_EQ(loaded.ColSingle, 0xFF102030u);
}

// One bad value costs only its own key: it takes its default, every other key
// is read, the report names the file and the key, and the next save writes the
// user's values with the default in the bad key's place.
TEST_F(OptionsFile, ABadColourTakesItsDefaultAndTheRestIsRead) {
    // Two of the four colours are bad, between good ones, so the test shows that reading goes on
    // after an error both within [Main] and into [Options].
    Put("[Main]\nMainPosX=5\nSatViewSizeY=99\nColTypeVisible=1\nSatViewVisible=0\n"
        "ColMin=clLime\nColMid=Gelb\nColMax=clBlack\nColSingle=clDunkelblau\n"
        "[Options]\nGeoidUserKorrJN=0\nGeoidUserKorrVal=12\nHDOPMax=9\nUseInvalid=1\n");
    TVelomarOptions o = FirstStartOptions();
    const TSettingsReport report = o.LoadFromFile(path_);
    // The file itself was readable, so the program may write it again on the next save.
    EXPECT_FALSE(report.KeepFile);
    // One line per bad key, each quoting the value and naming the default. \xFC is the single byte
    // for the umlaut, so the expected text is not UTF-8.
    EXPECT_EQ(report.Message, "Fehlerhafte Werte in der Einstellungsdatei " + path_ +
                                  ":\rColMid: 'Gelb' ist kein g\xFCltiger Integerwert; es gilt der Standardwert clYellow."
                                  "\rColSingle: 'clDunkelblau' ist kein g\xFCltiger Integerwert; es gilt der "
                                  "Standardwert clBlue.");
    EXPECT_EQ(o.MainPlace.Left, 5);
    EXPECT_EQ(o.MainPlace.Width, 500);  // missing key read as its default
    EXPECT_EQ(o.SatViewPlace.Height, 99);
    EXPECT_TRUE(o.ColTypeVisible);
    EXPECT_FALSE(o.SatViewVisible);
    EXPECT_EQ(o.ColMin, 0xFF00FF00u);
    EXPECT_EQ(o.ColMid, Yellow);
    EXPECT_EQ(o.ColMax, 0xFF000000u);
    EXPECT_EQ(o.ColSingle, Blue);
    EXPECT_FALSE(o.GeoidUserKorrJN);
    EXPECT_EQ(o.GeoidUserKorrVal, 12.0);
    EXPECT_EQ(o.HDOPMax, 9.0);
    EXPECT_TRUE(o.UseInvalid);

    // The good values must survive the save. Before loading, the height of the satellite window
    // was 234 and ColMin red, so 99 and clLime can only stem from the user's file.
    o.SaveToFile(path_);
    const std::string saved = Get();
    for (const char* line : {"MainPosX=5\n", "SatViewSizeY=99\n", "ColMin=clLime\n", "ColMid=clYellow\n",
                             "ColMax=clBlack\n", "ColSingle=clBlue\n", "HDOPMax=9\n", "UseInvalid=1\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    }
    // After one save the bad texts are gone, so a second load has nothing to report.
    TVelomarOptions again;
    EXPECT_TRUE(again.LoadFromFile(path_).Message.empty());
}

// A colour text of megabytes is read in no time, and the report quotes its first 200 characters.
TEST_F(OptionsFile, AHugeBadValueIsQuotedShort) {
    // 10 << 20 is 10,485,760 characters. The key after it, HDOPMax, shows that reading goes on
    // behind such a line.
    const std::string huge(10 << 20, 'x');
    Put("[Main]\nMainPosX=7\nColMax=" + huge + "\n[Options]\nHDOPMax=3\n");
    TVelomarOptions o = FirstStartOptions();
    const TSettingsReport report = o.LoadFromFile(path_);
    // The byte \x85, an ellipsis in Windows-1252, marks that the quote was cut after 200
    // characters.
    EXPECT_EQ(report.Message, "Fehlerhafte Werte in der Einstellungsdatei " + path_ + ":\rColMax: '" +
                                  std::string(200, 'x') + "\x85' ist kein g\xFCltiger Integerwert; es gilt der "
                                  "Standardwert clGreen.");
    EXPECT_EQ(o.MainPlace.Left, 7);
    EXPECT_EQ(o.ColMax, Green);
    EXPECT_EQ(o.HDOPMax, 3.0);
    o.SaveToFile(path_);
    // The default replaces the huge text, so the file shrinks to its normal size with the first
    // save.
    EXPECT_LT(Get().size(), 1000u);
}

// A FIFO or a device in the settings file's place is neither read (a FIFO
// would block the start, /dev/zero would fill the memory) nor replaced.
TEST_F(OptionsFile, AFileThatIsNotRegularIsNeitherReadNorReplaced) {
    const std::string fifo = (dir_ / "fifo.ini").string();
    // Opening a FIFO for reading waits until someone writes, so a loader that simply opened it
    // would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = (dir_ / "zero.ini").string();
    // A link, so the kind of file has to be judged by its target; the link alone would not reveal
    // the device.
    fs::create_symlink("/dev/zero", zero);
    for (const std::string& name : {fifo, zero}) {
        SCOPED_TRACE(name);
        TVelomarOptions o = FirstStartOptions();
        const TSettingsReport report = o.LoadFromFile(name);
        // Tells the caller not to save over this name at the end of the program.
        EXPECT_TRUE(report.KeepFile);
        // The literal is split after \xFC because the b that follows is a hexadecimal digit and
        // would be taken into the escape.
        EXPECT_EQ(report.Message, "Die Einstellungsdatei " + name +
                                      " ist keine gew\xF6hnliche Datei. Sie wird weder gelesen noch \xFC" "berschrieben; "
                                      "es gelten die Voreinstellungen.");
        ExpectSameOptions(o, FirstStartOptions());
        // SaveToFile refuses by itself as well, so the file stays even if a caller ignores
        // KeepFile.
        EXPECT_THROW(o.SaveToFile(name), EInOutError);
    }
    // Asks for the kind, not just for existence: a save that put a regular file in place of the
    // FIFO or the link would show here.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(zero));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

TEST_F(OptionsFile, AFileThatCannotBeReadIsNotReplaced) {
    // Permission bits do not stop root, so the load would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Put("[Main]\nMainPosX=5\n");
    fs::permissions(path_, fs::perms::none);
    TVelomarOptions o = FirstStartOptions();
    const TSettingsReport report = o.LoadFromFile(path_);
    // Access is given back right after the load, before any check can fail.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(report.KeepFile);
    EXPECT_EQ(report.Message, "Die Einstellungsdatei " + path_ +
                                  " kann nicht gelesen werden (Dateizugriff verweigert). Sie wird nicht \xFC"
                                  "berschrieben; es gelten die Voreinstellungen.");
    // 289 is the first-start value; 5 would mean the file was read, 0 that the key's default was
    // used.
    EXPECT_EQ(o.MainPlace.Left, 289);
}

TEST_F(OptionsFile, HandAddedKeysSurviveAndKeysStayInPlace) {
    // UseInvalid stands in [Main], where the program does not look for it. It counts as a foreign
    // key there and keeps its 1, while the real one is added to [Options] as 0.
    Put("; my settings\r\n"
        "[Main]\r\n"
        "UseInvalid=1\r\n"
        "MainSizeY=1\r\n"
        "Extra=keep me\r\n"
        "MainPosX=1\r\n"
        "\r\n"
        "[Kalibrierung]\r\n"
        "X=1,5\r\n"
        "[Options]\r\n"
        "HDOPMax=3\r\n"
        "Mine=2\r\n");
    // Known keys get their new value where they stand, so MainSizeY remains ahead of MainPosX.
    // Missing keys go to the end of their section, before its blank line. Comments, foreign keys
    // and the foreign section stay, sections not yet there follow at the end, and the line ends
    // become plain line feeds.
    FirstStartOptions().SaveToFile(path_);
    EXPECT_EQ(Get(),
              "; my settings\n"
              "[Main]\n"
              "UseInvalid=1\n"
              "MainSizeY=750\n"
              "Extra=keep me\n"
              "MainPosX=289\n"
              "MainPosY=158\n"
              "MainSizeX=927\n"
              "ColTypePosX=40\n"
              "ColTypePosY=60\n"
              "ColTypeSizeX=173\n"
              "ColTypeSizeY=243\n"
              "SatViewPosX=1200\n"
              "SatViewPosY=-8\n"
              "SatViewSizeX=208\n"
              "SatViewSizeY=234\n"
              "ColTypeVisible=0\n"
              "SatViewVisible=1\n"
              "ColMin=clRed\n"
              "ColMid=clYellow\n"
              "ColMax=$00007F00\n"
              "ColSingle=clBlue\n"
              "\n"
              "[Kalibrierung]\n"
              "X=1,5\n"
              "[Options]\n"
              "HDOPMax=5\n"
              "Mine=2\n"
              "GeoidUserKorrVal=-48\n"
              "GeoidUserKorrJN=1\n"
              "UseInvalid=0\n" +
                  kDesktopSections + kImportSection + kSignalsSection + kLogCheckSection + kHeightsSection + kGraphSection + kTilesSection);
}

TEST_F(OptionsFile, TheDesktopsStateComesBack) {
    TVelomarOptions saved = FirstStartOptions();
    saved.GraphHeight = 260;
    saved.GraphValue = 5;
    saved.GraphXAxis = 12;
    saved.MapPenWidth = 7;
    // Brightness 0 and zoom -200 are the lowest values accepted, so this also covers the lower
    // ends of both ranges.
    saved.MapBrightness = 0;
    saved.MapZoom = -200;
    saved.LogFolder = "/home/anna/Touren 2024";
    saved.PictureFolder = " Karten ";  // blanks at the ends
    // Names that could upset the format: an equals sign and a semicolon, quotes of their own, a
    // byte that is not valid UTF-8, and a line break.
    saved.RecentLogs = {"/logs/a.nmea", "/logs/x=1;y.log", "\"zitiert\"", "/logs/\xE4rger.txt",
                        "/logs/mit\nzeilenumbruch.nmea", "/logs/b.nmea"};
    saved.SaveToFile(path_);
    const std::string text = Get();
    // Blanks at the ends are protected by a pair of quotes. A name that already has quotes gets a
    // second pair, so that reading takes off only the added one.
    EXPECT_NE(text.find("PictureFolder=\" Karten \"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Log3=\"\"zitiert\"\"\n"), std::string::npos) << text;
    TVelomarOptions loaded = FirstStartOptions();
    loaded.LoadFromFile(path_);
    // A name with a line break cannot be kept on one line; it is left out.
    saved.RecentLogs.erase(saved.RecentLogs.begin() + 4);
    ExpectSameDesktop(loaded, saved);
    ExpectSameOptions(loaded, saved);
}

TEST_F(OptionsFile, DesktopKeysMissingOrOutOfRangeLeaveTheWindowsState) {
    // An older file, without the desktop's sections.
    ExpectSameDesktop(LoadText("[Main]\nMainPosX=3\n"), FirstStartOptions());
    struct Case {
        const char* Key;
        const char* Text;
    };
    // Values just outside the ranges 1 to 20 for the pen, 0 to 512 for the brightness and -200 to
    // 200 for the zoom. GraphValue and GraphXAxis are codes with gaps, not ranges: 11 is refused
    // although 10 and 12 are accepted.
    const Case bad[] = {
        {"GraphHeight", "0"},    {"GraphHeight", "hoch"}, {"GraphValue", "0"},   {"GraphValue", "6"},
        {"GraphValue", "8"},     {"GraphXAxis", "11"},    {"GraphXAxis", "1"},   {"MapPenWidth", "0"},
        {"MapPenWidth", "21"},   {"MapBrightness", "-1"}, {"MapBrightness", "513"}, {"MapZoom", "-201"},
        {"MapZoom", "201"},      {"MapZoom", "1.5"},      {"MapZoom", ""},         {"GraphValue", "12"},
        {"GraphValue", "15"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Text);
        // Unlike in [Main], an unreadable or empty value does not bring a default: the state of
        // the freshly created windows stays.
        ExpectSameDesktop(LoadText(std::string("[Desktop]\n") + c.Key + "=" + c.Text + "\n"), FirstStartOptions());
    }
    // The ends of each range are taken, and hexadecimal as everywhere in the file.
    const TVelomarOptions o = LoadText(
        "[Desktop]\nGraphHeight=1\nGraphValue=3\nGraphXAxis=10\nMapPenWidth=20\nMapBrightness=$200\nMapZoom=200\n");
    EXPECT_EQ(o.GraphHeight, 1);
    EXPECT_EQ(o.GraphValue, 3);
    EXPECT_EQ(o.GraphXAxis, 10);
    EXPECT_EQ(o.MapPenWidth, 20);
    EXPECT_EQ(o.MapBrightness, 512);
    EXPECT_EQ(o.MapZoom, 200);
    // The two value kinds of the satellites' signals.
    EXPECT_EQ(LoadText("[Desktop]\nGraphValue=13\n").GraphValue, 13);
    EXPECT_EQ(LoadText("[Desktop]\nGraphValue=14\n").GraphValue, 14);
}

TEST_F(OptionsFile, RecentLogsSkipEmptySlotsAndRepeats) {
    TVelomarOptions o = FirstStartOptions();
    // An entry that FirstStartOptions does not have, so a list cleared by loading would be
    // noticed.
    o.RecentLogs = {"/alt.nmea"};
    o.LoadFromFile(path_);  // no file: nothing changes
    EXPECT_EQ(o.RecentLogs, std::vector<std::string>{"/alt.nmea"});
    // The empty slot leaves no gap, the second /a.nmea is dropped while the first keeps its place,
    // and Log9 lies beyond the eight slots and is ignored.
    o = LoadText("[RecentLogs]\nLog1=/a.nmea\nLog2=\nLog3=/b.nmea\nLog4=/a.nmea\nLog9=/c.nmea\n");
    EXPECT_EQ(o.RecentLogs, (std::vector<std::string>{"/a.nmea", "/b.nmea"}));
    // A shorter list empties the slots it no longer uses.
    Put("[RecentLogs]\nLog1=/1\nLog2=/2\nLog3=/3\nLog4=/4\nLog5=/5\nLog6=/6\nLog7=/7\nLog8=/8\n");
    o.RecentLogs = {"/neu.nmea"};
    // Saving goes into the full file, so slots 2 to 8 must be written empty; otherwise the old
    // names would come back with the next load.
    o.SaveToFile(path_);
    TVelomarOptions loaded;
    loaded.LoadFromFile(path_);
    EXPECT_EQ(loaded.RecentLogs, std::vector<std::string>{"/neu.nmea"});
}

TEST_F(OptionsFile, ABadColourDoesNotCostTheDesktopItsState) {
    TVelomarOptions o = FirstStartOptions();
    // The bad colour stands in the first section, ahead of everything the test then expects to be
    // read.
    Put("[Main]\nColMin=Rosa\n[Desktop]\nMapPenWidth=4\n[RecentLogs]\nLog1=/a.nmea\n");
    EXPECT_FALSE(o.LoadFromFile(path_).Message.empty());
    EXPECT_EQ(o.MapPenWidth, 4);
    EXPECT_EQ(o.RecentLogs, std::vector<std::string>{"/a.nmea"});
}

TEST_F(OptionsFile, UnwritableFolderReportsFullName) {
    // The folder does not exist, and saving is expected not to create it.
    const std::string path = (dir_ / "missing" / "Velomar.ini").string();
    try {
        FirstStartOptions().SaveToFile(path);
        // FAIL leaves the function without throwing, so the handler below sees only the error from
        // SaveToFile.
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string(e.what()), "nach " + path + " kann nicht geschrieben werden");
    }
}

TEST_F(OptionsFile, OnlyMainAndOptionsAreRead) {
    // Three candidates for one key: 5 in a foreign section, 6 in the wrong known one, 7 in the
    // right one. Since 7 stands in lower case, this also shows that names of sections and keys
    // ignore case.
    const TVelomarOptions o = LoadText("[Other]\nMainPosX=5\n[Options]\nMainPosX=6\n[main]\nmainposx=7\n");
    EXPECT_EQ(o.MainPlace.Left, 7);
}

// ---------------------------------------------------------------- colour texts

struct ColourReadCase {
    const char* Text;
    TColor32 Colour;
};

class ColourFromText : public testing::TestWithParam<ColourReadCase> {};

TEST_P(ColourFromText, Reads) {
    // Starts with alpha 0, and the expected colours are opaque, so a call that returned true
    // without setting the result would fail.
    TColor32 colour = 0;
    ASSERT_TRUE(TryStringToColor(GetParam().Text, colour));
    EXPECT_EQ(colour, GetParam().Colour);
}

// With the top bit set the low byte is the number of a desktop colour: $80000005 and -2147483643
// are the same bits and mean element 5, $FF000018 means element 24. With it clear, as in
// $7F010203, the top byte is dropped and the rest is blue, green, red. Numbers without an element,
// such as 25 or 255, give black and not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFromText,
    testing::Values(ColourReadCase{"clRed", Red}, ColourReadCase{"CLRED", Red},
                    ColourReadCase{"clMaroon", 0xFF800000u}, ColourReadCase{"clNavy", 0xFF000080u},
                    ColourReadCase{"clTeal", 0xFF008080u}, ColourReadCase{"clOlive", 0xFF808000u},
                    ColourReadCase{"clAqua", 0xFF00FFFFu}, ColourReadCase{"clfuchsia", 0xFFFF00FFu},
                    ColourReadCase{"0x00FF0000", Blue}, ColourReadCase{"$00010203", 0xFF030201u},
                    ColourReadCase{"$7F010203", 0xFF030201u},    // top byte ignored
                    ColourReadCase{"16711680", Blue},
                    ColourReadCase{"0", 0xFF000000u},
                    // Desktop colours: names, and negative words by their low byte.
                    ColourReadCase{"clWindow", SystemColor(5)}, ColourReadCase{"clbtnface", SystemColor(15)},
                    ColourReadCase{"clScrollBar", SystemColor(0)}, ColourReadCase{"clInfoBk", SystemColor(24)},
                    ColourReadCase{"$80000005", SystemColor(5)}, ColourReadCase{"-2147483643", SystemColor(5)},
                    ColourReadCase{"$FF000018", SystemColor(24)},
                    ColourReadCase{"-1", 0xFF000000u},           // element 255: none
                    ColourReadCase{"$80000019", 0xFF000000u}));  // element 25: none

TEST(ColourText, RejectsNonColours) {
    // A name needs its cl prefix and an exact match, a prefix for hexadecimal needs digits, and
    // $100000000 has one bit too many for 32.
    for (const char* text : {"", "Gelb", "clRedd", "red", "$", "0x", "$100000000", "1.5", "clNone"}) {
        TColor32 colour = 0x12345678u;
        EXPECT_FALSE(TryStringToColor(text, colour)) << text;
    }
}

TEST(ColourText, WritesStandardNamesOrHex) {
    struct Case {
        TColor32 Colour;
        const char* Text;
    };
    // The name is chosen without regard to alpha, so 0x00FF0000 is clRed as well. Colours without
    // a name are written with red and blue exchanged: 0xFFABCDEF becomes $00EFCDAB.
    const Case cases[] = {
        {0xFF000000u, "clBlack"},  {0xFF800000u, "clMaroon"},  {0xFF008000u, "clGreen"},
        {0xFF808000u, "clOlive"},  {0xFF000080u, "clNavy"},    {0xFF800080u, "clPurple"},
        {0xFF008080u, "clTeal"},   {0xFF808080u, "clGray"},    {0xFFC0C0C0u, "clSilver"},
        {0xFFFF0000u, "clRed"},    {0xFF00FF00u, "clLime"},    {0xFFFFFF00u, "clYellow"},
        {0xFF0000FFu, "clBlue"},   {0xFFFF00FFu, "clFuchsia"}, {0xFF00FFFFu, "clAqua"},
        {0xFFFFFFFFu, "clWhite"},  {0x00FF0000u, "clRed"},     {0xFF007F00u, "$00007F00"},
        {0xFFABCDEFu, "$00EFCDAB"}, {0x80010203u, "$00030201"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.Colour), c.Text) << std::hex << c.Colour;
        TColor32 back = 0;
        ASSERT_TRUE(TryStringToColor(ColorToString(c.Colour), back));
        // The way back returns the same red, green and blue, but alpha comes out as FF whatever it
        // was.
        EXPECT_EQ(back, c.Colour | 0xFF000000u);
    }
}

TEST(ColourText, SystemColoursAreOpaque) {
    // Runs past both ends of the elements, which start at 0 and stop at 24, so numbers without an
    // element must give an opaque colour too.
    for (int n = -1; n <= 26; ++n) EXPECT_EQ(SystemColor(n) >> 24, 0xFFu) << n;
    EXPECT_EQ(SystemColor(5), 0xFFFFFFFFu);  // window background: white
    EXPECT_EQ(SystemColor(8), 0xFF000000u);  // window text: black
}

}  // namespace
}  // namespace velomar
