/*
 * Describes encodings as tables of 256 entries, one for each byte, and examines raw text for UTF-8
 * and UTF-16. SingleByteCharacters fills its table directly for Latin-1, patches it for
 * Windows-1252, and leaves other names to iconv. Utf8Bytes and Utf8Character work as a pair: the
 * table announces how long a character is, and the function then decodes it. The text checks share
 * IsCutCharacter, so that text ending within a character is told apart from text that is
 * malformed.
 */
#include "map/kml_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "map/kml_text.h"
#include "platform/cp1252.h"

namespace velomar {

namespace {

// An encoding's name by its letters and digits, in lower case: "ISO-8859-1"
// and "iso8859_1" are the same.
std::string NameKey(std::string_view name) {
    std::string key;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    }
    return key;
}

bool IsLatin1Name(const std::string& key) {
    // The aliases are written as NameKey leaves them, without punctuation and in lower case.
    for (const char* alias : {"iso88591", "latin1", "l1", "isoir100", "iso885911987", "88591", "ibm819", "cp819",
                              "csisolatin1"}) {
        if (key == alias) return true;
    }
    return false;
}

bool IsCp1252Name(const std::string& key) { return key == "windows1252" || key == "cp1252" || key == "xcp1252"; }

std::size_t Utf8Length(unsigned char lead) {
    // 0 covers ASCII as well as bytes that cannot begin a longer character: continuation bytes,
    // 0xC0, 0xC1 and those from 0xF5 on. Callers have to tell ASCII apart themselves.
    return lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
}

// A character cut off by the end of the text: its first byte and fewer continuation bytes than it needs.
bool IsCutCharacter(std::string_view rest) {
    // A first byte of length 0 always ends here, so ASCII and stray bytes never count as cut off.
    if (rest.size() >= Utf8Length(static_cast<unsigned char>(rest[0]))) return false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

// Another encoding of one byte a character, as the C library converts it.
bool LibraryCharacters(const std::string& name, int (&map)[256]) {
    const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    bool single = true;
    for (int b = 0; b < 256 && single; ++b) {
        char byte = static_cast<char>(b);
        char* in = &byte;
        std::size_t inLeft = 1;
        unsigned char out[8];
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        // Puts the converter back into its initial state, so that no byte is read in the light of
        // the one before it.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // A converter that waits for a combining mark gives the letter when flushed.
        if (iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(converter, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            // EINVAL: the byte begins a longer character.
            if (errno == EILSEQ) map[b] = b < 0xA0 ? b : 0xFFFD;
            else single = false;
        } else if (outLeft == sizeof out - 4) {
            // Exactly four bytes were written, which is one UTF-32 character with its lowest byte
            // first.
            map[b] = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
        } else {
            // No character or several for one byte cannot be put into the table, so the encoding
            // is refused.
            single = false;
        }
    }
    iconv_close(converter);
    return single;
}

}  // namespace

bool IsUtf8Name(std::string_view name) {
    // "-" and "_" are passed over while letters of both names are left.
    const std::string_view utf8 = "utf-8";
    std::size_t a = 0, b = 0;
    while (a < utf8.size() && b < name.size()) {
        if (utf8[a] == '-' || utf8[a] == '_') {
            ++a;
        } else if (name[b] == '-' || name[b] == '_') {
            ++b;
        } else {
            const char c = name[b] >= 'A' && name[b] <= 'Z' ? static_cast<char>(name[b] - 'A' + 'a') : name[b];
            if (c != utf8[a]) return false;
            ++a;
            ++b;
        }
    }
    // Both names must be used up. "utf8" passes because the "-" of the pattern is skipped before
    // the 8, while "UTF8-" fails because the loop ends with its last "-" unread.
    return a == utf8.size() && b == name.size();
}

void Utf8Bytes(int (&map)[256]) {
    for (int b = 0; b < 256; ++b) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(b));
        // For example, 0x41 gives 65, 0xC3 gives -2, and the continuation byte 0x80 gives -1.
        map[b] = b < 0x80 ? b : length == 0 ? -1 : -static_cast<int>(length);
    }
}

int Utf8Character(const char* bytes) {
    const std::size_t length = Utf8Length(static_cast<unsigned char>(bytes[0]));
    std::size_t pos = 0;
    const char32_t c = NextCharacter(std::string_view(bytes, length), pos);
    // The decoder must have used up exactly the announced bytes. ASCII has length 0 and gives -1
    // too, as its table entry already is the character.
    return length > 0 && pos == length ? static_cast<int>(c) : -1;
}

bool SingleByteCharacters(std::string_view name, int (&map)[256]) {
    const std::string key = NameKey(name);
    const bool cp1252 = IsCp1252Name(key);
    if (!cp1252 && !IsLatin1Name(key)) return LibraryCharacters(std::string(name), map);
    for (int b = 0; b < 256; ++b) map[b] = b;
    if (!cp1252) return true;
    // The two encodings differ only in this range. A byte that comes back as U+FFFD keeps its own
    // number from the loop above.
    for (int b = 0x80; b < 0xA0; ++b) {
        const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        std::size_t pos = 0;
        const char32_t c = NextCharacter(utf8, pos);
        if (c != U'\uFFFD') map[b] = static_cast<int>(c);
    }
    return true;
}

bool LooksLikeUtf16(std::string_view text) {
    // "<" in UTF-16 is 3C 00 or 00 3C, depending on the byte order.
    return text.size() >= 2 && (text.substr(0, 2) == "\xFE\xFF" || text.substr(0, 2) == "\xFF\xFE" ||
                                text[0] == '\0' || text[1] == '\0');
}

bool IsWholeUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        // U+FFFD can also stand in the text itself as EF BF BD, which is valid and must not end
        // the check.
        if (NextCharacter(text, pos) == U'\uFFFD' && text.substr(at, 3) != "\xEF\xBF\xBD") {
            return IsCutCharacter(text.substr(at));
        }
    }
    return true;
}

std::size_t CutCharacterLength(std::string_view text) {
    // The longest character has four bytes, so at most three can be left of a cut one. For text
    // ending in E2 82, the first round passes over 82 and the second finds E2, which needs three
    // bytes, and returns 2.
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        const std::string_view rest = text.substr(text.size() - length);
        const auto first = static_cast<unsigned char>(rest[0]);
        if (first < 0x80) return 0;
        if (first >= 0xC0) return IsCutCharacter(rest) ? length : 0;
    }
    return 0;
}

}  // namespace velomar
