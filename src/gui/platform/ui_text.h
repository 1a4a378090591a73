#pragma once
// Text of the core (Windows-1252, lines broken by single carriage returns) as
// the user interface shows it, and back.

#include <QString>

#include <string>
#include <string_view>

namespace velomar {

// Decodes Windows-1252; every CR (and CR LF) becomes a line break, and a NUL
// byte (a quoted text of a damaged file) shows as "␀", as nothing after it
// would show otherwise.
QString UiText(std::string_view cp1252);

// Encodes for the core; characters Windows-1252 cannot hold become '?'.
std::string CoreText(const QString& text);

// A file name as the core opens it: the bytes of the local file system.
std::string FileNameBytes(const QString& name);

}  // namespace velomar
