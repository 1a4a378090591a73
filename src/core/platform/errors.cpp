/*
 * Builds the texts of error messages: it shortens quoted input, fills placeholders, and maps errno
 * values to German wording that RaiseFileError throws together with the code.
 */
#include "platform/errors.h"

#include <cerrno>

namespace velomar {

std::string Excerpt(std::string_view text) {
    // Exactly 200 characters stay whole; 201 become the first 200 plus the ellipsis.
    if (text.size() <= QuoteLimit) return std::string(text);
    std::string out(text.substr(0, QuoteLimit));
    out += Ellipsis;
    return out;
}

std::string ExceptionText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const EVelomarError*>(&e)) return own->Message();
    return e.what();
}

std::string FormatMessage(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '%' && (out[i + 1] == 's' || out[i + 1] == 'd')) {
            out.replace(i, 2, arg);
            // Stopping here keeps a "%s" inside the inserted argument from being replaced too.
            break;
        }
    }
    return out;
}

std::string FileErrorText(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return "Datei nicht gefunden";
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
    case ELOOP:
        return "Ung\xFCltiger Dateiname";
    case EMFILE:
    case ENFILE:
        // The literal is split because the hexadecimal escape would otherwise swallow the
        // following "ff".
        return "Zu viele ge\xF6" "ffnete Dateien";
    case EACCES:
    case EPERM:
    case EROFS:
        return "Dateizugriff verweigert";
    default:
        return FormatMessage("E/A-Fehler %d", std::to_string(errnoValue));
    }
}

void RaiseFileError(int errnoValue) { throw EInOutError(FileErrorText(errnoValue), errnoValue); }

std::string WithFullStop(std::string_view text) {
    std::string out(text);
    // Compared as unsigned, so characters from 0x80 up, such as the ellipsis, also get a full
    // stop. "!" sorts before "." and stays as it is, "?" sorts after it and becomes "?.", and an
    // empty text becomes ".".
    if (out.empty() || static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.')) {
        out += '.';
    }
    return out;
}

}  // namespace velomar
