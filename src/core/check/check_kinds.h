#pragma once
// The kinds of finding the log check knows: their names in the report (German,
// Windows-1252), their names in JSON (English) and how much each one weighs.

#include <array>
#include <cstdint>
#include <string_view>

namespace velomar {

enum class TCheckKind : std::uint8_t {
    // Sentences and checksums
    NoSentence,         // a line without "$" (free text or binary data)
    DataBeforeSentence, // bytes before a line's first "$"
    BadAddress,         // "$" followed by no valid talker and type
    ChecksumWrong,      // "*hh" that is not the XOR of the sentence
    ChecksumMalformed,  // "*" followed by anything but two hex digits
    ChecksumMissing,    // no "*hh" in a log whose other sentences have one
    // Cut or run-together sentences
    TooFewFields,       // fewer fields than the type's layout
    TooManyFields,      // more fields than the type's layout
    JoinedSentences,    // a second "$" inside a sentence
    BadBytes,           // NUL, other control bytes or bytes beyond ASCII in a sentence
    // Time
    TimeGap,
    TimeBackwards,
    TimeRepeated,
    Midnight,
    DateJump,
    // Fix
    NoFix,
    // Jumps
    Jump,
    // Satellites
    GsvIncomplete,
    InViewMismatch,
    UsedNotListed,
    // Binary logs (UBX): the frames
    UbxChecksum,        // a frame whose Fletcher checksum fails
    UbxCut,             // a frame cut short, also at the end of the file
    UbxLength,          // a length no message has, or one beyond the message's layout
    UbxStray,           // bytes between frames that belong to no protocol
    // Interference, as the receiver reports it
    Jamming,            // jamming indicator above the limit, per stretch
    AgcUnusual,         // AGC far from its usual level in the log
    Antenna,            // antenna short, open or off
    Spoofing,           // spoofing detection indicates spoofing
};

inline constexpr int kCheckKindCount = static_cast<int>(TCheckKind::Spoofing) + 1;
// The kinds from here on are those of binary logs: the JSON lists their
// counts only for a binary log (or when there are any).
inline constexpr TCheckKind kFirstBinaryKind = TCheckKind::UbxChecksum;

// Errors: the sentence is damaged. Warnings: the log's content is doubtful.
// Notes: worth knowing, nothing wrong (they do not count as findings for the
// exit status of velomar-info).
enum class TCheckSeverity : std::uint8_t { Error, Warning, Note };

struct TCheckKindInfo {
    std::string_view Id;    // JSON: "checksum_wrong"
    std::string_view Name;  // report: "Prüfsumme falsch" (Windows-1252)
    TCheckSeverity Severity;
};

const TCheckKindInfo& KindInfo(TCheckKind kind);
inline std::string_view KindId(TCheckKind kind) { return KindInfo(kind).Id; }
inline std::string_view KindName(TCheckKind kind) { return KindInfo(kind).Name; }
inline TCheckSeverity KindSeverity(TCheckKind kind) { return KindInfo(kind).Severity; }
std::string_view SeverityId(TCheckSeverity severity);    // "error", "warning", "note"
std::string_view SeverityName(TCheckSeverity severity);  // "Fehler", "Warnung", "Hinweis"

}  // namespace velomar
