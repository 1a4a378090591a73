#pragma once
// What "Velomar.ini" keeps of the satellites' signals, in a section of its
// own after all others: the place, size and visibility of the signal chart
// ("Signalverlauf") and the sky view's switch "Ganzes Log".

#include <cstdint>

#include "settings/window_place.h"

namespace velomar {

class TIniFile;

struct TSignalSettings {
    // Outer bounds of the signal chart, as the other windows' keys have them.
    TWindowPlace ChartPlace;
    bool ChartVisible = false;
    bool SkyWholeLog = false;
};

// Section [Signals]. A key that is missing or unreadable (a size below 1)
// leaves its field as it was: the windows' state.
void LoadSignalSettings(const TIniFile& ini, TSignalSettings& settings);
void SaveSignalSettings(TIniFile& ini, const TSignalSettings& settings);

}  // namespace velomar
