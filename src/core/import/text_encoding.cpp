/*
 * Looks at raw bytes before they become lines. UTF-16 is known by its mark alone and brought down
 * to one byte a character, so that the importers need to read only one kind of text. For a file
 * nobody could read, a guess for the user is made from signatures first and then from counts of
 * telling bytes.
 */
#include "import/text_encoding.h"

#include <algorithm>
#include <cstddef>

namespace velomar {

bool HasUtf16Mark(std::string_view bytes) {
    if (bytes.size() < 2) return false;
    const auto a = static_cast<unsigned char>(bytes[0]);
    const auto b = static_cast<unsigned char>(bytes[1]);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

std::string DecodeUtf16(std::string_view bytes) {
    std::string text;
    if (!HasUtf16Mark(bytes)) return text;
    const bool little = static_cast<unsigned char>(bytes[0]) == 0xFF;
    text.reserve(bytes.size() / 2);
    // Starts behind the mark and takes whole pairs only, so an odd last byte is dropped. A
    // character stored as two 16-bit units becomes two "?".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        text += hi == 0 ? static_cast<char>(lo) : '?';
    }
    return text;
}

std::string_view SeemingFileKind(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, std::size_t{64} << 10);
    if (head.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return "ZIP-Archiv";
    if (head.substr(0, 2) == "\x1F\x8B") return "gzip-komprimiert";
    // UTF-16 without its mark: nearly every second byte is 0, the others are not.
    std::size_t zeros[2] = {0, 0};
    std::size_t control = 0;
    std::size_t high = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        // Zeros are counted apart for even and odd places, as the side they gather on tells UTF-16
        // from other binary data.
        if (c == 0) ++zeros[i % 2];
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != 26 && c != 27) ++control;
        if (c >= 128) ++high;
    }
    const std::size_t half = head.size() / 2;
    // Fewer than 16 bytes are too few to judge by.
    if (half >= 8) {
        const std::size_t most = std::max(zeros[0], zeros[1]);
        const std::size_t least = std::min(zeros[0], zeros[1]);
        // In 1000 bytes one side needs at least 450 zeros and the other fewer than 50. This has to
        // come before the test below, which calls any zero binary.
        if (most * 10 >= half * 9 && least * 10 < half) return "UTF-16 ohne Kennung";
    }
    // Text holds no NUL, few control bytes, and letters beyond ASCII only here and there.
    if (zeros[0] + zeros[1] > 0 || control * 20 > head.size() || high * 10 > head.size() * 3) return "Bin\xE4rdaten";
    return "Text ohne NMEA-Positionen";
}

}  // namespace velomar
