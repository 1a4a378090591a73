#pragma once
// NMEA 0183 logs: positions made by GGA sentences, completed by VTG, RMC and
// GSV, with the satellites of GSV groups marked in use by the last GSA.
// Read GPS-only ($GP sentences of NMEA 2.x), or with the options for today's
// receivers: every satellite talker, the field counts of NMEA 4.x, and the
// satellites of all GSV messages of a second, of every system, together
// (import_nmea_gnss.cpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/fault_log.h"
#include "import/importer.h"
#include "import/line_reader.h"
#include "import/nmea_satellites.h"
#include "import/nmea_sentences.h"
#include "import/plain_fields.h"
#include "import/string_op.h"
#include "platform/convert.h"
#include "platform/processors.h"

namespace velomar {

// The report of a GSV group that the next position sentence cut short.
inline constexpr std::string_view kGsvGroupIncomplete = "GSV-Gruppe unvollst\xE4ndig";

// The report of a second whose GSV messages list more satellites than a sky holds.
inline constexpr std::string_view kTooManySatellites = "Zu viele Satelliten in einer Sekunde";

// The sentence of a log line as today's receivers are read: from the line's
// last "$" on (binary data or the rest of a broken sentence may stand before
// it); empty when the line has no "$".
std::string_view NmeaSentenceOf(std::string_view line);
// NmeaSentenceOf without its checksum (cut before the first "*" after its
// "$"), found in one pass over the line.
std::string_view NmeaSentenceWithoutChecksum(std::string_view line);

// Whether Talker is the talker of a sentence that is no proprietary one: two
// capital letters, the first not "P" (satellite receivers, but also marine
// instruments: $IN integrated navigation, $II, $EC, ...).
inline bool IsNmeaTalker(std::string_view talker) {
    return talker.size() == 2 && talker[0] >= 'A' && talker[0] <= 'Z' && talker[0] != 'P' && talker[1] >= 'A' &&
           talker[1] <= 'Z';
}

// The sentences that make positions in today's reading, by the rank they make
// the position of a second in: a GGA, else an RMC, else a GNS, else a GLL.
enum class TFixSentence : std::uint8_t { None = 0, GGA, RMC, GNS, GLL };
// The sentence type of Sentence (from its "$"): GGA, RMC, GNS or GLL, else None.
TFixSentence FixSentenceOf(std::string_view sentence);
// "GGA", "RMC", "GNS", "GLL"; empty for None.
std::string_view FixSentenceName(TFixSentence sentence);

class TImportNMEA : public TImporter {
public:
    explicit TImportNMEA(const TImportOptions& options = {});
    // Rewrites each visited line of Lines without its checksum.
    bool Import(TLogLines& lines, TGPSPosList& track) override;

    // Sentence handlers, on a line without checksum.
    TGPSPos* ParseGGA(std::string_view line);
    void ParseVTG(TGPSPos* cur, std::string_view line);
    // The speed of a VTG (km/h); false when its layout is none of the known.
    bool ReadVtgSpeed(std::string_view line, double& speed);
    void ParseRMC(TGPSPos* cur, std::string_view line);
    void ParseGSV(TGPSPos* cur, std::string_view line, int index);
    void ParseGSA(std::string_view line);

    // Field conversions. ToFloat reports a bad text and answers 0; ToInt,
    // ToTime and ToDate throw EConvertError.
    static std::string_view StripChecksum(std::string_view line);
    // Nearly every number field is a few plain digits: read here, at once.
    double ToFloat(std::string_view text) {
        std::int32_t whole = 0;
        if (PlainDigits(text, whole)) return whole;
        double value = 0;
        if (PlainDecimal(text, value)) return value;
        return text.empty() ? 0 : DecimalToFloat(text);
    }
    std::int32_t ToInt(std::string_view text) const {
        std::int32_t value = 0;
        if (PlainDigits(text, value)) return value;
        return text.empty() ? 0 : StrToInt(text);
    }
    double ToTime(std::string_view text) const;
    double ToDate(std::string_view text) const;
    // Whether an RMC with time field RmcTime belongs to the second of Pos.
    bool RmcOfSecond(const TGPSPos& pos, std::string_view rmcTime) const;
    double ToDegrees(std::string_view text);
    // ToDegrees of Text whose number Value has been read already.
    double DegreesOf(std::string_view text, double value) const;
    // Whether Text is empty, plain digits or a plain decimal (see PlainDecimal);
    // Value gets ToFloat's answer, which reports nothing for such a text.
    bool PlainNumber(std::string_view text, double& value) const {
        std::int32_t whole = 0;
        if (PlainDigits(text, whole)) {
            value = whole;
            return true;
        }
        if (text.empty()) {
            value = 0;
            return true;
        }
        return PlainDecimal(text, value);
    }
    // Reports an entry about the line being read (or, in a GSV group, the
    // message whose fields are being read) at the last position made so far;
    // a GGA's entries at the position it makes, if it makes one.
    void ReportFault(const std::string& message);
    // Reports Message + "(" + Context + ")" so.
    void ReportFault(std::string_view message, std::string_view context);
    // Reports Message + "(" + Context + ")" about line Index, read before.
    void ReportFaultAt(std::string_view message, std::string_view context, int index);
    // Reports Entry at Place.
    void ReportPlacedFault(const std::string& entry, TFaultPlace place);

    // A log is read on as many threads as it has parts of ThreadLines lines,
    // at most Threads: an importer of its own reads each later part, and its
    // reading is taken over from the first position at which it and the
    // reading of the part before stand in the same state — the result is the
    // very same as read on one thread (import_nmea_parallel.cpp).
    int Threads = WorkThreads();
    int ThreadLines = 100000;
    // A thread done with its part takes over half of the largest part still
    // being read, while that half holds at least this many lines.
    int SmallestPartLines = 8000;
    // The first line (from 1) whose reading a later part did (on any
    // thread); 0 when the first part read all.
    int TakenOverFromLine() const { return takenOver_; }
    // The bytes of a mapped log read before their pages are given back (see TLineReader).
    std::size_t GiveBackStep = TLineReader::kStep;

    TFaultLog Errors;
    std::int32_t CurSatsInView = 0;
    double CurDate = 0;
    TGPSPosList* Track = nullptr;
    TSatellitList SatCollection;
    std::int32_t LastGsvLine = 0;
    std::array<std::int32_t, nmea::TGsa::Satellites.Count> ActivePRNs{};

    // The time of day of an NMEA time field "hhmmss" or "hhmmss.sss" in
    // milliseconds (further decimals, and whatever follows the digits, are
    // dropped); -1 when it begins with no such time.
    static std::int64_t MillisecondsOf(std::string_view time);

private:
    struct TReadState;
    struct TPart;
    class TParts;
    // Reads line Index; Cur is the position the following lines complete.
    void ReadLine(int index, TGPSPos*& cur);
    // The parts a log of Lines lines is read in at first, one a thread.
    int ReadingParts(int lines) const;
    // Reads the lines on several threads. Answers true when the whole log was
    // read (the later parts' readings taken over, the last one's last second
    // ended); else Index is the first line still to read.
    bool ReadOnThreads(TGPSPos*& cur, int& index);
    // Whether reading on from here gives what reading on from State gives;
    // Position is the position the last line made.
    bool SameState(const TReadState& state, const TGPSPos& position) const;
    TReadState TakeState(int line, int position) const;

    // Gathers the GSV group whose first message is line Index (read into
    // plain_ when Plain, else split into fields_); a group cut short by the
    // next position is reported.
    bool CollectGsvGroup(int index, bool plain, std::string_view firstLine);
    // Whether Line is a plain GSV message of at least four fields, read into plain_.
    bool ReadPlainGsvMessage(std::string_view line);
    // The next GSV message after LastGsvLine; empty at the end of the lines or
    // at a position sentence (then Cut is set and LastGsvLine stays before it).
    std::string_view NextGsvLine(bool& cut);
    // Field number Field of Line, when the line has it and it is one to nine digits 0-9.
    static bool PlainFieldOf(std::string_view line, int field, std::int32_t& value);
    // Whether Text is one to nine digits 0-9; Value gets their value.
    static bool PlainDigits(std::string_view text, std::int32_t& value) {
        if (text.size() - 1 >= 9) return false;
        std::int32_t v = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        value = v;
        return true;
    }
    // Whether Text is digits and one decimal point ("." or the decimal
    // separator), at most fifteen digits and at least one; Value gets the
    // number, exactly as the general reading gives it: the digits as a whole
    // number, divided by the power of ten of the decimals (both exact doubles).
    bool PlainDecimal(std::string_view text, double& value) const {
        static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (text.size() - 2 >= 15) return false;  // from "1." to fifteen digits and the point
        std::uint64_t mantissa = 0;
        std::size_t point = text.size();
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            if (c >= '0' && c <= '9') {
                mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            } else if ((c == '.' || c == decimalSeparator_) && point == text.size()) {
                point = k;
            } else {
                return false;
            }
        }
        if (point == text.size()) return false;  // no point: not this form
        value = static_cast<double>(mantissa) / kPowers[text.size() - 1 - point];
        return true;
    }
    // ToFloat of any other text.
    double DecimalToFloat(std::string_view text);
    // ParseGGA with the line split into fields_ already.
    TGPSPos* AddGgaPosition(std::string_view line);
    // Decodes the GGA fields of fields_ into P; false when a failure was reported.
    bool DecodeGGA(std::string_view line, TGPSPos& p);

    // ---- today's receivers (import_nmea_gnss.cpp) ----
    // One sentence (from its "$", without checksum); Cur is the current position.
    void ReadGnssSentence(std::string_view line, TGPSPos*& cur);
    void ParseGgaGnss(std::string_view line, std::string_view talker, TGPSPos*& cur);
    void ParseGsvGnss(TGPSPos* cur, std::string_view line, std::string_view talker);
    void ParseGsaGnss(std::string_view line, std::string_view talker);
    // The second of Cur is over: its satellites go to the positions.
    void EndSecond(TGPSPos* cur);
    // A position sentence ends the open GSV group.
    void CutGsvGroup();
    void ParseGsvSatellites(const TFieldList& fields);
    void ParseGsvSatellites(const TPlainFields& message);
    // ---- seconds without a GGA (import_nmea_fix_sentences.cpp) ----
    // An RMC, GNS or GLL (Fix) of any talker: noted as the sentence that makes
    // the position of its second should that second have no GGA.
    void NoteFixSentence(TFixSentence fix, std::string_view line, TGPSPos*& cur);
    // A GGA of time field Time: the noted sentence of its second is passed
    // over, the one of an earlier second makes its position.
    void GgaTime(std::string_view time, TGPSPos*& cur);
    // The noted sentence makes its position (its second ends); Cur becomes it.
    void SettlePending(TGPSPos*& cur);
    // Decodes the fields of the noted sentence into P (an RMC's date into
    // Date, else 0); false when a failure was reported or the layout is none
    // of the known.
    bool DecodeFixSentence(TGPSPos& p, double& date);
    // Whether the first field of Sentence (from its "$", address of five letters) is Text.
    static bool FirstFieldIs(std::string_view sentence, std::string_view text) {
        return sentence.size() > 7 + text.size() && sentence[6] == ',' && sentence[7 + text.size()] == ',' &&
               sentence.substr(7, text.size()) == text;
    }
    // The position of the current second: its time in milliseconds, -1 unknown.
    std::int64_t CurMilliseconds() const {
        return curMadeBy_ == TFixSentence::GGA ? MillisecondsOf(curTime_) : curMilliseconds_;
    }
    // A VTG's speed, for the noted sentence's position.
    void NoteSpeed(double speed) {
        pending_.Speed = speed;
        pending_.HasSpeed = true;
    }

    // Sets the date of positions 0 .. Count-2 (see ParseRMC).
    void FillEarlierDates(double date);
    void ApplyFilledDates();

    TLogLines* lines_ = nullptr;
    TLineReader reader_;  // the lines as this importer reads them
    char decimalSeparator_;
    TFieldList fields_;
    TFieldList gsvFields_;
    TPlainFields plain_;  // the sentence being read, when its number fields are plain
    // The dates that the first RMC of a log gives to all earlier positions are
    // written once at the end: every later fill covers at least the positions of
    // an earlier one, and positions are only changed while they are the newest.
    int fillCount_ = 0;
    double fillDate_ = 0;
    int fillLine_ = 0;  // the line (from 1) of the last fill
    IProgress* progress_ = nullptr;
    int takenOver_ = 0;
    // While a GSV group's later messages are read with its first, or a noted
    // sentence of a second without GGA (see SettlePending): the index of the
    // line whose fields are read (a faulty field names it); else -1.
    int gsvFieldLine_ = -1;
    // While a GGA is decoded: its entries wait here until it is known whether
    // the GGA makes a position (theirs then) or not (the last one made).
    bool holdFaults_ = false;
    std::vector<std::pair<std::string, int>> heldFaults_;  // entry, line index

    // Today's receivers: the second being gathered.
    TSecondSatellites second_;
    TUsedSatellites used_;
    TGsvGroups gsvGroups_;
    bool tooManyReported_ = false;
    std::string curTalker_;  // the talker and time text of the GGA that made Cur
    std::string curTime_;
    // The sentence that made Cur; its time when it was no GGA.
    TFixSentence curMadeBy_ = TFixSentence::None;
    std::int64_t curMilliseconds_ = -1;
    // The RMC, GNS or GLL of the second after Cur's, kept until it is known
    // whether that second has a GGA.
    struct TPendingFix {
        TFixSentence Sentence = TFixSentence::None;  // None: nothing noted
        std::int64_t Milliseconds = -1;
        int Line = -1;
        std::string Text;  // from its "$", without checksum
        bool HasSpeed = false;
        double Speed = 0;  // km/h of a VTG after it
    };
    static bool SamePending(const TPendingFix& a, const TPendingFix& b);
    TPendingFix pending_;
    TFieldList pendingFields_;
};

}  // namespace velomar
