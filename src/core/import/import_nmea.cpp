/*
 * Builds positions from an NMEA log, letting the sentences of a second complete each other.
 * Without the ModernLogs option a GGA makes a position, and the VTG, RMC and GSV lines after it
 * add to that position through the pointer that Import keeps. A GSA leaves the active satellites
 * for the next GSV group, which is gathered by reading ahead in the log. The first date found is
 * noted and written to the earlier positions when Import ends. Faults are reported with their line
 * and position.
 */
#include "import/import_nmea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/convert.h"
#include "platform/date_time.h"
#include "platform/errors.h"
#include "platform/format_settings.h"

namespace velomar {
namespace {

using nmea::FieldsIn;
using nmea::TGga;
using nmea::TGsa;
using nmea::TGsv;
using nmea::TRmc;
using nmea::TVersion;
using nmea::TVtg;

// A two-character piece of a time or date; an empty piece is no integer.
std::int32_t Piece(std::string_view text, std::size_t start) { return StrToInt(Copy(text, start, 2)); }

}  // namespace

TImportNMEA::TImportNMEA(const TImportOptions& options)
    : TImporter(options), decimalSeparator_(FormatSettings().DecimalSeparator) {}

// Begins at the last "$", so a sentence broken off by the next one is dropped: "$GPGGA,12$GPRMC,1"
// gives "$GPRMC,1". Empty when there is no "$".
std::string_view NmeaSentenceOf(std::string_view line) {
    if (line.empty()) return {};
    const void* start = ::memrchr(line.data(), '$', line.size());
    return start == nullptr ? std::string_view() : line.substr(static_cast<std::size_t>(static_cast<const char*>(start) - line.data()));
}

// Gives in one pass the text from the last "$" to the first "*" after it, or to the end of the
// line: "a*b$GPGSA,A*3F" gives "$GPGSA,A". The block search and the plain loop must agree on this.
std::string_view NmeaSentenceWithoutChecksum(std::string_view line) {
    const char* const text = line.data();
    const std::size_t size = line.size();
    std::size_t dollar = size;  // the last "$" so far; Size for none
    std::size_t star = size;    // the first "*" after it; Size for none
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i dollars = _mm_set1_epi8('$');
    const __m128i stars = _mm_set1_epi8('*');
    // The sixteen bytes from From on, of which the first Drop were looked at already.
    auto look = [&](std::size_t from, unsigned drop) {
        // The load needs no alignment, but all sixteen bytes must lie within the line.
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
        const unsigned keep = 0xFFFFu << drop;
        const auto d = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, dollars))) & keep;
        auto s = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, stars))) & keep;
        if (d != 0) {
            // Bit n stands for byte n of the block, so the highest set bit is the last "$" in it.
            const unsigned last = 31u - static_cast<unsigned>(__builtin_clz(d));
            dollar = from + last;
            star = size;
            // Forgets the stars up to that "$": with last = 3, (2 << 3) - 1 = 15 clears bits 0 to
            // 3.
            s &= ~((2u << last) - 1);
        }
        // The lowest set bit is the first star. A star before the first "$" may be noted here too;
        // the "$" resets it, and without a "$" the result is empty anyway.
        if (star == size && s != 0) star = from + static_cast<unsigned>(__builtin_ctz(s));
    };
    for (; at + 16 <= size; at += 16) look(at, 0);
    if (at < size && size >= 16) {
        // Reads the rest as the line's last sixteen bytes, overlapping the block before. With size
        // 20 and at 16 the load starts at 4 and drops 12 bytes, which leaves bytes 16 to 19.
        look(size - 16, static_cast<unsigned>(16 - (size - at)));
        at = size;
    }
#endif
    // Does the whole work without SSE2 or for a line under sixteen bytes; otherwise at has reached
    // size already.
    for (; at < size; ++at) {
        if (text[at] == '$') {
            dollar = at;
            star = size;
        } else if (text[at] == '*' && star == size && dollar != size) {
            star = at;
        }
    }
    if (dollar == size) return {};
    return line.substr(dollar, std::min(star, size) - dollar);
}

// Finds one number without splitting the line. Field 0 is the tag, so field 3 of "$GPGSV,3,2,11"
// is "11". False when the line has too few fields or the field is not made of plain digits.
bool TImportNMEA::PlainFieldOf(std::string_view line, int field, std::int32_t& value) {
    std::size_t start = 0;
    for (int commas = 0; commas < field; ++commas) {
        start = line.find(',', start);
        if (start == std::string_view::npos) return false;
        ++start;
    }
    // For the last field find gives npos, which is larger than the size, so the field ends with
    // the line.
    const std::size_t end = std::min(line.find(',', start), line.size());
    return PlainDigits(line.substr(start, end - start), value);
}

std::string_view TImportNMEA::StripChecksum(std::string_view line) {
    std::size_t star = line.find('*');
    return star == std::string_view::npos ? line : line.substr(0, star);
}

void TImportNMEA::ReportFault(std::string_view message, std::string_view context) {
    ReportFault(FaultEntry(message, context));
}

void TImportNMEA::ReportFault(const std::string& message) {
    // While a GSV group is read ahead, the fault belongs to the message being read; otherwise to
    // the current line, which lineNumber_ counts from 1.
    const int index = gsvFieldLine_ >= 0 ? gsvFieldLine_ : lineNumber_ - 1;
    // The line is known now but the position is not: AddGgaPosition adds it once it knows whether
    // the GGA made one.
    if (holdFaults_) {
        heldFaults_.emplace_back(message, index);
        return;
    }
    ReportPlacedFault(message, {index, Track != nullptr ? Track->Count() - 1 : -1});
}

void TImportNMEA::ReportFaultAt(std::string_view message, std::string_view context, int index) {
    // The lines since then made no position: it is the line's second's still.
    ReportPlacedFault(FaultEntry(message, context), {index, Track != nullptr ? Track->Count() - 1 : -1});
}

// Direct and held faults both end here, which keeps the report's error count in step with Errors.
void TImportNMEA::ReportPlacedFault(const std::string& entry, TFaultPlace place) {
    Errors.push_back(entry, place);
    Report().SetErrorCount(static_cast<int>(Errors.size()));
    Report().AddLogLine(Errors.back(), place);
}

double TImportNMEA::DecimalToFloat(std::string_view text) {
    double value = 0;
    if (TryLogTextToFloat(text, value, decimalSeparator_)) return value;
    // Reported instead of thrown: the field becomes 0 and the rest of the sentence is still read.
    ReportFault(NotALogFloatMessage(text, decimalSeparator_), text);
    return 0;
}

double TImportNMEA::ToTime(std::string_view text) const {
    if (text.empty()) return 0;
    // "123519.50" is cut into 12, 35 and 19; the fraction of the second is not read.
    std::int32_t hours = Piece(text, 1);
    std::int32_t minutes = Piece(text, 3);
    std::int32_t seconds = Piece(text, 5);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        throw EConvertError(std::string(msg::BadTime));
    }
    // A time of day is a fraction of a day: 06:00:00 is 0.25.
    return hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
}

double TImportNMEA::ToDate(std::string_view text) const {
    // 0 stands for "no date", as in CurDate.
    if (text.empty()) return 0;
    std::int32_t day = Piece(text, 1);
    std::int32_t month = Piece(text, 3);
    std::int32_t yy = Piece(text, 5);
    // The text is ddmmyy: "230394" is 23 March 1994, while a yy of 24 gives 2024.
    int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    return EncodeDate(year, month, day);
}

double TImportNMEA::ToDegrees(std::string_view text) { return DegreesOf(text, ToFloat(text)); }

// NMEA writes degrees and minutes as one number. For "4807.038" the text gives 48 degrees and 7
// minutes, and value gives the fraction 0.038: (7 + 0.038) / 60 + 48 = 48.1173.
double TImportNMEA::DegreesOf(std::string_view text, double value) const {
    std::size_t point = text.find('.');
    std::string_view intPart = point == std::string_view::npos ? std::string_view() : text.substr(0, point);
    std::string_view minutesText = intPart.size() > 2 ? intPart.substr(intPart.size() - 2) : intPart;
    std::string_view degreesText = intPart.size() > 2 ? intPart.substr(0, intPart.size() - 2) : std::string_view();
    std::int32_t whole = 0;
    double minutes = PlainDigits(minutesText, whole) ? whole : StrToIntDef(minutesText, 0);
    double degrees = PlainDigits(degreesText, whole) ? whole : StrToIntDef(degreesText, 0);
    double integral = 0;
    // The fraction of a minute as seconds: 0.038 * 60 = 2.28. The return line divides it back into
    // minutes.
    double fraction = std::modf(value, &integral) * 60;
    return (minutes + fraction / 60) / 60 + degrees;
}

bool TImportNMEA::Import(TLogLines& lines, TGPSPosList& track) {
    lines_ = &lines;
    reader_ = TLineReader(GiveBackStep);
    reader_.Start(lines);
    Track = &track;
    CurSatsInView = 0;
    CurDate = 0;
    SatCollection.Clear();
    Errors.clear();
    ActivePRNs.fill(0);
    fillCount_ = 0;
    fillLine_ = 0;
    takenOver_ = 0;
    second_.Clear();
    used_.Clear();
    gsvGroups_.Clear();
    tooManyReported_ = false;
    curTalker_.clear();
    curTime_.clear();
    curMadeBy_ = TFixSentence::None;
    curMilliseconds_ = -1;
    pending_.Sentence = TFixSentence::None;
    progress_ = &Report();
    progress_->SetStatus("Werte Logfile aus (NMEA)...", 0, lines.Count(), 0);

    TGPSPos* cur = nullptr;
    bool whole = false;
    try {
        const int count = lines.Count();
        int i = 0;
        // The loop below reads on from wherever i stands after this.
        if (ReadingParts(count) > 1) whole = ReadOnThreads(cur, i);
        for (; i < count; ++i) ReadLine(i, cur);
    } catch (const EVelomarError& e) {
        // The noted dates are still owed to the positions made so far, so they are written before
        // the exception leaves.
        ApplyFilledDates();
        SatCollection.Clear();
        Errors.clear();
        throw EVelomarError(std::string("Fehler beim lesen NMEA-Datei:\r") + e.Message());
    } catch (...) {
        ApplyFilledDates();
        throw;
    }
    // The log's last second: a group that the end of the log cut short is no fault.
    if (importOptions_.ModernLogs && !whole) {
        SettlePending(cur);
        EndSecond(cur);
    }
    ApplyFilledDates();
    SatCollection.Clear();
    Errors.clear();
    return true;
}

void TImportNMEA::ReadLine(int i, TGPSPos*& cur) {
    lineNumber_ = i + 1;
    progress_->SetPosition(i + 1);
    if (importOptions_.ModernLogs) {
        const std::string_view raw = reader_.Read(i);
        const std::string_view sentence = NmeaSentenceWithoutChecksum(raw);
        if (sentence.empty()) return;
        // The sentence is a view into raw, so the distance between their starts is the text before
        // the "$"; with the sentence's length added, it tells where the used part of raw ends.
        reader_.Truncate(i, raw.size(), static_cast<std::size_t>(sentence.data() - raw.data()) + sentence.size());
        ReadGnssSentence(sentence, cur);
        NotePositions(*Track, i);
        return;
    }
    const std::string_view raw = reader_.Read(i);
    std::string_view line = StripChecksum(raw);
    reader_.Truncate(i, raw.size(), line.size());
    // The length test comes first, so that the characters looked at exist. In this mode only
    // sentences of the talker GP pass.
    if (line.size() < 6 || line[0] != '$' || line[1] != 'G' || line[2] != 'P') return;
    std::string_view tag = line.substr(3, 3);
    if (tag == "GGA") {
        // A GGA that makes no position sets cur to nullptr, and the VTG, RMC and GSV lines after
        // it are skipped until another GGA makes one.
        cur = ParseGGA(line);
        NotePositions(*Track, i);
    } else if (tag == "VTG") {
        ParseVTG(cur, line);
    } else if (tag == "RMC") {
        ParseRMC(cur, line);
    } else if (tag == "GSV") {
        // The index goes along because a GSV may already have been gathered by reading ahead from
        // an earlier line.
        ParseGSV(cur, line, i);
    } else if (tag == "GSA") {
        ParseGSA(line);
    }
}

TGPSPos* TImportNMEA::ParseGGA(std::string_view line) {
    // A GGA with another number of fields makes no position and is not reported.
    if (StringOp.Split(line, "", ",", fields_) != FieldsIn<TGga>(TVersion::First)) return nullptr;
    return AddGgaPosition(line);
}

TGPSPos* TImportNMEA::AddGgaPosition(std::string_view line) {
    TGPSPos p;
    p.Speed = 0;
    // Number and date come from GSV and RMC lines read before this GGA; those that follow it may
    // still replace them.
    p.SatsInView = CurSatsInView;
    p.Date = CurDate;
    // A faulty field of a GGA that still makes a position (a height, say)
    // belongs to that position, not to the second before.
    struct THold {
        TImportNMEA& In;
        // Runs on an exception too; otherwise later faults would be held and not reported.
        ~THold() {
            In.holdFaults_ = false;
            In.heldFaults_.clear();
        }
    } hold{*this};
    holdFaults_ = true;
    // DecodeGGA has to run first, as it fills the coordinates tested after it. A zero in either of
    // them makes no position.
    const bool made = DecodeGGA(line, p) && p.RawLat != 0 && p.RawLon != 0;
    // The caller needs a pointer to the position in the track, since p ends with this call.
    TGPSPos* position = made ? Track->Get(Track->Add(std::move(p))) : nullptr;
    holdFaults_ = false;
    if (!heldFaults_.empty()) {
        // Counted after the Add: this is the new position or, if none was made, the last earlier
        // one, -1 for an empty track.
        for (const auto& [entry, index] : heldFaults_) ReportPlacedFault(entry, {index, Track->Count() - 1});
    }
    return position;
}

// Expects the caller to have split the line into fields_. On false the fault has been reported
// with the whole line, and p may be partly filled.
bool TImportNMEA::DecodeGGA(std::string_view line, TGPSPos& p) {
    try {
        p.Time = ToTime(fields_[TGga::Time]);
        // A plain number is read once for both values; any other text is read
        // (and reported) again for the degrees.
        const std::string_view lat = fields_[TGga::Latitude];
        const std::string_view lon = fields_[TGga::Longitude];
        const bool plainLat = PlainNumber(lat, p.RawLat);
        if (!plainLat) p.RawLat = ToFloat(lat);
        const bool plainLon = PlainNumber(lon, p.RawLon);
        if (!plainLon) p.RawLon = ToFloat(lon);
        p.Lat = plainLat ? DegreesOf(lat, p.RawLat) : ToDegrees(lat);
        p.Lon = plainLon ? DegreesOf(lon, p.RawLon) : ToDegrees(lon);
        // The signs go on last, to the raw number and the degrees alike, because DegreesOf
        // combines the digits of the unsigned text with the value's fraction.
        if (fields_[TGga::EastWest] == "W") {
            p.RawLon = -p.RawLon;
            p.Lon = -p.Lon;
        }
        if (fields_[TGga::NorthSouth] == "S") {
            p.RawLat = -p.RawLat;
            p.Lat = -p.Lat;
        }
        p.Quality = ToFloat(fields_[TGga::Quality]);
        p.SatsInUse = ToInt(fields_[TGga::SatellitesInUse]);
        p.HDOP = ToFloat(fields_[TGga::Hdop]);
        p.Height = ToFloat(fields_[TGga::Altitude]);
        p.GeoidSep = ToFloat(fields_[TGga::GeoidSeparation]);
    } catch (const EVelomarError& e) {
        ReportFault(e.Message(), line);
        return false;
    }
    return true;
}

void TImportNMEA::ParseVTG(TGPSPos* cur, std::string_view line) {
    if (cur == nullptr) return;
    double speed = 0;
    if (ReadVtgSpeed(line, speed)) cur->Speed = speed;
}

bool TImportNMEA::ReadVtgSpeed(std::string_view line, double& speed) {
    const int n = StringOp.Split(line, "", ",", fields_);
    // Today's receivers add the mode indicator of NMEA 2.3.
    if (n != FieldsIn<TVtg>(TVersion::First) && !(n == FieldsIn<TVtg>(TVersion::V2_3) && importOptions_.ModernLogs)) {
        // Speed stays as it was, and ParseVTG then leaves the position alone.
        return false;
    }
    speed = ToFloat(fields_[TVtg::SpeedKmh]);
    return true;
}

void TImportNMEA::ParseRMC(TGPSPos* cur, std::string_view line) {
    if (cur == nullptr) return;
    int n = StringOp.Split(line, "", ",", fields_);
    // The layouts of NMEA 2.x and 2.3; today's receivers add 4.10's navigation status.
    if (n != FieldsIn<TRmc>(TVersion::First) && n != FieldsIn<TRmc>(TVersion::V2_3) &&
        !(n == FieldsIn<TRmc>(TVersion::V4_10) && importOptions_.ModernLogs)) {
        return;
    }
    try {
        // Knots to km/h: 10 give 18.52. Set before the date is read, so a faulty date does not
        // cost the position its speed.
        cur->Speed = ToFloat(fields_[TRmc::SpeedKnots]) * 1.852;
        const double date = ToDate(fields_[TRmc::Date]);
        // Some receivers write each second's RMC before its GGA. Such an RMC must
        // not date the previous second's position: across midnight that would
        // move the position a whole day on. Its date reaches the next position
        // through CurDate.
        if (CurDate == 0 || RmcOfSecond(*cur, fields_[TRmc::Time])) cur->Date = date;
        // Must stand before CurDate is replaced, because 0 there tells that no date has been known
        // so far.
        if (CurDate == 0) FillEarlierDates(date);
        CurDate = date;
    } catch (const EVelomarError& e) {
        ReportFault(e.Message(), line);
    }
}

bool TImportNMEA::RmcOfSecond(const TGPSPos& pos, std::string_view rmcTime) const {
    if (rmcTime.empty()) return true;
    try {
        // Half a second, in days. ToTime gives whole seconds, so different times lie about a
        // second or more apart and the margin only absorbs rounding.
        return std::abs(ToTime(rmcTime) - pos.Time) < 0.5 / 86400;
    } catch (const EVelomarError&) {
        return true;  // a time that cannot be read says nothing
    }
}

void TImportNMEA::ParseGSV(TGPSPos* cur, std::string_view line, int index) {
    if (cur == nullptr) return;
    try {
        std::int32_t inView = 0;
        bool plain = false;
        // LastGsvLine is the furthest line that gathering has reached, so a line up to it must not
        // add its satellites again.
        if (index <= LastGsvLine) {
            // Gathered with the first message of its group already: only the
            // satellites in view are read here.
            if (!PlainFieldOf(line, TGsv::InView, inView)) {
                StringOp.Split(line, "", ",", fields_);
                inView = ToInt(fields_.At(TGsv::InView));
            }
        } else {
            plain = ReadPlainGsvMessage(line);
            if (!plain) StringOp.Split(line, "", ",", fields_);
            inView = plain ? plain_.Value[TGsv::InView] : ToInt(fields_.At(TGsv::InView));
        }
        // Kept for the next GGA as well, whose position starts with this number.
        CurSatsInView = inView;
        cur->SatsInView = inView;
        if (CollectGsvGroup(index, plain, line)) {
            // The order matters: the satellites are marked with the numbers of the last GSA, then
            // handed to the track, and only then cleared for the next group.
            SatCollection.MarkInUse(ActivePRNs);
            Track->SetTailSatellites(SatCollection);
            SatCollection.Clear();
        }
    } catch (const EVelomarError& e) {
        ReportFault(e.Message(), line);
    }
}

bool TImportNMEA::ReadPlainGsvMessage(std::string_view line) {
    // The callers use the values up to InView without looking at Count, so a shorter message must
    // not pass as plain.
    return ReadPlainFields(line, kGsvPlainFields, plain_) && plain_.Count > TGsv::InView;
}

// Gathers the group that begins at index into SatCollection, reading ahead for its later messages;
// true when at least one was gathered. For a group of three the loop runs for numbers 1, 2 and 3
// and stops at number == total without looking for a fourth.
bool TImportNMEA::CollectGsvGroup(int index, bool plain, std::string_view firstLine) {
    if (index <= LastGsvLine) return false;
    // Marks the line as gathered; NextGsvLine moves the mark on with each line it looks at.
    LastGsvLine = index;
    // A faulty field of a later message names that message's line.
    struct TFieldLine {
        int& Line;
        // Runs on an exception too, so that later faults name the current line again.
        ~TFieldLine() { Line = -1; }
    } fieldLine{gsvFieldLine_};
    // Line Index, already read by the caller: plain, or split into fields_.
    const TFieldList* fields = &fields_;
    std::int32_t total = plain ? plain_.Value[TGsv::Messages] : ToInt(fields->At(TGsv::Messages));
    std::int32_t number = plain ? plain_.Value[TGsv::Message] : ToInt(fields->At(TGsv::Message));
    bool result = false;
    // A message numbered above its total is not gathered; if it is the first one, the result is
    // false.
    while (number <= total) {
        if (plain) {
            ParseGsvSatellites(plain_);
        } else {
            ParseGsvSatellites(*fields);
        }
        result = true;
        if (number == total) break;
        bool cut = false;
        std::string_view next = StripChecksum(NextGsvLine(cut));
        // Names the group's first line, although the search has moved on from it.
        if (cut) ReportFaultAt(kGsvGroupIncomplete, firstLine, index);
        // Also the way out at the end of the log, where cut stays false and nothing is reported.
        // The satellites gathered so far still count.
        if (next.empty()) break;
        gsvFieldLine_ = LastGsvLine;
        plain = ReadPlainGsvMessage(next);
        if (!plain) {
            // Later messages have their own list, which leaves fields_ as the caller split it.
            StringOp.Split(next, "", ",", gsvFields_);
            fields = &gsvFields_;
        }
        number = plain ? plain_.Value[TGsv::Message] : ToInt(fields->At(TGsv::Message));
    }
    return result;
}

std::string_view TImportNMEA::NextGsvLine(bool& cut) {
    ++LastGsvLine;
    while (LastGsvLine < lines_->Count()) {
        std::string_view line = reader_.Line(LastGsvLine);
        if (StartsWith(line, "$GPGSV")) return line;
        // A group never reaches past the next position: a group whose last
        // message was lost would otherwise take the next second's messages.
        if (StartsWith(line, "$GPGGA")) {
            // The GGA must not count as gathered. If it stands at index 12, LastGsvLine goes back
            // to 11, and a GSV at 13 begins a new group.
            --LastGsvLine;
            cut = true;
            return {};
        }
        // Other sentences are only passed over here; ReadLine still gets them in their turn.
        ++LastGsvLine;
    }
    return {};
}

// A GSV message that no layout of the table describes (its last block cut
// short, more than four blocks) is read too: its whole blocks, up to the fourth.
void TImportNMEA::ParseGsvSatellites(const TFieldList& fields) {
    const int count = static_cast<int>(fields.size());
    for (int first = TGsv::FirstBlock; first + TGsv::BlockFields <= count && first <= TGsv::LastBlock;
         first += TGsv::BlockFields) {
        // Receivers pad their last message with empty blocks (",,,,"): no satellite.
        const auto f = static_cast<std::size_t>(first);
        const std::string_view snr = fields[f + TGsv::Snr];
        if (fields[f + TGsv::Satellite].empty() && fields[f + TGsv::Elevation].empty() &&
            fields[f + TGsv::Azimuth].empty() && snr.empty()) {
            continue;
        }
        TSatellit sat;
        sat.PRN = ToInt(fields[f + TGsv::Satellite]);
        sat.Elevation = ToFloat(fields[f + TGsv::Elevation]);
        sat.Azimuth = ToFloat(fields[f + TGsv::Azimuth]);
        // An empty SNR becomes -1, which keeps it apart from a reported 0.
        sat.SNR = snr.empty() ? -1.0 : static_cast<double>(ToInt(snr));
        SatCollection.Add(sat);
    }
}

// Follows the same rules for fields already read as numbers. Both overloads must change together,
// or the satellites would depend on how a message's numbers are written.
void TImportNMEA::ParseGsvSatellites(const TPlainFields& message) {
    for (int first = TGsv::FirstBlock; first + TGsv::BlockFields <= message.Count && first <= TGsv::LastBlock;
         first += TGsv::BlockFields) {
        const auto f = static_cast<std::size_t>(first);
        // Asks IsEmpty for each field, so that a block of written zeros is not taken for padding.
        if (message.IsEmpty(first + TGsv::Satellite) && message.IsEmpty(first + TGsv::Elevation) &&
            message.IsEmpty(first + TGsv::Azimuth) && message.IsEmpty(first + TGsv::Snr)) {
            continue;
        }
        TSatellit sat;
        sat.PRN = message.Value[f + TGsv::Satellite];
        sat.Elevation = message.Value[f + TGsv::Elevation];
        sat.Azimuth = message.Value[f + TGsv::Azimuth];
        sat.SNR = message.IsEmpty(first + TGsv::Snr) ? -1.0 : static_cast<double>(message.Value[f + TGsv::Snr]);
        SatCollection.Add(sat);
    }
}

void TImportNMEA::ParseGSA(std::string_view line) {
    // The layout of NMEA 2.x only.
    constexpr int kFields = FieldsIn<TGsa>(TVersion::First);
    if (ReadPlainFields(line, kGsaPlainFields, plain_)) {
        // With another number of fields, the satellites of the GSA before stay in force.
        if (plain_.Count != kFields) return;
        // Replaces the whole set, which ParseGSV then uses for marking until another GSA comes.
        for (std::size_t j = 0; j < ActivePRNs.size(); ++j) ActivePRNs[j] = plain_.Value[j + TGsa::Satellites];
        return;
    }
    if (StringOp.Split(line, "", ",", fields_) != kFields) return;
    for (std::size_t j = 0; j < ActivePRNs.size(); ++j) ActivePRNs[j] = ToInt(fields_[j + TGsa::Satellites]);
}

void TImportNMEA::FillEarlierDates(double date) {
    // Leaves out the last position, which ParseRMC has just dated itself: with five positions, 4
    // covers indices 0 to 3. If the date was empty, CurDate stays 0 and a later RMC replaces these
    // notes.
    fillCount_ = Track->Count() - 1;
    fillDate_ = date;
    fillLine_ = lineNumber_;
}

void TImportNMEA::ApplyFilledDates() {
    for (int j = 0; j < fillCount_; ++j) Track->Get(j)->Date = fillDate_;
    // With the count back at 0, a second call changes nothing.
    fillCount_ = 0;
}

}  // namespace velomar
