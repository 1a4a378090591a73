#pragma once
// The checks of each line on its own: is it an NMEA sentence, does its
// checksum hold, is its address valid, does its field count fit the type,
// was it cut or run together with the next, does it hold bytes no sentence
// may hold. Counts every sentence by its address.
//
// A type's field counts (as split at ",", the address included) are those
// of its layouts from NMEA 2.x to 4.11 in the table of sentence types
// (import/nmea_sentences.h); a count from its first layout's to its latest's
// fits. Types the table lacks are not judged. GSV is judged by its own rule:
// its header fields, up to four satellite blocks, perhaps the signal ID.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "check/sentence_scan.h"

namespace velomar {

// A sentence that passed every check of its own, for the checks that read its fields.
struct TSentence {
    std::int32_t LineIndex = 0;
    std::int32_t Line = 0;     // editor number
    std::string_view Text;     // from "$" up to (without) "*"
    std::string_view Talker;   // "GP", "GN"; empty for a proprietary sentence
    std::string_view Type;     // "GGA"; empty for a proprietary sentence
    std::int32_t Fields = 0;   // as split at ","
    TCommas Commas;            // the first TCommas::kMost commas of Text

    // Field K as split at "," (0 the address); empty beyond the commas known.
    std::string_view Field(int k) const {
        if (k < 0 || k > Commas.Count) return {};
        const std::size_t from = k == 0 ? 0 : std::size_t{Commas.At[k - 1]} + 1;
        const std::size_t to = k < Commas.Count ? std::size_t{Commas.At[k]} : Text.size();
        return Text.substr(from, to - from);
    }
};

class TSentenceCheck {
public:
    void Clear();
    // Checks line Index as read (Line: its editor number) and reports what is
    // wrong into Findings. The sentences that passed are then in Sound().
    void TakeLine(int index, std::string_view raw, std::int32_t line, TFindings& findings);
    // The common line at P, one sound sentence with its checksum at its end,
    // read in one pass without knowing where the line ends (End: the end of
    // the bytes): true, with LineEnd where the line ends, when the line was
    // such a line and is done; false (nothing counted) when the line needs
    // TakeLine.
    bool TakePlainLineAt(int index, std::int32_t line, const char* p, const char* end, const char*& lineEnd);
    std::span<const TSentence> Sound() const { return {sound_.data(), soundCount_}; }
    // Whether a GGA (RMC, GNS, GLL) time of the log has a fraction of a second other than 0
    // (when none has, the check of the positions need not read their lines).
    bool TimeFractions() const { return timeFractions_; }
    // Fills the counts of Report. When no sentence had a checksum, missing
    // checksums are the log's way and no finding: their findings are dropped.
    void Finish(TCheckReport& report, TFindings& findings) const;

private:
    // The sentence from P (its "$") to End.
    void TakeSentence(int index, std::int32_t line, std::string_view raw, const char* p, const char* end,
                      TFindings& findings);
    void CountAddress(std::string_view address);
    // A sentence of type Type (from its "$"): notes a time of a position
    // sentence (GGA, RMC, GNS, GLL) with a fraction.
    void NoteGgaTime(std::string_view text, std::string_view type);

    // The next sentence to fill; the slots are kept from line to line.
    TSentence& NextSound() {
        if (soundCount_ == sound_.size()) sound_.resize(soundCount_ + 4);
        return sound_[soundCount_];
    }

    std::vector<TSentence> sound_;
    std::size_t soundCount_ = 0;
    bool timeFractions_ = false;
    std::int64_t sentences_ = 0, comments_ = 0, texts_ = 0, binaries_ = 0;
    std::int64_t checksumOk_ = 0, checksumWrong_ = 0, checksumMalformed_ = 0, checksumMissing_ = 0;

    // Sentence counts by address, packed into eight bytes, in open addressing.
    struct TSlot {
        std::uint64_t Key = 0;
        std::int64_t Count = 0;
    };
    static constexpr std::size_t kSlots = 512;
    static constexpr std::size_t kMostAddresses = 256;  // further addresses count as one
    std::array<TSlot, kSlots> slots_{};
    std::size_t addresses_ = 0;
    std::int64_t otherAddresses_ = 0;
};

// Fills Finding's text and its raw line (cut after TFindings::kRawLength bytes).
void SetRaw(TCheckFinding& finding, std::string_view raw);

}  // namespace velomar
