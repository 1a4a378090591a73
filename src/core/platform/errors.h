#pragma once
// Exceptions of the system. Every message is German text in Windows-1252,
// like all text of the core; the user interface decodes it for display.

#include <stdexcept>
#include <string>
#include <string_view>

namespace velomar {

class EVelomarError : public std::runtime_error {
public:
    explicit EVelomarError(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message; unlike what(), it does not end at a NUL byte of a quoted text.
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// A text that is not a number, a date or a time.
class EConvertError : public EVelomarError {
public:
    using EVelomarError::EVelomarError;
};

// A file that cannot be opened, read or written. Code is the system error number (errno).
class EInOutError : public EVelomarError {
public:
    EInOutError(const std::string& message, int code) : EVelomarError(message), Code(code) {}
    int Code;
};

// The system's German messages (Windows-1252).
namespace msg {
inline constexpr std::string_view NotAFloat = "'%s' ist kein g\xFCltiger Gleitkommawert";
inline constexpr std::string_view NotAnInteger = "'%s' ist kein g\xFCltiger Integerwert";
inline constexpr std::string_view BadTime = "Ung\xFCltiges Argument zum Codieren der Uhrzeit";
inline constexpr std::string_view BadDate = "Ung\xFCltiges Argument zum Codieren des Datums";
inline constexpr std::string_view ListIndex = "Der Index der Liste \xFC" "berschreitet das Maximum (%d)";
inline constexpr std::string_view CannotWrite = "nach %s kann nicht geschrieben werden";
inline constexpr std::string_view IsAFolder = "%s ist ein Ordner";
// A name that is neither a folder nor a regular file: a FIFO, a device, a socket.
inline constexpr std::string_view NotAFile = "%s ist keine Datei (Ger\xE4t, FIFO, \x85)";
// A mapped file cut short (or failing) while its bytes were read.
inline constexpr std::string_view CutWhileReading =
    "Die Datei %s wurde w\xE4hrend des Lesens gek\xFCrzt oder ist nicht mehr lesbar";
}  // namespace msg

// How much of a text a message or a faulty-line entry quotes: the first
// QuoteLimit characters, and "…" (0x85 in Windows-1252) when there were more.
inline constexpr std::size_t QuoteLimit = 200;
inline constexpr char Ellipsis = '\x85';
std::string Excerpt(std::string_view text);

// The whole message of an exception: an EVelomarError's Message(), which goes
// on past a NUL byte of a quoted text, else what().
std::string ExceptionText(const std::exception& e);

// Replaces the first "%s" or "%d" of Pattern with Arg.
std::string FormatMessage(std::string_view pattern, std::string_view arg);

// The system's text for a failed file operation with the given errno value.
std::string FileErrorText(int errnoValue);

// Throws EInOutError with FileErrorText(errnoValue).
[[noreturn]] void RaiseFileError(int errnoValue);

// The general error display's form: a full stop is appended unless the text
// already ends in "." or in a character that sorts before it.
std::string WithFullStop(std::string_view text);

}  // namespace velomar
