/*
 * Supplies the number, date and time formats from one shared object that is filled from the user's
 * locale on first use. FromUserLocale picks the locale names from the environment, asks the C
 * library for their separators and strftime patterns, and lays the converted results over a German
 * base. SetFormatSettings overwrites the shared object in place, so a reference obtained earlier
 * from FormatSettings shows the new values.
 */
#include "platform/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>

#include "platform/cp1252.h"

namespace velomar {
namespace {

std::optional<TFormatSettings>& Current() {
    static std::optional<TFormatSettings> current;
    return current;
}

std::string LocaleName(const char* category) {
    // The POSIX order of precedence, in which an empty variable counts as unset: with LC_ALL empty
    // and LC_NUMERIC=de_DE.UTF-8 the answer is de_DE.UTF-8.
    for (const char* var : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

bool IsPlainC(const std::string& name) {
    // The prefix test takes in names such as C.UTF-8.
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

TFormatSettings TFormatSettings::German() { return {}; }

TFormatSettings TFormatSettings::English() {
    TFormatSettings fs;
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    fs.ShortDateFormat = "mm/dd/yyyy";
    fs.LongTimeFormat = "hh:nn:ss ampm";
    return fs;
}

TFormatSettings TFormatSettings::FromUserLocale() {
    TFormatSettings fs = German();
    const std::string numericName = LocaleName("LC_NUMERIC");
    const std::string timeName = LocaleName("LC_TIME");
    if (!IsPlainC(numericName)) {
        // A separate locale object leaves the process's global locale alone; a null one keeps the
        // German separators.
        if (locale_t loc = newlocale(LC_NUMERIC_MASK, numericName.c_str(), nullptr)) {
            fs.DecimalSeparator = LocaleSeparator(nl_langinfo_l(RADIXCHAR, loc), fs.DecimalSeparator);
            // The fallback is a blank, not the German point, which would clash with a decimal
            // point where a locale has no grouping character.
            fs.ThousandSeparator = LocaleSeparator(nl_langinfo_l(THOUSEP, loc), ' ');
            freelocale(loc);
        }
    }
    if (!IsPlainC(timeName)) {
        if (locale_t loc = newlocale(LC_TIME_MASK, timeName.c_str(), nullptr)) {
            // Copied into strings at once, because the C library's texts need not outlive
            // freelocale.
            std::string date = PosixToClassicPattern(nl_langinfo_l(D_FMT, loc));
            std::string time = PosixToClassicPattern(nl_langinfo_l(T_FMT, loc));
            if (!date.empty()) fs.ShortDateFormat = date;
            if (!time.empty()) fs.LongTimeFormat = time;
            freelocale(loc);
        }
    }
    return fs;
}

const TFormatSettings& FormatSettings() {
    auto& current = Current();
    if (!current) current = TFormatSettings::FromUserLocale();
    return *current;
}

void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

// The old formats are copied before the body replaces them; nested objects must therefore end in
// reverse order of their creation.
TScopedFormatSettings::TScopedFormatSettings(const TFormatSettings& settings) : saved_(FormatSettings()) {
    SetFormatSettings(settings);
}

TScopedFormatSettings::~TScopedFormatSettings() { SetFormatSettings(saved_); }

std::string PosixToClassicPattern(std::string_view posix) {
    std::string out;
    for (std::size_t i = 0; i < posix.size(); ++i) {
        char c = posix[i];
        // A % that ends the pattern has no letter after it and is copied as it stands.
        if (c != '%' || i + 1 >= posix.size()) {
            out += c;
            continue;
        }
        char f = posix[++i];
        if (f == 'E' || f == 'O') {  // alternative representations: use the plain form
            if (i + 1 >= posix.size()) break;
            f = posix[++i];
        }
        switch (f) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "mm"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'H': out += "hh"; break;
        case 'k': out += "h"; break;
        case 'I': out += "hh"; break;
        case 'l': out += "h"; break;
        // Minutes are nn because mm is the month: %H:%M becomes hh:nn.
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': out += "ampm"; break;
        case 'D': out += "mm/dd/yy"; break;
        case 'F': out += "yyyy-mm-dd"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case 'r': out += "hh:nn:ss ampm"; break;
        case '%': out += '%'; break;
        default: break;  // weekday and month names are not used in these formats
        }
    }
    return out;
}

char LocaleSeparator(std::string_view utf8, char fallback) {
    if (utf8.empty()) return fallback;
    std::string encoded = Utf8ToCp1252(utf8);
    // A narrow no-break space (U+202F) is three bytes in UTF-8 and ends as a blank; a single byte
    // that fails here gives the fallback.
    if (encoded.size() != 1 || encoded[0] == '?') {
        // Narrow and thin no-break spaces have no Windows-1252 form: use a blank.
        return utf8.size() > 1 ? ' ' : fallback;
    }
    if (encoded[0] == '\xA0') return ' ';
    return encoded[0];
}

}  // namespace velomar
