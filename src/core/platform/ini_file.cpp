/*
 * Keeps a profile as a list of text lines and works on them directly, without an index. ParseLine
 * alone decides what a line is; FindSection and FindKey call it afresh on each lookup, so an edit
 * to the lines needs no other bookkeeping. The typed readers and writers all pass through
 * ReadString and WriteString. The constructor records a failed read in the state instead of
 * throwing, and edits stay in memory until UpdateFile replaces the file.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/convert.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/replace_file.h"

namespace velomar {
namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Upper case of a Windows-1252 character, for comparing names.
unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0xE0 to 0xFE lie 32 above their capitals, except that 0xF7 is the division sign, whose
    // counterpart 0xD7 is the multiplication sign and no letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    // These four letters have their capitals at other distances than 32.
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
    }
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(static_cast<unsigned char>(a[i])) != Upper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

enum class TLineKind { Other, Section, Key };

// Both views point into the text given to ParseLine, so they hold only as long as that line is
// neither changed nor moved.
struct TLine {
    TLineKind Kind = TLineKind::Other;
    std::string_view Name;   // section or key name, trimmed
    std::string_view Value;  // key lines: everything after the first '='
};

// "[Name]" (up to the last ']' of the line), "Key=Value", or anything else:
// blank lines, comments starting with ';', lines without '='.
TLine ParseLine(std::string_view text) {
    TLine line;
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        // The last bracket counts, and text behind it is ignored: "[a]b] x" names the section
        // "a]b". A line that opens with a bracket but has none to close it is tried as a key line
        // below.
        std::size_t close = t.rfind(']');
        if (close != npos && close > 0) {
            line.Kind = TLineKind::Section;
            line.Name = Trim(t.substr(1, close - 1));
            return line;
        }
    }
    // Only the first '=' divides the line: "a=b=c" is key "a" with value "b=c".
    std::size_t eq = t.find('=');
    if (eq == npos) return line;
    line.Kind = TLineKind::Key;
    line.Name = Trim(t.substr(0, eq));
    line.Value = t.substr(eq + 1);
    return line;
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string out;
    out.reserve(key.size() + 1 + value.size());
    out.append(key);
    out += '=';
    out.append(value);
    return out;
}

// Reads the whole of a regular file into Text; answers 0, EINVAL when the name
// is not a regular file by the time it is opened, or the errno of a failure.
int ReadRegularFile(const std::string& fileName, std::string& text) {
    // Not blocking on the open, should a FIFO have taken the file's place.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    // Asks about the descriptor, not the name, so the answer concerns the very file that will be
    // read.
    if (::fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode)) {
        err = EINVAL;
    } else {
        // The size only saves reallocations; the loop reads until the end, so a file that has
        // grown since is still taken whole.
        text.reserve(static_cast<std::size_t>(st.st_size));
        char block[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            if (got == 0) break;
            text.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // After a failure Text may hold the part read so far, which the constructor discards.
    return err;
}

std::string FullName(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.string();
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    struct stat st {};
    // Looking by name first keeps a FIFO or device from being opened. The flag stays true for such
    // a file and for an unreadable one; state_ tells them apart.
    exists_ = !fileName_.empty() && ::stat(fileName_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!exists_) return;
    if (!S_ISREG(st.st_mode)) {
        state_ = TIniFileState::NotRegular;
        return;
    }
    std::string text;
    const int err = ReadRegularFile(fileName_, text);
    if (err == EINVAL) {
        // Replaced by something else since the look above.
        state_ = TIniFileState::NotRegular;
        return;
    }
    if (err != 0) {
        state_ = TIniFileState::Unreadable;
        readError_ = err;
        return;
    }
    state_ = TIniFileState::Read;
    SetText(text);
}

// A final line break adds no empty line: "a\n" and "a" both give one line. Carriage returns are
// dropped here and Text does not restore them, so a file with "\r\n" is written back with "\n".
void TIniFile::SetText(std::string_view text) {
    lines_.clear();
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and
        // loop forever.
        if (end == npos) break;
        text.remove_prefix(end + 1);
    }
}

std::string TIniFile::Text() const {
    std::size_t size = 0;
    for (const auto& line : lines_) size += line.size() + 1;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

std::size_t TIniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section && SameName(line.Name, section)) return i;
    }
    return npos;
}

// Header must be a real index: npos + 1 would wrap to 0 and search from the first line, so callers
// test for npos beforehand.
std::size_t TIniFile::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        // The next header ends the section, even one that repeats the same name.
        if (line.Kind == TLineKind::Section) break;
        if (line.Kind == TLineKind::Key && SameName(line.Name, key)) return i;
    }
    return npos;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

// Keeps a key only if the lookups would arrive at that same line. From "[A]", "x=1", "X=2", "[a]",
// "y=3" only x=1 remains: X is found at line index 1 instead of 2, and the second header is not
// the first of its name. Keys above the first header are left out.
std::vector<TIniEntry> TIniFile::Entries() const {
    std::vector<TIniEntry> entries;
    std::string_view section;
    bool firstOfItsName = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section) {
            section = line.Name;
            firstOfItsName = FindSection(section) == i;
        } else if (line.Kind == TLineKind::Key && firstOfItsName) {
            const std::size_t header = FindSection(section);
            if (header != npos && FindKey(header, line.Name) == i) {
                entries.push_back({std::string(section), std::string(line.Name), std::string(Trim(line.Value))});
            }
        }
    }
    return entries;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    std::size_t header = FindSection(section);
    return header != npos && FindKey(header, key) != npos;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::size_t header = FindSection(section);
    std::size_t index = header == npos ? npos : FindKey(header, key);
    if (index == npos) return std::string(fallback);
    std::string_view value = Trim(ParseLine(lines_[index]).Value);
    // Two characters are required so that a lone quote is not taken for a pair. Blanks inside the
    // quotes survive, since trimming came before.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
    return StrToIntDef(ReadString(section, key, ""), fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback travels as 1 or 0, so text that is no integer, such as "yes", gives the
    // fallback too.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback,
                           char decimalSeparator) const {
    double value = 0;
    return TryStrToFloat(ReadString(section, key, ""), value, decimalSeparator) ? value : fallback;
}

// The value goes in as given, without quotes being added. ReadString strips outer blanks, so a
// caller who needs them kept has to pass the value in quotes.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::size_t header = FindSection(section);
    if (header == npos) {
        // A new section is set off from the text before it by a blank line.
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        std::string head = "[";
        head.append(section);
        head += ']';
        lines_.push_back(std::move(head));
        lines_.push_back(KeyLine(key, value));
        return;
    }
    // Starting at the header puts the first key of an empty section directly below it.
    std::size_t last = header;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section) break;
        if (line.Kind != TLineKind::Key) continue;
        if (SameName(line.Name, key)) {
            // Keep the key as the file spells it.
            lines_[i] = KeyLine(line.Name, value);
            return;
        }
        last = i;
    }
    // Inserting behind the last key leaves the blank lines before the next section in place: with
    // "[A]", "x=1", "", "[B]", a new key of A goes to index 2.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), KeyLine(key, value));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value, char decimalSeparator) {
    // ReadFloat must be given the same separator to read the number back.
    WriteString(section, key, FloatToStr(value, decimalSeparator));
}

void TIniFile::UpdateFile() {
    const std::string fullName = FullName(fileName_);
    // Messages are Windows-1252 text; the file system names files in UTF-8.
    auto fail = [&](int err) { throw EInOutError(FormatMessage(msg::CannotWrite, Utf8ToCp1252(fullName)), err); };
    if (fileName_.empty()) fail(ENOENT);

    const std::string text = Text();
    const int err = ReplaceFile(fileName_, [&](int fd) { return WriteAllBytes(fd, text.data(), text.size()); });
    if (err != 0) fail(err);
    // Reached only after a successful replacement; state_ goes on telling how the first reading
    // went.
    exists_ = true;
}

}  // namespace velomar
