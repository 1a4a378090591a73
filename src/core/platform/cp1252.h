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

}  // namespace velomar
