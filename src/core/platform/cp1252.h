#pragma once
// Windows-1252 is the character set of log lines and of every text of the core.

#include <string>
#include <string_view>

namespace velomar {

// Decodes Windows-1252 text to UTF-8. Bytes that the code page leaves undefined
// become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

// Encodes UTF-8 to Windows-1252; characters it cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view text);

// The length (1 to 4) of the well-formed UTF-8 sequence that begins at Text[At];
// 0 when none does: a stray byte, an overlong form, a surrogate, a code point
// beyond U+10FFFF or a sequence cut off by the end.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// A file name, its bytes as the system gives them, for a message: what is
// UTF-8 as by Utf8ToCp1252, every other byte as 0x81, a byte the code page
// leaves undefined, so that it shows as U+FFFD (as the user interface shows
// such a name).
std::string FileNameToCp1252(std::string_view name);

}  // namespace velomar
