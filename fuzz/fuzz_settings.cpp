// Arbitrary bytes as a settings file: the profile reader and the settings object
// must take anything, and what they write must read back to the same text. The
// bytes also make a long value (a quarter of a megabyte) of a colour key: every key is
// still read, and the report quotes at most 200 characters of it.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// The input, without line ends, repeated to a quarter of a megabyte as the value of
// ColMax among good keys.
void CheckLongValue(std::string_view text) {
    std::string piece;
    for (char c : text) {
        if (c != '\n' && c != '\r') piece += c;
    }
    if (piece.empty()) return;
    const std::size_t times = std::min<std::size_t>((std::size_t{1} << 18) / piece.size() + 1, 1 << 16);
    std::string value;
    value.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) value += piece;
    TIniFile ini;
    ini.SetText("[Main]\nMainPosX=17\nColMax=" + value + "\n[Options]\nHDOPMax=7\n");
    TVelomarOptions options;
    const std::vector<std::string> bad = options.LoadFromIni(ini);
    Check(bad.size() <= 1);
    for (const std::string& line : bad) Check(line.size() < 400 && line.rfind("ColMax: ", 0) == 0);
    Check(options.MainPlace.Left == 17);
    // "7" reads as 7 with either separator.
    Check(options.HDOPMax == 7.0);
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
    for (const std::string& line : first.LoadFromIni(ini)) Check(line.size() < 400);

    // Writing the settings over the profile, then reading that back, gives the
    // values written, whatever else the profile holds.
    const std::string written = SavedText(first, ini);
    TIniFile reread;
    reread.SetText(written);
    Check(reread.Text() == written);
    TVelomarOptions second;
    second.LoadFromIni(reread);  // must not throw: every colour was written readable
    Check(second.MainPlace == first.MainPlace);
    Check(second.ColTypePlace == first.ColTypePlace);
    Check(second.SatViewPlace == first.SatViewPlace);
    Check(second.ColTypeVisible == first.ColTypeVisible && second.SatViewVisible == first.SatViewVisible);
    Check(second.ColMin == (first.ColMin | 0xFF000000u) && second.ColMid == (first.ColMid | 0xFF000000u));
    Check(second.ColMax == (first.ColMax | 0xFF000000u) && second.ColSingle == (first.ColSingle | 0xFF000000u));
    Check(second.GeoidUserKorrJN == first.GeoidUserKorrJN && second.UseInvalid == first.UseInvalid);

    // Floats may lose digits beyond the fifteenth once; after that the text is stable.
    Check(SavedText(second, reread) == written);

    CheckLongValue(text);
    return 0;
}
