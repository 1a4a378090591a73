#pragma once
// The settings the program keeps from one run to the next, stored in "Velomar.ini".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour32.h"
#include "settings/graph_settings.h"
#include "settings/signal_settings.h"
#include "settings/tile_settings.h"
#include "settings/window_place.h"
#include "track/track_settings.h"

namespace velomar {

class TIniFile;

// What reading the settings file found wrong.
struct TSettingsReport {
    // For a message box (Windows-1252, lines separated by CR); empty when all was well.
    std::string Message;
    // The file is there but was not read (a FIFO, a device, no permission to
    // read): writing the settings over it would lose what it holds.
    bool KeepFile = false;
};

class TVelomarOptions {
public:
    virtual ~TVelomarOptions() = default;

    // Reads every key when the file exists; otherwise changes nothing. Each
    // key is read on its own: a colour text that is neither a colour name nor
    // a number gives the key its default, and the report names the file, the
    // key and (at most 200 characters of) the text. A file that is not a
    // regular file, or cannot be read, is not read at all.
    TSettingsReport LoadFromFile(const std::string& fileName);
    // The same with the file read already.
    TSettingsReport LoadFromFile(const TIniFile& ini);
    // Writes every key in order, keeping all other sections and keys.
    // Throws EInOutError "nach %s kann nicht geschrieben werden" when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;
    // The same on a profile in memory; LoadFromFile and SaveToFile go through
    // these. LoadFromIni answers one line per bad key ("ColMax: ...").
    std::vector<std::string> LoadFromIni(const TIniFile& ini);
    void SaveToIni(TIniFile& ini) const;

    // The main window, the colour window and the sky view: keys Main..., ColType..., SatView....
    TWindowPlace MainPlace;
    TWindowPlace ColTypePlace;
    TWindowPlace SatViewPlace;
    bool ColTypeVisible = false;
    TColor32 ColMin = 0;
    TColor32 ColMid = 0;
    TColor32 ColMax = 0;
    TColor32 ColSingle = 0;
    bool SatViewVisible = false;
    bool GeoidUserKorrJN = false;
    double GeoidUserKorrVal = 0.0;
    double HDOPMax = 0.0;
    bool UseInvalid = false;
    // The four keys above and GeoidMode as the track model, the views and the
    // exports take them (without a geoid table: its holder adds it).
    TTrackSettings TrackSettings() const;

    // ---- What the desktop remembers besides the keys above, in sections of
    // its own written after them ([Desktop], [RecentLogs]). A key that is
    // missing or out of range leaves its field as it was (the windows' state).
    std::int32_t GraphHeight = 0;    // height of the graph panel above the splitter
    std::int32_t GraphValue = 0;     // value kind of the profile: 1 to 5, 13, 14
    std::int32_t GraphXAxis = 0;     // its x axis: 9, 10 or 12
    std::int32_t MapPenWidth = 0;    // 1 to 20
    std::int32_t MapBrightness = 0;  // 0 to 512
    std::int32_t MapZoom = 0;        // zoom slider, -200 to 200
    std::string LogFolder;           // where the log dialog was last used; empty: the program's folder
    std::string PictureFolder;       // where the picture dialog was last used
    std::vector<std::string> RecentLogs;  // newest first, at most kMaxRecentLogs

    static constexpr int kMaxRecentLogs = 8;
    void LoadDesktopFromIni(const TIniFile& ini);
    void SaveDesktopToIni(TIniFile& ini) const;

    // Section [Import], after the sections above.
    // Logs of today's receivers: every satellite system, GPSU header layouts.
    bool ModernLogs = false;

    // Section [Signals], after [Import]: the signal chart and the sky view's "Ganzes Log".
    TSignalSettings Signals;
    // Section [LogCheck], after [Signals]: the window "Logprüfung" and the
    // jump rule's speed limit. A key that is missing or out of range leaves
    // its field as it was; a size of 0 means the window was never placed.
    TWindowPlace LogCheckPlace;  // keys PosX, PosY, SizeX, SizeY
    bool LogCheckVisible = false;
    double LogCheckMaxSpeed = 500;  // km/h
    void LoadLogCheckFromIni(const TIniFile& ini);
    void SaveLogCheckToIni(TIniFile& ini) const;

    // Section [Heights], after [LogCheck]: where the geoid correction of logs
    // read as today's receivers write them takes its separation, key
    // GeoidMode: "auto" (the geoid of EGM96 at the position) or "fixed"
    // (GeoidUserKorrVal). Missing or empty: auto; any other text: auto and a
    // line of the report in Bad.
    TGeoidMode GeoidMode = TGeoidMode::Auto;
    void LoadHeightsFromIni(const TIniFile& ini, std::vector<std::string>& bad);
    void SaveHeightsToIni(TIniFile& ini) const;
    // Section [Graph], after [LogCheck]: the graph panel's share of the
    // splitter, the time axis, the saved pictures' size and format.
    TGraphSettings Graph;
    void LoadGraphFromIni(const TIniFile& ini);
    void SaveGraphToIni(TIniFile& ini) const;
    // Section [Tiles], after [LogCheck]: the map's background (tile_settings.cpp).
    TTileSettings Tiles;
    void LoadTilesFromIni(const TIniFile& ini);
    void SaveTilesToIni(TIniFile& ini) const;
    // Section [Logs], after all the others (logs_settings.cpp): the window
    // "Logs" and whether the logs beside the main log are coloured by value.
    // Written only once it holds more than its defaults (the window never
    // placed, hidden, own colours).
    TWindowPlace LogsPlace;  // keys PosX, PosY, SizeX, SizeY; a size of 0: never placed
    bool LogsVisible = false;
    bool LogsEachByValue = false;
    void LoadLogsFromIni(const TIniFile& ini);
    void SaveLogsToIni(TIniFile& ini) const;
};

// Colour texts of the settings file.
// Platform colour word 0x00BBGGRR of a colour (alpha dropped).
std::uint32_t ColorToPlatformWord(TColor32 colour);
// Opaque colour of a platform colour word: red, green and blue of 0x00BBGGRR
// with the top byte ignored; a negative word is SystemColor(word & 0xFF).
TColor32 PlatformWordToColor(std::int32_t word);
// Name of one of the 16 standard colours, or "$" and eight hex digits.
std::string ColorToString(TColor32 colour);
// Name (any case, 41 names) or integer text; false when it is neither.
bool TryStringToColor(const std::string& text, TColor32& colour);
// The desktop's colour of display element N (0 to 24), opaque.
TColor32 SystemColor(int element);

}  // namespace velomar
