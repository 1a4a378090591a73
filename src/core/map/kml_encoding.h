#pragma once
// The character encodings of KML files beside a map picture, besides those
// expat reads by itself (UTF-8, UTF-16, ISO-8859-1 and US-ASCII by these
// names). No Qt here.

#include <cstddef>
#include <string_view>

namespace velomar {

// UTF-8 by a name that is "UTF-8" but for case, and for "-" and "_" before
// its last letter ("utf8", "UTF_8"; not "UTF8-").
bool IsUtf8Name(std::string_view name);

// How expat's table of an encoding describes UTF-8: ASCII bytes stand for
// themselves, a first byte of two, three or four bytes is -2, -3 or -4, and
// any other byte -1.
void Utf8Bytes(int (&map)[256]);
// The character of a first byte and the bytes it needs after it (Utf8Bytes);
// -1 when they make none.
int Utf8Character(const char* bytes);

// The character each byte stands for in an encoding of one byte a character:
// ISO-8859-1 and Windows-1252 by their usual names ("latin1", "cp1252"; case
// and characters other than letters and digits do not count), any other as
// the C library converts it. A byte the encoding has no character for stands
// for the control character of its number when it is one of 0x80 to 0x9F,
// else for U+FFFD. False when the name is unknown or the encoding needs more
// than one byte for a character.
bool SingleByteCharacters(std::string_view name, int (&map)[256]);

// UTF-16 shows in its byte order mark or in a zero byte beside the first "<".
bool LooksLikeUtf16(std::string_view text);

// Text that is UTF-8 throughout, though it may end within a character.
bool IsWholeUtf8(std::string_view text);

// The bytes of a character of UTF-8 that the end of Text cuts off: its first
// byte and fewer continuation bytes than it needs; 0 when there is none.
std::size_t CutCharacterLength(std::string_view text);

}  // namespace velomar
