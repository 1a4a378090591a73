#pragma once
// A sentence's number fields read in one pass. Nearly every receiver writes
// the whole numbers of its sentences plainly (the satellite numbers of GSA,
// every field of GSV after the sentence's name): each is empty or a few
// digits. Such a sentence is read here without cutting it into fields first;
// anything else is left to the general reading, which gives the very same
// values for the plain fields.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "import/nmea_sentences.h"

namespace velomar {

struct TPlainFields {
    // Values are kept of the first fields only: a GSV message's numbers end
    // with its fourth satellite block (fields 16 to 19), a GSA's with its
    // system ID (field 18).
    static constexpr int kKeptFields =
        std::max(nmea::TGsv::LastBlock + nmea::TGsv::BlockFields, nmea::TGsa::SystemId + 1);
    static_assert(kKeptFields < 32, "a bit for each field in one word");
    // The longest sentence read here; NMEA allows 82 characters a line.
    static constexpr std::size_t kMostBytes = 120;

    int Count = 0;  // fields, the sentence's name counted, as the splitter counts them
    // The value of each plain field, 0 for an empty one; of no use for the others.
    std::array<std::int32_t, kKeptFields> Value{};
    std::uint32_t Empty = 0;  // bit N: field N is empty

    bool IsEmpty(int field) const { return ((Empty >> field) & 1u) != 0; }
};

// The fields of a plain GSV message: every field after the name up to the last kept one.
inline constexpr std::uint32_t kGsvPlainFields = ((std::uint32_t{1} << TPlainFields::kKeptFields) - 1) & ~1u;

// The fields of a GSA sentence read as plain: its satellites (3 to 14) and the system ID (18).
inline constexpr std::uint32_t kGsaPlainFields =
    ((std::uint32_t{1} << (nmea::TGsa::Satellites.Last() + 1)) - (std::uint32_t{1} << nmea::TGsa::Satellites)) |
    (std::uint32_t{1} << nmea::TGsa::SystemId);

// Reads Sentence (from its "$", without checksum) when each field named in
// Plain (bit N for field N, 1 <= N < kKeptFields) that the sentence has is
// empty or one to nine digits 0-9, the sentence's name takes at least three
// bytes and the sentence at most kMostBytes; otherwise answers false and Out
// is of no use.
bool ReadPlainFields(std::string_view sentence, std::uint32_t plain, TPlainFields& out);

}  // namespace velomar
