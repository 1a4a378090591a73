/*
 * Holds the one table that gives each kind of finding its JSON id, its German name and its
 * severity, and the words for the severities themselves. KindId, KindName and KindSeverity in the
 * header all go through KindInfo to this table, so the text and JSON reports cannot disagree about
 * a kind.
 */
#include "check/check_kinds.h"

namespace velomar {
namespace {

using S = TCheckSeverity;

// Indexed by the value of TCheckKind, so the rows must stand in the order of the enum. A new kind
// needs its row at the same place; a missing row would still compile and leave the last entry with
// empty names. Some literals are split after an escape because \x takes every hex digit that
// follows: unsplit, the "f" of "fsumme" would become part of the character.
constexpr std::array<TCheckKindInfo, kCheckKindCount> kKinds{{
    {"no_sentence", "Kein NMEA-Satz", S::Warning},
    {"data_before_sentence", "Daten vor dem Satz", S::Warning},
    {"bad_address", "Satzkennung ung\xFCltig", S::Error},
    {"checksum_wrong", "Pr\xFC" "fsumme falsch", S::Error},
    {"checksum_malformed", "Pr\xFC" "fsumme verst\xFCmmelt", S::Error},
    {"checksum_missing", "Pr\xFC" "fsumme fehlt", S::Warning},
    {"too_few_fields", "Satz abgeschnitten", S::Error},
    {"too_many_fields", "Satz zu lang", S::Error},
    {"joined_sentences", "S\xE4tze zusammengelaufen", S::Error},
    {"bad_bytes", "Ung\xFCltige Zeichen", S::Error},
    {"time_gap", "L\xFC" "cke", S::Warning},
    {"time_backwards", "Zeit r\xFC" "ckw\xE4rts", S::Warning},
    {"time_repeated", "Zeit doppelt", S::Warning},
    {"midnight", "Mitternacht", S::Note},
    {"date_jump", "Datumssprung", S::Warning},
    {"no_fix", "Ohne g\xFCltigen Fix", S::Warning},
    {"jump", "Sprung", S::Warning},
    {"gsv_incomplete", "GSV-Gruppe unvollst\xE4ndig", S::Warning},
    {"in_view_mismatch", "Satelliten in Sicht", S::Warning},
    {"used_not_listed", "Benutzt, nicht in GSV", S::Warning},
    {"ubx_checksum", "UBX-Pr\xFC" "fsumme falsch", S::Error},
    {"ubx_cut", "UBX-Frame abgeschnitten", S::Error},
    {"ubx_length", "UBX-L\xE4nge falsch", S::Error},
    {"ubx_stray", "Bytes ohne Protokoll", S::Warning},
    {"jamming", "St\xF6rung", S::Warning},
    {"agc_unusual", "AGC auff\xE4llig", S::Warning},
    {"antenna", "Antenne", S::Warning},
    {"spoofing", "Spoofing", S::Warning},
}};

}  // namespace

// Kind must be one of the enumerators, as it is used as the index directly.
const TCheckKindInfo& KindInfo(TCheckKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::string_view SeverityId(TCheckSeverity severity) {
    switch (severity) {
    case S::Error: return "error";
    case S::Warning: return "warning";
    case S::Note: return "note";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new severity is not handled.
    return {};
}

std::string_view SeverityName(TCheckSeverity severity) {
    switch (severity) {
    case S::Error: return "Fehler";
    case S::Warning: return "Warnung";
    case S::Note: return "Hinweis";
    }
    return {};
}

}  // namespace velomar
