#pragma once
// What the bytes of a log file are, before they are cut into lines: text in
// UTF-16 as Windows tools save it, and, for a file no importer knows, what it
// seems to be instead.

#include <string>
#include <string_view>

namespace velomar {

// Whether Bytes begin with the byte-order mark of UTF-16 (FF FE little-endian, FE FF big-endian).
bool HasUtf16Mark(std::string_view bytes);

// The text of UTF-16 Bytes after their byte-order mark, one byte a character:
// Windows-1252 below 256 as it stands, "?" for any other character.
std::string DecodeUtf16(std::string_view bytes);

// What a file that is no known log seems to be, from its first 64 KiB
// (Windows-1252): "ZIP-Archiv", "gzip-komprimiert", "UTF-16 ohne Kennung"
// (every second byte 0), "Binärdaten" (a NUL, more than one control byte in
// twenty, or more than three bytes in ten beyond ASCII), else "Text ohne
// NMEA-Positionen".
std::string_view SeemingFileKind(std::string_view bytes);

}  // namespace velomar
