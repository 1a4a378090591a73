#pragma once
// The user's number, date and time formats. One current object serves the whole
// program; tests replace it to run German and English formats side by side.

#include <string>
#include <string_view>

namespace velomar {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    // Patterns in the classic form: d dd m mm yy yyyy, h hh n nn s ss, "ampm".
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongTimeFormat = "hh:nn:ss";

    static TFormatSettings German();
    static TFormatSettings English();  // United States: 1,234.57 and 12/31/1999

    // The formats of the user's locale (LC_ALL, LC_NUMERIC / LC_TIME, LANG), with
    // German formats when the locale is C or POSIX or cannot be loaded.
    static TFormatSettings FromUserLocale();
};

// The current settings. Until SetFormatSettings is called, FromUserLocale().
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// Keeps the current settings replaced for its own lifetime (tests).
class TScopedFormatSettings {
public:
    explicit TScopedFormatSettings(const TFormatSettings& settings);
    ~TScopedFormatSettings();
    TScopedFormatSettings(const TScopedFormatSettings&) = delete;
    TScopedFormatSettings& operator=(const TScopedFormatSettings&) = delete;

private:
    TFormatSettings saved_;
};

// Turns a strftime pattern of a locale (D_FMT, T_FMT) into the classic pattern form.
std::string PosixToClassicPattern(std::string_view posix);

// Turns one separator as a locale writes it (UTF-8, possibly empty) into one
// Windows-1252 character; Fallback when there is none.
char LocaleSeparator(std::string_view utf8, char fallback);

}  // namespace velomar
