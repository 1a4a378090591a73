/*
 * Tests the raw lines of an NMEA log, counts what they hold and keeps the sound sentences for the
 * checks that follow. TakeLine first tries TakePlainLineAt, which accepts a line of one faultless
 * sentence and otherwise declines without counting. A declined line goes the long way: it is split
 * at each "$", and TakeSentence examines the pieces and writes the findings. Both ways feed the
 * same counters, address table and list of sound sentences, so their rules have to agree. Finish
 * turns the counters into the report once the log is read.
 */
#include "check/sentence_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "import/nmea_sentences.h"
#include "platform/convert.h"

namespace velomar {
namespace {

using nmea::TGga;
using nmea::TGsv;

// A sentence with n fields has n - 1 commas.
static_assert(nmea::kMostFields - 1 <= TCommas::kMost, "the commas of every known layout are kept");

// Both cases are accepted, since some receivers write checksums in small letters; -1 marks a
// character that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The mask keeps the text at two digits, so it fits the buffer with its closing zero.
std::string Hex2(unsigned value) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", value & 0xFF);
    return buf;
}

// A piece of a damaged line for a report text: at most Most characters, with
// every byte that is no printable ASCII shown as "?".
std::string Shown(std::string_view text, std::size_t most = 12) {
    std::string shown(text.substr(0, most));
    for (char& c : shown) {
        // The text goes into a report, where control bytes of a damaged line would spoil the
        // display.
        if (IsBadSentenceByte(c)) c = '?';
    }
    if (text.size() > most) shown += "...";
    return shown;
}

// An address: five capital letters (talker and type), or "P" and three to
// seven capitals or digits (a maker's own sentence).
bool ValidAddress(std::string_view address) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Five capitals pass here even with a leading "P"; the callers look at that first letter and
    // treat the sentence as a maker's own.
    if (address.size() == 5 && std::all_of(address.begin(), address.end(), upper)) return true;
    if (address.size() >= 4 && address.size() <= 8 && address[0] == 'P') {
        return std::all_of(address.begin() + 1, address.end(), [&](char c) { return upper(c) || digit(c); });
    }
    return false;
}

// With limits of 10 and 12, a sentence of 9 fields reads "RMC mit 9 statt 10 bis 12 Feldern"; when
// both limits are equal, the "bis" part is left out.
std::string FieldsText(std::string_view type, std::int32_t fields, const nmea::TSentenceType& known) {
    std::string text(type);
    text += " mit " + IntToStr(fields) + " statt " + IntToStr(known.FewestFields);
    if (known.MostFields != known.FewestFields) text += " bis " + IntToStr(known.MostFields);
    text += " Feldern";
    return text;
}

// Whether a GSV message of Fields fields is its header, whole satellite
// blocks (Blocks of them) and perhaps the fields after the blocks; false too
// when its header is cut short.
bool GsvBlocks(std::int32_t fields, std::int32_t& blocks) {
    static_assert(TGsv::AfterBlockFields < TGsv::BlockFields, "the fields after the blocks are no block");
    // The address counts as a field, so the header takes four and each satellite four more: 12
    // fields are two blocks with nothing left over. A remainder larger than the trailing fields
    // means a block was cut.
    blocks = (fields - TGsv::FirstBlock) / TGsv::BlockFields;
    return fields >= TGsv::FirstBlock && (fields - TGsv::FirstBlock) % TGsv::BlockFields <= TGsv::AfterBlockFields;
}

std::string BadByteText(const TBodyScan& scan, std::string_view raw) {
    // FirstBad must be set and point into raw, which the caller ensures by testing BadCount. The
    // place is counted from 1 at the start of the line, not of the sentence.
    const auto byte = static_cast<unsigned char>(*scan.FirstBad);
    std::string text = byte == 0      ? std::string("NUL")
                       : byte < 0x20 || byte == 0x7F ? "Steuerzeichen " + Hex2(byte)
                                                     : "Byte " + Hex2(byte);
    text += " an Stelle " + IntToStr(scan.FirstBad - raw.data() + 1);
    if (scan.BadCount > 1) text += ", " + IntToStr(scan.BadCount) + " ung\xFCltige Zeichen";
    return text;
}

// Packs an address into one number, the first character in the lowest byte: "GP" becomes 0x5047.
// Valid addresses have at most eight characters, so different ones get different keys, and none
// gets 0, the mark of a free slot.
constexpr std::uint64_t PackAddress(std::string_view address) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < address.size() && i < 8; ++i) {
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(address[i])) << (8 * i);
    }
    return key;
}

}  // namespace

// Findings keep a shortened copy of the line, so they do not depend on its memory.
void SetRaw(TCheckFinding& finding, std::string_view raw) {
    finding.Raw.assign(raw.substr(0, TFindings::kRawLength));
}

void TSentenceCheck::NoteGgaTime(std::string_view text, std::string_view type) {
    // One fraction in the whole log settles the question, so later sentences skip the search.
    if (timeFractions_) return;
    // The time: "hhmmss.ss"; a digit after the point other than 0 is a fraction.
    // The position sentences of seconds without GGA count too (a GLL has it fifth).
    static_assert(TGga::Time == 1, "the time follows the address");
    const int field = type == TGga::Type || type == "RMC" || type == "GNS" ? 1 : type == "GLL" ? 5 : 0;
    if (field == 0) return;
    const std::string_view time = nmea::FieldOf(text, field);
    const std::size_t point = time.find('.');
    // "123519" and "123519.00" leave the flag alone; "123519.50" sets it.
    if (point == std::string_view::npos) return;
    for (std::size_t i = point + 1; i < time.size(); ++i) {
        if (time[i] != '0') {
            timeFractions_ = true;
            return;
        }
    }
}

void TSentenceCheck::Clear() {
    // The list of sound sentences is moved out and back to keep its memory for the next log. Its
    // old entries do no harm, as soundCount_ starts again with the other counters.
    std::vector<TSentence> keep = std::move(sound_);
    *this = TSentenceCheck();
    sound_ = std::move(keep);
}

void TSentenceCheck::CountAddress(std::string_view address) {
    const std::uint64_t key = PackAddress(address);
    // The multiplication spreads the key, and the top nine bits choose the slot. The mask works
    // because kSlots is a power of two.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 55) & (kSlots - 1);
    // Collisions move on to the next slot, wrapping at the end. The search ends at a free slot, so
    // kMostAddresses has to stay below kSlots.
    while (slots_[at].Key != 0) {
        if (slots_[at].Key == key) {
            ++slots_[at].Count;
            return;
        }
        at = (at + 1) & (kSlots - 1);
    }
    // With the table full, new addresses go into one common count, while those already entered are
    // still found above and counted on their own.
    if (addresses_ >= kMostAddresses) {
        ++otherAddresses_;
        return;
    }
    ++addresses_;
    slots_[at] = TSlot{key, 1};
}

// The quick way for a line that holds one faultless sentence. Returning false is no verdict:
// TakeLine then examines the line again and says what is wrong. So the counters must not change
// before the last test is passed.
bool TSentenceCheck::TakePlainLineAt(int index, std::int32_t line, const char* p, const char* end,
                                     const char*& lineEnd) {
    soundCount_ = 0;
    if (end - p < 8 || *p != '$') return false;
    // The slot is filled in place but belongs to the list only once soundCount_ rises; after a
    // refusal the next sentence uses it again.
    TSentence& s = NextSound();
    std::uint8_t x = 0;
    const char* star = ScanToSpecial(p, p + 1, end, x, s.Commas);
    // After the star there must be room for two hex digits. A stop at another special character
    // leaves the line to the thorough way.
    if (star == nullptr || end - star < 3 || *star != '*') return false;
    // "*hh", then the line's end.
    const char* after = star + 3;
    // Anything else directly behind the checksum is trailing data, which has to be reported.
    if (after != end && *after != '\n' && *after != '\r' && *after != 27 && *after != 26) return false;
    const int high = HexValue(star[1]);
    const int low = HexValue(star[2]);
    // The digits are joined as high * 16 + low, so "5A" is 5 * 16 + 10 = 90, and compared with the
    // XOR of the characters between "$" and "*".
    if (high < 0 || low < 0 || high * 16 + low != x) return false;
    const std::string_view raw(p, static_cast<std::size_t>(after - p));
    const std::size_t n = raw.size();
    const std::string_view text = raw.substr(0, n - 3);
    // The commas are stored as offsets from the "$". In "$GPGGA," the first lies at 6, which gives
    // an address of 6 - 1 = 5 characters.
    const std::string_view address = text.substr(1, (s.Commas.Count > 0 ? s.Commas.At[0] : text.size()) - 1);
    if (!ValidAddress(address)) {
        return false;
    }
    const std::int32_t fields = s.Commas.Count + 1;
    if (address[0] != 'P') {
        const std::string_view type = address.substr(2, 3);
        NoteGgaTime(text, type);
        bool fits = true;
        if (type == TGsv::Type) {
            std::int32_t blocks = 0;
            // GSV is tested by its blocks, because its field count varies with the satellites it
            // lists. Types without a known layout pass.
            fits = GsvBlocks(fields, blocks) && blocks <= TGsv::MostBlocks;
        } else if (const nmea::TSentenceType* known = nmea::FindSentenceType(type)) {
            fits = fields >= known->FewestFields && fields <= known->MostFields;
        }
        if (!fits) return false;
        s.Talker = address.substr(0, 2);
        s.Type = type;
    } else {
        // Slots are reused, so talker and type of an earlier sentence must be wiped for a maker's
        // own sentence.
        s.Talker = s.Type = {};
    }
    ++sentences_;
    ++checksumOk_;
    CountAddress(address);
    ++soundCount_;
    s.LineIndex = index;
    s.Line = line;
    s.Text = text;
    s.Fields = fields;
    // Tells the caller where the sentence ends; the line end itself is not consumed.
    lineEnd = after;
    return true;
}

void TSentenceCheck::TakeLine(int index, std::string_view raw, std::int32_t line, TFindings& findings) {
    const char* lineEnd = nullptr;
    const std::size_t n = raw.size();
    // A cheap look at both ends of the line spares a scan that could not succeed.
    if (n >= 8 && raw[0] == '$' && raw[n - 3] == '*' &&
        TakePlainLineAt(index, line, raw.data(), raw.data() + n, lineEnd)) {
        return;
    }
    // Sound sentences of the line before must not be taken for this line's, even when it returns
    // early below.
    soundCount_ = 0;
    if (raw.empty()) return;
    if (raw[0] == '#') {
        // A comment that a logging tool (gpsd's test logs) put in: no receiver's line.
        ++comments_;
        return;
    }
    const char* const begin = raw.data();
    const char* const end = begin + raw.size();
    const auto* first = static_cast<const char*>(std::memchr(begin, '$', raw.size()));
    if (first == nullptr) {
        const TBodyScan scan = ScanBody(begin, end);
        // One byte that is not printable ASCII is enough to count the line as binary data.
        const bool binary = scan.BadCount > 0;
        ++(binary ? binaries_ : texts_);
        if (TCheckFinding* f = findings.Add(TCheckKind::NoSentence, index, line)) {
            if (binary) {
                f->Text = "Bin\xE4rdaten ohne NMEA-Satz (" + IntToStr(raw.size()) + " Byte)";
            } else if (raw.size() >= 3 && raw[raw.size() - 3] == '*' && HexValue(raw[raw.size() - 2]) >= 0 &&
                       HexValue(raw.back()) >= 0) {
                f->Text = "Ende eines Satzes ohne seinen Anfang (" + IntToStr(raw.size()) + " Zeichen)";
            } else {
                f->Text = "Text ohne NMEA-Satz (" + IntToStr(raw.size()) + " Zeichen)";
            }
            SetRaw(*f, raw);
        }
        return;
    }
    if (first != begin) {
        // Just the part before the first "$" is scanned; the sentences behind it are examined
        // piece by piece.
        const TBodyScan scan = ScanBody(begin, first);
        if (TCheckFinding* f = findings.Add(TCheckKind::DataBeforeSentence, index, line)) {
            f->Text = IntToStr(first - begin) + " Byte vor dem ersten \"$\"";
            if (scan.BadCount > 0) f->Text += " (Bin\xE4rdaten)";
            SetRaw(*f, raw);
        }
    }
    int pieces = 0;
    const char* second = nullptr;
    // Each piece runs from one "$" to the next or to the end of the line. In "$GPGGA,12$GPRMC,..."
    // the first piece is the cut GGA, and the RMC can still be sound.
    for (const char* p = first; p < end;) {
        const auto* next = static_cast<const char*>(std::memchr(p + 1, '$', static_cast<std::size_t>(end - p - 1)));
        if (next == nullptr) next = end;
        if (pieces++ == 1) second = p;
        TakeSentence(index, line, raw, p, next, findings);
        p = next;
    }
    // Comes after the pieces have been examined, when their number is known; with more than one,
    // second is set.
    if (pieces > 1) {
        if (TCheckFinding* f = findings.Add(TCheckKind::JoinedSentences, index, line)) {
            f->Text = IntToStr(pieces) + " S\xE4tze in einer Zeile, das zweite \"$\" an Stelle " +
                      IntToStr(second - begin + 1);
            SetRaw(*f, raw);
        }
    }
}

void TSentenceCheck::TakeSentence(int index, std::int32_t line, std::string_view raw, const char* p,
                                  const char* end, TFindings& findings) {
    ++sentences_;
    const auto* star = static_cast<const char*>(std::memchr(p, '*', static_cast<std::size_t>(end - p)));
    const char* bodyEnd = star != nullptr ? star : end;
    TBodyScan scan = ScanBody(p + 1, bodyEnd);
    const std::string_view text(p, static_cast<std::size_t>(bodyEnd - p));
    // The address counts as a field, so two commas make three fields.
    const std::int32_t fields = scan.Commas + 1;
    bool sound = true;

    // The address runs from the "$" to the first ",".
    std::string_view address = text.substr(1);
    address = address.substr(0, address.find(','));
    const bool validAddress = ValidAddress(address);
    // The last three characters are used even when the address is damaged, so a fraction is
    // noticed although the sentence itself is refused.
    if (address.size() >= 3) NoteGgaTime(text, address.substr(address.size() - 3));
    if (validAddress) {
        CountAddress(address);
    } else {
        sound = false;
        if (TCheckFinding* f = findings.Add(TCheckKind::BadAddress, index, line)) {
            f->Text = "Kennung \"" + Shown(address) + "\" ung\xFCltig";
            SetRaw(*f, raw);
        }
    }
    const bool proprietary = validAddress && address[0] == 'P';
    // The address as a report shows it.
    const auto shownAddress = [&]() -> std::string {
        return validAddress ? std::string(address) : address.empty() ? std::string("ohne Kennung") : Shown(address, 8);
    };

    // Without a star the piece runs to its end, and the missing checksum is judged by the log so
    // far: it makes the sentence unsound once an earlier one carried a checksum. The finding is
    // noted in either case, and Finish decides whether it stays.
    if (star == nullptr) {
        // In a log that writes checksums, a sentence without one was most likely cut.
        if (checksumOk_ + checksumWrong_ + checksumMalformed_ > 0) sound = false;
        ++checksumMissing_;
        if (TCheckFinding* f = findings.Add(TCheckKind::ChecksumMissing, index, line)) {
            f->Text = shownAddress() + " ohne Pr\xFC" "fsumme";
            SetRaw(*f, raw);
        }
    } else {
        const std::string_view given(star + 1, static_cast<std::size_t>(end - star - 1));
        const TBodyScan tail = ScanBody(star + 1, end);
        if (tail.BadCount > 0) {
            // Bad bytes behind the star join those of the body, where an earlier one remains the
            // first.
            if (scan.FirstBad == nullptr) scan.FirstBad = tail.FirstBad;
            scan.BadCount += tail.BadCount;
        }
        // Exactly two characters may follow the star, so a trailing blank also makes the checksum
        // malformed, and its value is then not compared.
        if (given.size() != 2 || HexValue(given[0]) < 0 || HexValue(given[1]) < 0) {
            ++checksumMalformed_;
            sound = false;
            if (TCheckFinding* f = findings.Add(TCheckKind::ChecksumMalformed, index, line)) {
                f->Text = "\"*" + Shown(given) + "\" ist keine zweistellige Hexzahl (" + shownAddress() + ")";
                SetRaw(*f, raw);
            }
        } else if (HexValue(given[0]) * 16 + HexValue(given[1]) != scan.Xor) {
            ++checksumWrong_;
            sound = false;
            if (TCheckFinding* f = findings.Add(TCheckKind::ChecksumWrong, index, line)) {
                f->Text = "gelesen " + std::string(given) + ", berechnet " + Hex2(scan.Xor) + " (" + shownAddress() + ")";
                SetRaw(*f, raw);
            }
        } else {
            ++checksumOk_;
        }
    }

    if (scan.BadCount > 0) {
        sound = false;
        if (TCheckFinding* f = findings.Add(TCheckKind::BadBytes, index, line)) {
            f->Text = BadByteText(scan, raw);
            SetRaw(*f, raw);
        }
    }

    std::string_view talker, type;
    // A maker's own sentence has no layout to compare with, so talker and type stay empty for it.
    if (validAddress && !proprietary) {
        talker = address.substr(0, 2);
        type = address.substr(2, 3);
        if (type == TGsv::Type) {
            std::int32_t blocks = 0;
            if (!GsvBlocks(fields, blocks)) {
                sound = false;
                if (TCheckFinding* f = findings.Add(TCheckKind::TooFewFields, index, line)) {
                    f->Text = "GSV mit " + IntToStr(fields);
                    f->Text += fields < TGsv::FirstBlock
                                   ? " statt mindestens " + IntToStr(TGsv::FirstBlock) + " Feldern"
                                   : std::string(" Feldern: letzter Satellitenblock unvollst\xE4ndig");
                    SetRaw(*f, raw);
                }
            } else if (blocks > TGsv::MostBlocks) {
                static_assert(TGsv::MostBlocks == 4, "the text below says four");
                sound = false;
                if (TCheckFinding* f = findings.Add(TCheckKind::TooManyFields, index, line)) {
                    f->Text = "GSV mit " + IntToStr(fields) + " Feldern: mehr als vier Satelliten";
                    SetRaw(*f, raw);
                }
            }
        } else if (const nmea::TSentenceType* known = nmea::FindSentenceType(type)) {
            // Either limit itself is still allowed.
            if (fields < known->FewestFields || fields > known->MostFields) {
                sound = false;
                const TCheckKind kind =
                    fields < known->FewestFields ? TCheckKind::TooFewFields : TCheckKind::TooManyFields;
                if (TCheckFinding* f = findings.Add(kind, index, line)) {
                    f->Text = FieldsText(type, fields, *known);
                    SetRaw(*f, raw);
                }
            }
        }
    }
    // Findings alone do not keep a sentence out; the flag does. A sentence without checksum can
    // thus be reported and still be passed on.
    if (sound) {
        TSentence& s = NextSound();
        ++soundCount_;
        // The slot may hold the commas of an earlier sentence, so they are gathered anew from the
        // text. Those beyond kMost are not kept, though Fields counts them.
        s.Commas.Count = 0;
        s.LineIndex = index;
        s.Line = line;
        s.Text = text;
        s.Talker = talker;
        s.Type = type;
        s.Fields = fields;
        for (std::size_t i = 0; i < text.size() && s.Commas.Count < TCommas::kMost; ++i) {
            if (text[i] == ',') s.Commas.At[s.Commas.Count++] = static_cast<std::uint16_t>(i);
        }
    }
}

void TSentenceCheck::Finish(TCheckReport& report, TFindings& findings) const {
    report.Sentences = sentences_;
    report.CommentLines = comments_;
    report.TextLines = texts_;
    report.BinaryLines = binaries_;
    report.ChecksumOk = checksumOk_;
    report.ChecksumWrong = checksumWrong_;
    report.ChecksumMalformed = checksumMalformed_;
    report.ChecksumMissing = checksumMissing_;
    // In a log where no sentence has a checksum, right or wrong, the receiver does not write them,
    // and one finding per sentence would be noise.
    if (checksumOk_ + checksumWrong_ + checksumMalformed_ == 0) findings.Drop(TCheckKind::ChecksumMissing);

    report.SentenceTypes.clear();
    for (const TSlot& slot : slots_) {
        if (slot.Key == 0) continue;
        TSentenceCount count;
        // Undoes PackAddress, lowest byte first. A zero byte ends addresses shorter than eight
        // characters.
        for (int i = 0; i < 8; ++i) {
            const char c = static_cast<char>((slot.Key >> (8 * i)) & 0xFF);
            if (c == '\0') break;
            count.Address += c;
        }
        count.Count = slot.Count;
        report.SentenceTypes.push_back(std::move(count));
    }
    // The slots come in the order of their hash, so they are sorted by address for the report.
    std::sort(report.SentenceTypes.begin(), report.SentenceTypes.end(),
              [](const TSentenceCount& a, const TSentenceCount& b) { return a.Address < b.Address; });
    // Added after the sorting so that the common count stays at the end of the list.
    if (otherAddresses_ > 0) report.SentenceTypes.push_back({"\xFC" "brige", otherAddresses_});
}

}  // namespace velomar
