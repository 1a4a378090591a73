/*
 * Converts text between Windows-1252 and UTF-8. Bytes 0x80 to 0x9F go through one table, read by
 * index when decoding and searched when encoding; other bytes equal their code points. The two
 * readers of UTF-8 differ in strictness: Utf8ToCp1252 puts '?' in place of broken input, while
 * Utf8SequenceAt rejects it, which lets FileNameToCp1252 pass on well-formed runs and mark the
 * stray bytes itself.
 */
#include "platform/cp1252.h"

#include <array>
#include <cstdint>

namespace velomar {
namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are the longest form needed, since the callers pass at most 0xFFFD. 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points 0x80 to 0x9F are not taken over as bytes: they reach the search, match no entry and
// give '?'. 0x20AC is found at index 0 and gives 0x80.
char EncodeOne(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            char32_t cp = kHigh[b - 0x80];
            AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b, len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // Must come before the loop below, which reads up to text[i + len - 1].
        if (i + len > text.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out += ok ? EncodeOne(cp) : '?';
        // After a bad sequence just its lead byte is skipped, so a character right behind it is
        // still read: C3 41 gives "?A".
        i += ok ? len : 1;
    }
    return out;
}

// At must be less than the text's size, because the lead byte is read unchecked.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, cp = b & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong lead (C0, C1) or one beyond U+10FFFF
    }
    if (at + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    // The bit tests alone let E0 80 80 through, which decodes to 0 and so is overlong. Two-byte
    // forms need no such test: a lead of C2 or more gives at least 0x80.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return len;
}

std::string FileNameToCp1252(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        // The longest run of well-formed UTF-8, then the stray byte after it.
        std::size_t end = i;
        while (end < name.size()) {
            const std::size_t len = Utf8SequenceAt(name, end);
            if (len == 0) break;
            end += len;
        }
        // The run is well-formed, so a '?' from this call stands for a character the code page
        // lacks, not for a broken byte.
        out += Utf8ToCp1252(name.substr(i, end - i));
        // One byte is taken per round, which also guarantees progress when the run is empty. 61 FF
        // 62 gives 61 81 62, and a name ending in the cut sequence E2 82 ends in 81 81.
        if (end < name.size()) {
            out += '\x81';
            ++end;
        }
        i = end;
    }
    return out;
}

}  // namespace velomar
