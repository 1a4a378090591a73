/*
 * Keeps an INI file in memory as its list of lines, so comments, blank lines and the order of
 * entries survive a rewrite. The constructor loads the file once; after that each lookup parses
 * the lines anew, with no index to keep in step with them. The typed readers go through ReadString
 * and the typed writers through WriteString, which changes only the list. Nothing reaches the disk
 * until UpdateFile, which writes a new file beside the old one and renames it into place.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/convert.h"
#include "platform/errors.h"

namespace velomar {
namespace {

constexpr std::size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the same characters, valid only as long as they are.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Upper case of a Windows-1252 character, for comparing names.
unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // In this range the capital lies 32 below. 0xF7 is the division sign, and 0xD7 below it the
    // multiplication sign, so the two must not match.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    // These capitals are not 32 below: 0x9A goes to 0x8A, and 0xFF minus 32 would be 0xDF, another
    // letter.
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

// Name and Value point into the text given to ParseLine. Once that line is replaced or lines_
// changes, they must not be used.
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
        // "[a]b]" names the section "a]b", and text after the last ']' is ignored. Without a ']'
        // the line can still be a key.
        std::size_t close = t.rfind(']');
        if (close != npos && close > 0) {
            line.Kind = TLineKind::Section;
            line.Name = Trim(t.substr(1, close - 1));
            return line;
        }
    }
    // Only the first '=' divides: "a=b=c" is key "a" with value "b=c". The value keeps its blanks
    // here; ReadString trims it.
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

std::string FullName(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : full.string();
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the reason, which UpdateFile reports.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// A missing file or a directory is no error: the list stays empty and reads give their fallback.
TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    struct stat st {};
    exists_ = !fileName_.empty() && ::stat(fileName_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!exists_) return;
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    SetText(text);
}

// A final newline adds no empty line: "a\r\nb\n" becomes "a" and "b".
void TIniFile::SetText(std::string_view text) {
    lines_.clear();
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        if (end == npos) break;
        text.remove_prefix(end + 1);
    }
}

// Line ends are made uniform: "a\r\nb" comes back as "a\nb\n", with a newline after the last line
// too.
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

// With two sections of one name the first is found; keys in the second stay out of reach.
std::size_t TIniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section && SameName(line.Name, section)) return i;
    }
    return npos;
}

// header must be a real index: npos + 1 wraps to 0 and would search from the top of the file. The
// search ends at the next section, and the first of duplicate keys wins.
std::size_t TIniFile::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section) break;
        if (line.Kind == TLineKind::Key && SameName(line.Name, key)) return i;
    }
    return npos;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    std::size_t header = FindSection(section);
    return header != npos && FindKey(header, key) != npos;
}

// The fallback is for a missing key only; "Key=" gives an empty string.
std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::size_t header = FindSection(section);
    std::size_t index = header == npos ? npos : FindKey(header, key);
    if (index == npos) return std::string(fallback);
    std::string_view value = Trim(ParseLine(lines_[index]).Value);
    // One matching pair of quotes is taken off after trimming, so quotes preserve outer blanks.
    // The size check leaves a lone quote as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A missing key and an empty value both reach StrToIntDef as empty text and are treated alike.
std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
    return StrToIntDef(ReadString(section, key, ""), fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double fallback,
                           char decimalSeparator) const {
    double value = 0;
    return TryStrToFloat(ReadString(section, key, ""), value, decimalSeparator) ? value : fallback;
}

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
    // Starting at the header puts the first key of an empty section right below it. Otherwise the
    // new key follows the last one: with keys at 1 and 2 and a blank line at 3, it is inserted at
    // 3, before the blank.
    std::size_t last = header;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        TLine line = ParseLine(lines_[i]);
        if (line.Kind == TLineKind::Section) break;
        if (line.Kind != TLineKind::Key) continue;
        // KeyLine builds a new string before the assignment replaces the text that line.Name
        // points into.
        if (SameName(line.Name, key)) {
            // Keep the key as the file spells it.
            lines_[i] = KeyLine(line.Name, value);
            return;
        }
        last = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), KeyLine(key, value));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value, char decimalSeparator) {
    WriteString(section, key, FloatToStr(value, decimalSeparator));
}

// Until the rename succeeds the old file is untouched, so a failure on the way there throws
// EInOutError and leaves the former contents in place.
void TIniFile::UpdateFile() {
    const std::string fullName = FullName(fileName_);
    auto fail = [&](int err) { throw EInOutError(FormatMessage(msg::CannotWrite, fullName), err); };
    if (fileName_.empty()) fail(ENOENT);

    // A symbolic link stays a link: the file it points to is replaced.
    std::string target = fileName_;
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved.string();
    }

    // A fresh file beside the target, so the rename below stays on one file system.
    static unsigned counter = 0;
    std::string tempName;
    int fd = -1;
    int openErr = EEXIST;
    // O_EXCL refuses a name already taken, perhaps by a leftover file; only then is the next
    // number tried. Any other error ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0 && openErr == EEXIST; ++attempt) {
        tempName = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) openErr = errno;
    }
    if (fd < 0) fail(openErr);

    // The new file keeps the access rights of the one it replaces.
    struct stat st {};
    // The mask keeps the permission bits and drops the file type. fchmod is not subject to the
    // umask, unlike the mode given to open.
    if (::stat(target.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);

    const std::string text = Text();
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved before close can overwrite it, so the first failure is the one reported.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tempName.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName.c_str());
        fail(err);
    }

    // Make the rename itself durable; a failure here loses nothing already written.
    std::filesystem::path dir = std::filesystem::path(target).parent_path();
    // A bare file name has an empty parent path, which means the current directory.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    exists_ = true;
}

}  // namespace velomar
