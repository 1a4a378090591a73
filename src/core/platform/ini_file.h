#pragma once
// INI profile files, read and written the way Windows profile functions do it:
// "[Section]" lines, "Key=Value" lines below them, section and key names
// compared without regard to case, blanks around keys and values ignored.
//
// The whole file is kept as its lines, so sections, keys, comments and blank
// lines that nobody asks for stay exactly where they are when the file is
// written back. Settings files are tiny; every lookup simply scans the lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velomar {

// What became of reading the file behind a profile.
enum class TIniFileState {
    Missing,     // no such file (or a folder): an empty profile
    Read,        // read whole
    NotRegular,  // a FIFO, a device or the like: not opened, an empty profile
    Unreadable,  // a file that could not be read: an empty profile
};

// A key of a profile, its section and its value as the line holds it (blanks
// around it removed, quotes kept).
struct TIniEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

class TIniFile {
public:
    // A profile without a file behind it; fill it with SetText.
    TIniFile() = default;
    // Reads FileName when it is a regular file (following links). Anything
    // else gives an empty profile; State() tells why. A FIFO or a device is
    // never opened, so it can neither block nor deliver endless bytes.
    explicit TIniFile(std::string fileName);
    virtual ~TIniFile() = default;

    const std::string& FileName() const { return fileName_; }
    // True when the file existed (as something other than a directory) when
    // the profile was created, or after UpdateFile wrote it.
    bool Exists() const { return exists_; }
    TIniFileState State() const { return state_; }
    // The errno of an Unreadable file.
    int ReadError() const { return readError_; }

    // Replaces the whole profile by Text. Lines may end with "\n" or "\r\n".
    void SetText(std::string_view text);
    // The whole profile, every line ended by "\n".
    std::string Text() const;

    bool SectionExists(std::string_view section) const;
    // Every key in the order of the lines; a key that a section repeats, or a
    // section that comes twice, once: as the lookups below find it.
    std::vector<TIniEntry> Entries() const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // The value of Key in the first section named Section, blanks around it
    // removed and one pair of enclosing quotes (" or ') taken off. Fallback
    // when there is no such key; a key with an empty value gives "".
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Decimal, or hexadecimal after "$" or "0x"; Fallback when empty or unparsable.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // Read as an integer; any non-zero value is true. Fallback when unparsable.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // Decimal number with DecimalSeparator; Fallback when empty or not a number.
    double ReadFloat(std::string_view section, std::string_view key, double fallback, char decimalSeparator) const;

    // Replaces the value of an existing key in its line; a new key goes after
    // the last key of its section, a new section to the end of the profile.
    // Value must be a single line.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // "1" or "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Shortest form with at most 15 significant digits and DecimalSeparator.
    void WriteFloat(std::string_view section, std::string_view key, double value, char decimalSeparator);

    // Writes the profile to FileName: the text goes to a new file beside it,
    // which then replaces the old file in one step, so the file is never left
    // half written. Throws EInOutError "nach %s kann nicht geschrieben werden"
    // with the full file name when that fails; the old file then stays as it was.
    void UpdateFile();

private:
    // Index of the section's header line, or npos.
    std::size_t FindSection(std::string_view section) const;
    // Index of the key's line within the section starting after header line
    // Header, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::string fileName_;
    bool exists_ = false;
    TIniFileState state_ = TIniFileState::Missing;
    int readError_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace velomar
