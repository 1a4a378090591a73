/*
 * Moves the program's options between their fields and the sections of an ini file. Loading first
 * looks at the state of the file, then reads section by section; some keys fall back on a default,
 * others leave their field as it was, and bad colours or a bad geoid mode add lines to the report.
 * Saving writes the same sections back. Where a section has a key table, both directions walk it,
 * so a new row is read and written alike. Colours are 0xAARRGGBB in the fields, but a name or a
 * word with red and blue swapped in the file.
 */
#include "settings/options.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ini_file.h"
#include "track/value_kinds.h"

namespace velomar {

namespace {

// The alpha byte at its full value, added to every colour that is made from a name or a platform
// word.
constexpr TColor32 Opaque = 0xFF000000u;

struct TNamedColour {
    const char* Name;
    std::uint32_t Rgb;  // 0xRRGGBB
};

// The standard colours, written by name when a colour matches one exactly.
constexpr std::array<TNamedColour, 16> StandardColours{{
    {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
    {"clNavy", 0x000080},  {"clPurple", 0x800080}, {"clTeal", 0x008080},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},   {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF}, {"clWhite", 0xFFFFFF},
}};

// Names of the desktop's display elements 0 to 24; read only, never written.
constexpr std::array<const char*, 25> SystemColourNames{
    "clScrollBar",     "clBackground",     "clActiveCaption",       "clInactiveCaption", "clMenu",
    "clWindow",        "clWindowFrame",    "clMenuText",            "clWindowText",      "clCaptionText",
    "clActiveBorder",  "clInactiveBorder", "clAppWorkSpace",        "clHighlight",       "clHighlightText",
    "clBtnFace",       "clBtnShadow",      "clGrayText",            "clBtnText",         "clInactiveCaptionText",
    "clBtnHighlight",  "cl3DDkShadow",     "cl3DLight",             "clInfoText",        "clInfoBk",
};

// The colours of a plain light desktop theme, element by element (0xRRGGBB).
constexpr std::array<std::uint32_t, 25> SystemColourValues{
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop background
    0x99B4D1,  // active caption
    0xBFCDDB,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xF4F7FC,  // inactive border
    0xABABAB,  // application work space
    0x0078D7,  // highlight
    0xFFFFFF,  // highlighted text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tooltip text
    0xFFFFE1,  // tooltip background
};

// The top bit makes the word negative as a 32-bit integer. PlatformWordToColor takes that sign as
// the mark of a display element and the low byte as its index: 0x80000005 is clWindow, 0xFFFFFF in
// the table.
constexpr std::uint32_t SystemColourBase = 0x80000000u;

// Folds only A to Z, without the C library's locale, so bytes above 127 have to match exactly.
bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// What LoadFromFile reports (Windows-1252; %s is the file's full name).
constexpr std::string_view NotARegularFile =
    "Die Einstellungsdatei %s ist keine gew\xF6hnliche Datei. Sie wird weder gelesen noch \xFC" "berschrieben; "
    "es gelten die Voreinstellungen.";
// Ends in an open bracket: LoadFromFile puts the system's error text after it, and CannotReadEnd
// closes the bracket.
constexpr std::string_view CannotRead = "Die Einstellungsdatei %s kann nicht gelesen werden (";
constexpr std::string_view CannotReadEnd = "). Sie wird nicht \xFC" "berschrieben; es gelten die Voreinstellungen.";
constexpr std::string_view BadValues = "Fehlerhafte Werte in der Einstellungsdatei %s:";
// Starts with a semicolon because it continues a report line that has already named the bad value.
constexpr std::string_view DefaultTaken = "; es gilt der Standardwert %s.";

// The error_code overload of absolute reports a failure in ec instead of throwing, so a failed
// lookup costs the message only the folder part; the name as given is used then.
std::string FullFileName(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.string();
}

constexpr const char* MainSection = "Main";
constexpr const char* OptionsSection = "Options";
constexpr const char* ImportSection = "Import";

// Ties a key prefix to the field it fills and to the place it starts from. The pointer to member
// lets loading and saving loop over one table.
struct TPlaceKeys {
    const char* Name;  // of the keys: Name + PosX, PosY, SizeX, SizeY
    TWindowPlace TVelomarOptions::*Place;
    TWindowPlace Fallback;
};

// The three windows' places and sizes, in the file's order.
constexpr std::array<TPlaceKeys, 3> PlaceKeys{{
    {"Main", &TVelomarOptions::MainPlace, {0, 0, 500, 400}},
    {"ColType", &TVelomarOptions::ColTypePlace, {0, 0, 160, 225}},
    {"SatView", &TVelomarOptions::SatViewPlace, {0, 0, 308, 334}},
}};

// Fallback is a text because it is both converted to a colour and quoted in the report. It has to
// be a name TryStringToColor knows: LoadFromIni does not test the result of that second
// conversion.
struct TColourKey {
    const char* Key;
    TColor32 TVelomarOptions::*Field;
    const char* Fallback;
};

constexpr std::array<TColourKey, 4> ColourKeys{{
    {"ColMin", &TVelomarOptions::ColMin, "clRed"},
    {"ColMid", &TVelomarOptions::ColMid, "clYellow"},
    {"ColMax", &TVelomarOptions::ColMax, "clGreen"},
    {"ColSingle", &TVelomarOptions::ColSingle, "clBlue"},
}};

}  // namespace

// Swaps red and blue and drops alpha: 0xFF112233 becomes 0x00332211.
std::uint32_t ColorToPlatformWord(TColor32 colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The way back from ColorToPlatformWord, with alpha set to full: 0x00332211 becomes 0xFF112233. A
// negative word is looked up as a display element instead, and in other words the bits above the
// lowest 24 are ignored.
TColor32 PlatformWordToColor(std::int32_t word) {
    if (word < 0) return SystemColor(word & 0xFF);
    auto w = static_cast<std::uint32_t>(word);
    return Opaque | ((w & 0xFFu) << 16) | (w & 0xFF00u) | ((w >> 16) & 0xFFu);
}

// Alpha plays no part in the comparison with the standard colours. Any other colour becomes a
// dollar sign and eight hex digits in platform order: 0xFF123456 gives $00563412, which
// TryStringToColor turns back into the same colour.
std::string ColorToString(TColor32 colour) {
    const std::uint32_t rgb = colour & 0xFFFFFFu;
    for (const auto& named : StandardColours) {
        if (named.Rgb == rgb) return named.Name;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(ColorToPlatformWord(colour)));
    return buf;
}

// Tries the standard names, then the display elements, then a number. On failure colour keeps the
// value it had.
bool TryStringToColor(const std::string& text, TColor32& colour) {
    for (const auto& named : StandardColours) {
        if (SameAscii(text, named.Name)) {
            colour = Opaque | named.Rgb;
            return true;
        }
    }
    for (std::size_t n = 0; n < SystemColourNames.size(); ++n) {
        if (SameAscii(text, SystemColourNames[n])) {
            // The cast makes the sum a negative number, which is what sends it on to SystemColor.
            colour = PlatformWordToColor(static_cast<std::int32_t>(SystemColourBase + n));
            return true;
        }
    }
    std::int32_t word = 0;
    if (!TryStrToInt(text, word)) return false;
    colour = PlatformWordToColor(word);
    return true;
}

// An element without an entry gives opaque black, so an index taken from a settings file cannot
// reach past the table.
TColor32 SystemColor(int element) {
    if (element < 0 || element >= static_cast<int>(SystemColourValues.size())) return Opaque;
    return Opaque | SystemColourValues[static_cast<std::size_t>(element)];
}

TSettingsReport TVelomarOptions::LoadFromFile(const std::string& fileName) { return LoadFromFile(TIniFile(fileName)); }

// A file that does not exist gives an empty report, and the fields stay as they are, since
// LoadFromIni is not reached. The same holds for one that is not regular or cannot be read, but
// these also set KeepFile. Bad values only fill Message; the file may then be written again.
TSettingsReport TVelomarOptions::LoadFromFile(const TIniFile& ini) {
    TSettingsReport report;
    if (!ini.Exists()) return report;
    // The message texts are Windows-1252, so the UTF-8 name is converted before it is put into
    // them.
    const std::string name = Utf8ToCp1252(FullFileName(ini.FileName()));
    switch (ini.State()) {
    case TIniFileState::NotRegular:
        report.KeepFile = true;
        report.Message = FormatMessage(NotARegularFile, name);
        return report;
    case TIniFileState::Unreadable:
        report.KeepFile = true;
        report.Message = FormatMessage(CannotRead, name) + FileErrorText(ini.ReadError()) + std::string(CannotReadEnd);
        return report;
    case TIniFileState::Missing:
    case TIniFileState::Read:
        break;
    }
    const std::vector<std::string> bad = LoadFromIni(ini);
    if (bad.empty()) return report;
    report.Message = FormatMessage(BadValues, name);
    for (const std::string& line : bad) {
        report.Message += '\r';
        report.Message += line;
    }
    return report;
}

// Every key on its own: a bad colour text gives that colour its default and
// a line of the report; the other keys are read all the same.
std::vector<std::string> TVelomarOptions::LoadFromIni(const TIniFile& ini) {
    std::vector<std::string> bad;
    LoadDesktopFromIni(ini);
    ModernLogs = ini.ReadBool(ImportSection, "ModernLogs", true);
    LoadSignalSettings(ini, Signals);
    LoadLogCheckFromIni(ini);
    // Shares the list of bad values with the colours below, so a bad geoid mode stands first in
    // the report.
    LoadHeightsFromIni(ini, bad);
    LoadGraphFromIni(ini);
    LoadTilesFromIni(ini);
    LoadLogsFromIni(ini);
    for (const auto& item : PlaceKeys) {
        // LoadWindowPlace is handed the field but no default, so the fallback has to be in place
        // before it runs. This also clears what an earlier load left behind.
        this->*item.Place = item.Fallback;
        LoadWindowPlace(ini, MainSection, item.Name, this->*item.Place);
    }
    ColTypeVisible = ini.ReadBool(MainSection, "ColTypeVisible", true);
    SatViewVisible = ini.ReadBool(MainSection, "SatViewVisible", true);

    for (const auto& item : ColourKeys) {
        std::string text = ini.ReadString(MainSection, item.Key, item.Fallback);
        // An empty value counts as a missing key, as for every other key.
        if (text.empty()) text = item.Fallback;
        TColor32 colour = 0;
        // A misspelt ColMid=clYelow ends up as clYellow, with a report line that names the key, an
        // excerpt of the text and the default taken.
        if (!TryStringToColor(text, colour)) {
            TryStringToColor(item.Fallback, colour);
            bad.push_back(std::string(item.Key) + ": " + FormatMessage(msg::NotAnInteger, Excerpt(text)) +
                          FormatMessage(DefaultTaken, item.Fallback));
        }
        this->*item.Field = colour;
    }

    // SaveToIni asks for the same separator. The two have to agree, or a number written with a
    // comma would not be read back as that number.
    const char separator = FormatSettings().DecimalSeparator;
    GeoidUserKorrJN = ini.ReadBool(OptionsSection, "GeoidUserKorrJN", true);
    GeoidUserKorrVal = ini.ReadFloat(OptionsSection, "GeoidUserKorrVal", -48.0, separator);
    HDOPMax = ini.ReadFloat(OptionsSection, "HDOPMax", 5.0, separator);
    UseInvalid = ini.ReadBool(OptionsSection, "UseInvalid", false);
    return bad;
}

// KeepFile of the load report is not consulted here: a caller that found it set has to refrain
// from saving. UpdateFile comes last, once all sections have been handed to ini.
void TVelomarOptions::SaveToFile(const std::string& fileName) const {
    TIniFile ini(fileName);
    SaveToIni(ini);
    ini.UpdateFile();
}

// Gives the track code a copy of the options it needs, so a later change here has no effect on
// settings already handed out.
TTrackSettings TVelomarOptions::TrackSettings() const {
    TTrackSettings settings;
    settings.UseInvalid = UseInvalid;
    settings.UserGeoid = GeoidUserKorrJN;
    settings.UserGeoidSep = GeoidUserKorrVal;
    settings.GeoidMode = GeoidMode;
    settings.HDOPMax = HDOPMax;
    return settings;
}

// The counterpart of LoadFromIni: a section or key added to one has to be added to the other, or
// the setting is lost between two runs.
void TVelomarOptions::SaveToIni(TIniFile& ini) const {
    for (const auto& item : PlaceKeys) SaveWindowPlace(ini, MainSection, item.Name, this->*item.Place);
    ini.WriteBool(MainSection, "ColTypeVisible", ColTypeVisible);
    ini.WriteBool(MainSection, "SatViewVisible", SatViewVisible);
    // Only the colour value is kept, not the text it was read from: clWindow in the file is
    // written back as clWhite, because both are 0xFFFFFF.
    for (const auto& item : ColourKeys) ini.WriteString(MainSection, item.Key, ColorToString(this->*item.Field));

    const char separator = FormatSettings().DecimalSeparator;
    ini.WriteFloat(OptionsSection, "GeoidUserKorrVal", GeoidUserKorrVal, separator);
    ini.WriteBool(OptionsSection, "GeoidUserKorrJN", GeoidUserKorrJN);
    ini.WriteFloat(OptionsSection, "HDOPMax", HDOPMax, separator);
    ini.WriteBool(OptionsSection, "UseInvalid", UseInvalid);
    SaveDesktopToIni(ini);
    ini.WriteBool(ImportSection, "ModernLogs", ModernLogs);
    SaveSignalSettings(ini, Signals);
    SaveLogCheckToIni(ini);
    SaveHeightsToIni(ini);
    SaveGraphToIni(ini);
    SaveTilesToIni(ini);
    SaveLogsToIni(ini);
}

// ---- The desktop's own sections --------------------------------------------

namespace {

constexpr const char* DesktopSection = "Desktop";
constexpr const char* RecentSection = "RecentLogs";

// Value kinds of the track model: the profile's values and its x axes.
bool IsGraphValue(std::int32_t v) { return IsShownKind(v); }
bool IsGraphXAxis(std::int32_t v) { return IsXAxisKind(v); }
// The shift binds tighter than the comparison, so the upper limit is 1048576, inclusive.
bool IsGraphHeight(std::int32_t v) { return v >= 1 && v <= 1 << 20; }
bool IsPenWidth(std::int32_t v) { return v >= 1 && v <= 20; }
bool IsBrightness(std::int32_t v) { return v >= 0 && v <= 512; }
bool IsZoom(std::int32_t v) { return v >= -200 && v <= 200; }

// Each row brings its own test of the value. A number that fails it is passed over without a
// report line, and the field stays as it was.
struct TDesktopKey {
    const char* Key;
    std::int32_t TVelomarOptions::*Field;
    bool (*Valid)(std::int32_t);
};

constexpr std::array<TDesktopKey, 6> DesktopKeys{{
    {"GraphHeight", &TVelomarOptions::GraphHeight, IsGraphHeight},
    {"GraphValue", &TVelomarOptions::GraphValue, IsGraphValue},
    {"GraphXAxis", &TVelomarOptions::GraphXAxis, IsGraphXAxis},
    {"MapPenWidth", &TVelomarOptions::MapPenWidth, IsPenWidth},
    {"MapBrightness", &TVelomarOptions::MapBrightness, IsBrightness},
    {"MapZoom", &TVelomarOptions::MapZoom, IsZoom},
}};

// A file name comes back as it was written: one that begins or ends with a
// blank or a quote is put in double quotes, which reading takes off again.
std::string QuotedIfNeeded(const std::string& name) {
    // Has to come first: front and back below need at least one character.
    if (name.empty()) return name;
    const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    if (edge(name.front()) || edge(name.back())) return '"' + name + '"';
    return name;
}

// A name the settings file can hold on one line.
bool FitsOneLine(const std::string& name) {
    // A line break inside a name would end its ini line early and leave the rest to be read as
    // something else.
    return name.find('\n') == std::string::npos && name.find('\r') == std::string::npos;
}

}  // namespace

// Unlike the keys of [Main] and [Options], a missing or unusable key here keeps the present value
// instead of taking a default.
void TVelomarOptions::LoadDesktopFromIni(const TIniFile& ini) {
    for (const auto& item : DesktopKeys) {
        std::int32_t value = 0;
        if (TryStrToInt(ini.ReadString(DesktopSection, item.Key, ""), value) && item.Valid(value))
            this->*item.Field = value;
    }
    // ValueExists tells an absent key, which leaves the folder alone, from an empty one, which
    // clears it.
    if (ini.ValueExists(DesktopSection, "LogFolder")) LogFolder = ini.ReadString(DesktopSection, "LogFolder", "");
    if (ini.ValueExists(DesktopSection, "PictureFolder"))
        PictureFolder = ini.ReadString(DesktopSection, "PictureFolder", "");

    // Without the section the present list stays. Once the section is there it replaces the whole
    // list, even when all its slots are empty.
    if (!ini.SectionExists(RecentSection)) return;
    RecentLogs.clear();
    for (int i = 1; i <= kMaxRecentLogs; ++i) {
        std::string name = ini.ReadString(RecentSection, "Log" + std::to_string(i), "");
        // Gaps close up: with Log1 empty and Log2 filled, the name from Log2 becomes the first
        // entry.
        if (name.empty()) continue;
        bool seen = false;
        // The earlier slot wins. Names are compared byte by byte, so two that differ in case both
        // stay.
        for (const std::string& known : RecentLogs) seen = seen || known == name;
        if (!seen) RecentLogs.push_back(std::move(name));
    }
}

void TVelomarOptions::SaveDesktopToIni(TIniFile& ini) const {
    for (const auto& item : DesktopKeys) ini.WriteInteger(DesktopSection, item.Key, this->*item.Field);
    ini.WriteString(DesktopSection, "LogFolder", FitsOneLine(LogFolder) ? QuotedIfNeeded(LogFolder) : "");
    ini.WriteString(DesktopSection, "PictureFolder",
                    FitsOneLine(PictureFolder) ? QuotedIfNeeded(PictureFolder) : "");
    // Every slot is written, so that a shorter list leaves no old names behind.
    std::size_t next = 0;
    // The slot number and the position in the list advance separately, because names with a line
    // break are skipped. From a, a broken name and c, Log1 gets a, Log2 gets c, and the remaining
    // slots are written empty. Names beyond kMaxRecentLogs are not saved.
    for (int i = 1; i <= kMaxRecentLogs; ++i) {
        while (next < RecentLogs.size() && !FitsOneLine(RecentLogs[next])) ++next;
        const std::string value = next < RecentLogs.size() ? QuotedIfNeeded(RecentLogs[next++]) : std::string();
        ini.WriteString(RecentSection, "Log" + std::to_string(i), value);
    }
}

// ---- The log check's section ----------------------------------------------

namespace {

constexpr const char* LogCheckSection = "LogCheck";

// A place within 2^20 pixels of the desktop's origin, a size up to 2^20.
constexpr TWindowPlaceRange LogCheckRange{-(1 << 20), 1 << 20, 0, 1 << 20};

}  // namespace

// The section holds a single window, so its keys need no prefix. No default is put in place first:
// what cannot be read leaves the field as it was.
void TVelomarOptions::LoadLogCheckFromIni(const TIniFile& ini) {
    LoadWindowPlace(ini, LogCheckSection, "", LogCheckPlace, LogCheckRange);
    std::int32_t visible = 0;
    // Any number other than 0 counts as visible.
    if (TryStrToInt(ini.ReadString(LogCheckSection, "Visible", ""), visible)) LogCheckVisible = visible != 0;
    double speed = 0;
    // Zero, negative numbers and anything above a million keep the earlier limit; a NaN fails
    // these comparisons too.
    if (TryStrToFloat(ini.ReadString(LogCheckSection, "MaxSpeed", ""), speed, FormatSettings().DecimalSeparator) &&
        speed > 0 && speed <= 1e6)
        LogCheckMaxSpeed = speed;
}

void TVelomarOptions::SaveLogCheckToIni(TIniFile& ini) const {
    SaveWindowPlace(ini, LogCheckSection, "", LogCheckPlace);
    ini.WriteBool(LogCheckSection, "Visible", LogCheckVisible);
    ini.WriteFloat(LogCheckSection, "MaxSpeed", LogCheckMaxSpeed, FormatSettings().DecimalSeparator);
}

// ---- The heights' section -------------------------------------------------

namespace {

constexpr const char* HeightsSection = "Heights";

struct TGeoidModeName {
    TGeoidMode Mode;
    const char* Name;
};

// Serves both reading and writing, so a mode needs a row here to survive a restart.
constexpr std::array<TGeoidModeName, 2> GeoidModeNames{{
    {TGeoidMode::Auto, "auto"},
    {TGeoidMode::Fixed, "fixed"},
}};

}  // namespace

// The mode is set to Auto before anything is read, so an absent, an empty and an unknown text all
// end there. Only the unknown one adds a line to bad. Upper and lower case make no difference:
// "Fixed" is accepted.
void TVelomarOptions::LoadHeightsFromIni(const TIniFile& ini, std::vector<std::string>& bad) {
    GeoidMode = TGeoidMode::Auto;
    const std::string text = ini.ReadString(HeightsSection, "GeoidMode", "");
    if (text.empty()) return;
    for (const TGeoidModeName& item : GeoidModeNames) {
        if (SameAscii(text, item.Name)) {
            GeoidMode = item.Mode;
            return;
        }
    }
    bad.push_back("GeoidMode: '" + Excerpt(text) + "' ist weder auto noch fixed" +
                  FormatMessage(DefaultTaken, "auto"));
}

// A mode that has no row in GeoidModeNames writes nothing, and the key keeps whatever ini already
// holds for it.
void TVelomarOptions::SaveHeightsToIni(TIniFile& ini) const {
    for (const TGeoidModeName& item : GeoidModeNames) {
        if (item.Mode == GeoidMode) ini.WriteString(HeightsSection, "GeoidMode", item.Name);
    }
}

// ---- The graph's section ---------------------------------------------------

void TVelomarOptions::LoadGraphFromIni(const TIniFile& ini) {
    // LoadGraphSettings returns nothing, so unusable values in this section do not show up in the
    // report.
    LoadGraphSettings(ini, Graph, FormatSettings().DecimalSeparator);
}

void TVelomarOptions::SaveGraphToIni(TIniFile& ini) const {
    SaveGraphSettings(ini, Graph, FormatSettings().DecimalSeparator);
}

}  // namespace velomar
