// Arbitrary bytes as a settings file: the profile reader and the settings object
// must take anything, and what they write must read back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/options.h"
#include "platform/errors.h"
#include "platform/format_settings.h"
#include "platform/ini_file.h"

using namespace velomar;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string SavedText(const TVelomarOptions& options, TIniFile& ini) {
    options.SaveToIni(ini);
    return ini.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the number format, so both separators are tried.
    SetFormatSettings(size > 0 && (data[0] & 1) ? TFormatSettings::English() : TFormatSettings::German());

    TIniFile ini;
    ini.SetText(text);
    // The text of a profile reads back to itself.
    const std::string original = ini.Text();
    {
        TIniFile again;
        again.SetText(original);
        Check(again.Text() == original);
    }

    TVelomarOptions first;
    try {
        first.LoadFromIni(ini);
    } catch (const EConvertError&) {
        // A bad colour text; what was read before it stays.
    }

    // Writing the settings over the profile, then reading that back, gives the
    // values written, whatever else the profile holds.
    const std::string written = SavedText(first, ini);
    TIniFile reread;
    reread.SetText(written);
    Check(reread.Text() == written);
    TVelomarOptions second;
    second.LoadFromIni(reread);  // must not throw: every colour was written readable
    Check(second.MainPosX == first.MainPosX && second.MainPosY == first.MainPosY);
    Check(second.MainSizeX == first.MainSizeX && second.MainSizeY == first.MainSizeY);
    Check(second.ColTypePosX == first.ColTypePosX && second.ColTypePosY == first.ColTypePosY);
    Check(second.ColTypeSizeX == first.ColTypeSizeX && second.ColTypeSizeY == first.ColTypeSizeY);
    Check(second.SatViewPosX == first.SatViewPosX && second.SatViewPosY == first.SatViewPosY);
    Check(second.SatViewSizeX == first.SatViewSizeX && second.SatViewSizeY == first.SatViewSizeY);
    Check(second.ColTypeVisible == first.ColTypeVisible && second.SatViewVisible == first.SatViewVisible);
    Check(second.ColMin == (first.ColMin | 0xFF000000u) && second.ColMid == (first.ColMid | 0xFF000000u));
    Check(second.ColMax == (first.ColMax | 0xFF000000u) && second.ColSingle == (first.ColSingle | 0xFF000000u));
    Check(second.GeoidUserKorrJN == first.GeoidUserKorrJN && second.UseInvalid == first.UseInvalid);

    // Floats may lose digits beyond the fifteenth once; after that the text is stable.
    Check(SavedText(second, reread) == written);
    return 0;
}
