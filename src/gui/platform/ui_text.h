#pragma once
// Text of the core (Windows-1252, lines broken by single carriage returns) as
// the user interface shows it, and back.

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

namespace velomar {

// Decodes Windows-1252; every CR (and CR LF) becomes a line break, and a NUL
// byte (a quoted text of a damaged file) shows as "␀", as nothing after it
// would show otherwise.
QString UiText(std::string_view cp1252);

// Encodes for the core; characters Windows-1252 cannot hold become '?'.
std::string CoreText(const QString& text);

// File names between Qt and the core. The core takes a name's bytes as the
// system gives them; Qt's own decoding (QFile::decodeName) turns every byte
// that is not UTF-8 into U+FFFD, so a name of Latin-1 bytes could not be
// opened again. Here such a byte becomes a lone surrogate, U+DC80 to U+DCFF
// (it shows as U+FFFD), and goes back to the same byte: a name read from the
// system, the command line, a drop or the settings is opened as it was
// given. A UTF-8 name decodes as QFile::decodeName decodes it.
std::string FileNameBytes(const QString& name);
QString FileNameFromBytes(std::string_view bytes);
// A file name for the desktop to show (a window title goes to it as UTF-8,
// where a lone surrogate would become "?"): every stray byte as U+FFFD.
QString ShownFileName(const QString& name);
// The shown name of a file for a window's title: "[*]" there marks unsaved
// changes, in a file name it is meant as written.
QString TitleFileName(const QString& name);
// The local file of a file URL (a drop), its percent-encoded bytes as they
// are; empty for any other URL.
QString LocalFileName(const QUrl& url);

}  // namespace velomar
