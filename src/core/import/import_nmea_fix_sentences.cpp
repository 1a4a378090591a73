// The NMEA importer for seconds without a GGA (today's reading): loggers that
// write RMC only, marine feeds with GLL only. Such a second's position comes
// from its RMC, else its GNS, else its GLL. Whether a second has a GGA is
// known only once a sentence of a later second arrives, so the best of those
// sentences is noted (its text kept) until then; a GGA of its second passes
// it over. A position so made keeps empty what its sentence does not give:
// no height from an RMC or GLL (NaN), no HDOP, no satellites in use.

#include <limits>

#include "import/import_nmea.h"
#include "platform/errors.h"

namespace velomar {
namespace {

using nmea::FieldOf;
using nmea::FieldsIn;
using nmea::TGll;
using nmea::TGns;
using nmea::TRmc;
using nmea::TVersion;

constexpr std::int64_t kDay = 86400000;

// Whether time A (milliseconds of the day) lies before B: less than half a
// day before it, across midnight too.
bool Earlier(std::int64_t a, std::int64_t b) {
    const std::int64_t d = ((b - a) % kDay + kDay) % kDay;
    return d > 0 && d < kDay / 2;
}

// The fix quality of a mode indicator (RMC, GLL, each letter of a GNS).
double QualityOfMode(char mode) {
    switch (mode) {
    case 'A': return 1;
    case 'D': return 2;
    case 'P': return 3;
    case 'R': return 4;
    case 'F': return 5;
    case 'E': return 6;
    case 'M': return 7;
    case 'S': return 8;
    default: return 0;
    }
}

}  // namespace

TFixSentence FixSentenceOf(std::string_view sentence) {
    if (sentence.size() < 6 || sentence[0] != '$') return TFixSentence::None;
    const std::string_view tag = sentence.substr(3, 3);
    if (tag == "GGA") return TFixSentence::GGA;
    if (tag == "RMC") return TFixSentence::RMC;
    if (tag == "GNS") return TFixSentence::GNS;
    if (tag == "GLL") return TFixSentence::GLL;
    return TFixSentence::None;
}

std::string_view FixSentenceName(TFixSentence sentence) {
    switch (sentence) {
    case TFixSentence::GGA: return "GGA";
    case TFixSentence::RMC: return "RMC";
    case TFixSentence::GNS: return "GNS";
    case TFixSentence::GLL: return "GLL";
    case TFixSentence::None: break;
    }
    return {};
}

std::int64_t TImportNMEA::MillisecondsOf(std::string_view time) {
    if (time.size() < 6) return -1;
    for (std::size_t i = 0; i < 6; ++i) {
        if (time[i] < '0' || time[i] > '9') return -1;
    }
    const int h = (time[0] - '0') * 10 + (time[1] - '0');
    const int m = (time[2] - '0') * 10 + (time[3] - '0');
    const int s = (time[4] - '0') * 10 + (time[5] - '0');
    if (h > 23 || m > 59 || s > 59) return -1;
    std::int64_t ms = ((h * 60 + m) * 60 + s) * std::int64_t{1000};
    // As the GGA's time is read: what follows the seconds and their decimals counts for nothing.
    if (time.size() == 6 || time[6] != '.') return ms;
    int scale = 100;
    for (std::size_t i = 7; i < time.size() && time[i] >= '0' && time[i] <= '9'; ++i) {
        ms += (time[i] - '0') * scale;
        scale /= 10;
    }
    return ms;
}

void TImportNMEA::NoteFixSentence(TFixSentence fix, std::string_view line, TGPSPos*& cur) {
    const std::string_view time = FieldOf(line, fix == TFixSentence::GLL ? int{TGll::Time} : 1);
    // Nearly always: the RMC (or GLL) of the second of the current GGA, its time written alike.
    if (pending_.Sentence == TFixSentence::None && curMadeBy_ == TFixSentence::GGA && time == curTime_) return;
    const std::int64_t ms = MillisecondsOf(time);
    if (ms < 0) return;
    if (pending_.Sentence != TFixSentence::None) {
        if (ms == pending_.Milliseconds) {
            if (fix >= pending_.Sentence) return;
        } else if (Earlier(ms, pending_.Milliseconds)) {
            return;
        } else {
            SettlePending(cur);
        }
    }
    // The second of the current position, or one before it, has its position.
    const std::int64_t own = CurMilliseconds();
    if (own >= 0 && (ms == own || Earlier(ms, own))) return;
    if (pending_.Sentence == TFixSentence::None || pending_.Milliseconds != ms) pending_.HasSpeed = false;
    pending_.Sentence = fix;
    pending_.Milliseconds = ms;
    pending_.Line = lineNumber_ - 1;
    pending_.Text.assign(line);
}

void TImportNMEA::GgaTime(std::string_view time, TGPSPos*& cur) {
    const std::int64_t ms = MillisecondsOf(time);
    if (ms == pending_.Milliseconds) {
        pending_.Sentence = TFixSentence::None;
    } else if (ms < 0 || !Earlier(ms, pending_.Milliseconds)) {
        SettlePending(cur);
    }
}

void TImportNMEA::SettlePending(TGPSPos*& cur) {
    if (pending_.Sentence == TFixSentence::None) return;
    TGPSPos p;
    p.SatsInView = CurSatsInView;
    p.Date = CurDate;
    // The entries of its fields name its line and stand at the position it makes.
    struct THold {
        TImportNMEA& In;
        ~THold() {
            In.holdFaults_ = false;
            In.heldFaults_.clear();
            In.gsvFieldLine_ = -1;
        }
    } hold{*this};
    holdFaults_ = true;
    gsvFieldLine_ = pending_.Line;
    double date = 0;
    const bool made = DecodeFixSentence(p, date) && p.RawLat != 0 && p.RawLon != 0;
    if (date != 0) p.Date = date;
    const TFixSentence fix = pending_.Sentence;
    pending_.Sentence = TFixSentence::None;
    holdFaults_ = false;
    if (made) {
        cur = Track->Get(Track->Add(std::move(p)));
        NotePositions(*Track, pending_.Line);
        curMadeBy_ = fix;
        curMilliseconds_ = pending_.Milliseconds;
        curTalker_.assign(std::string_view(pending_.Text).substr(1, 2));
        curTime_.clear();
        // An RMC's date dates it and what follows, as in a second with a GGA.
        if (date != 0) {
            if (CurDate == 0) FillEarlierDates(date);
            CurDate = date;
        }
    }
    for (const auto& [entry, index] : heldFaults_) ReportPlacedFault(entry, {index, Track->Count() - 1});
    if (!made) return;
    // The satellites read since belong to its second.
    CutGsvGroup();
    EndSecond(cur);
}

bool TImportNMEA::DecodeFixSentence(TGPSPos& p, double& date) {
    date = 0;
    const std::string_view line = pending_.Text;
    const int n = StringOp.Split(line, "", ",", pendingFields_);
    const TFieldList& f = pendingFields_;
    int lat = 0;
    double quality = 0;
    try {
        switch (pending_.Sentence) {
        case TFixSentence::RMC: {
            if (n != FieldsIn<TRmc>(TVersion::First) && n != FieldsIn<TRmc>(TVersion::V2_3) &&
                n != FieldsIn<TRmc>(TVersion::V4_10)) {
                return false;
            }
            p.Time = ToTime(f[TRmc::Time]);
            lat = TRmc::Latitude;
            const bool valid = f[TRmc::Status] == "A";
            const std::string_view mode = n > TRmc::Mode ? f[TRmc::Mode] : std::string_view();
            quality = !valid ? 0 : mode.empty() ? 1 : QualityOfMode(mode[0]);
            p.Speed = ToFloat(f[TRmc::SpeedKnots]) * 1.852;
            if (!f[TRmc::Date].empty()) date = ToDate(f[TRmc::Date]);
            p.Height = std::numeric_limits<double>::quiet_NaN();
            break;
        }
        case TFixSentence::GNS: {
            if (n != FieldsIn<TGns>(TVersion::First) && n != FieldsIn<TGns>(TVersion::V4_10)) return false;
            p.Time = ToTime(f[TGns::Time]);
            lat = TGns::Latitude;
            for (const char c : f[TGns::Mode]) {
                quality = QualityOfMode(c);
                if (quality != 0) break;
            }
            p.SatsInUse = ToInt(f[TGns::SatellitesInUse]);
            p.HDOP = ToFloat(f[TGns::Hdop]);
            const std::string_view altitude = f[TGns::Altitude];
            p.Height = altitude.empty() ? std::numeric_limits<double>::quiet_NaN() : ToFloat(altitude);
            p.GeoidSep = ToFloat(f[TGns::GeoidSeparation]);
            break;
        }
        case TFixSentence::GLL: {
            if (n != FieldsIn<TGll>(TVersion::First) && n != FieldsIn<TGll>(TVersion::V2_3)) return false;
            p.Time = ToTime(f[TGll::Time]);
            lat = TGll::Latitude;
            const bool valid = f[TGll::Status] == "A";
            const std::string_view mode = n > TGll::Mode ? f[TGll::Mode] : std::string_view();
            quality = !valid ? 0 : mode.empty() ? 1 : QualityOfMode(mode[0]);
            p.Height = std::numeric_limits<double>::quiet_NaN();
            break;
        }
        default: return false;
        }
        if (pending_.HasSpeed) p.Speed = pending_.Speed;
        p.Quality = quality;
        // Latitude, N/S, longitude, E/W follow one another in all three.
        const auto at = static_cast<std::size_t>(lat);
        const std::string_view latText = f[at];
        const std::string_view lonText = f[at + 2];
        const bool plainLat = PlainNumber(latText, p.RawLat);
        if (!plainLat) p.RawLat = ToFloat(latText);
        const bool plainLon = PlainNumber(lonText, p.RawLon);
        if (!plainLon) p.RawLon = ToFloat(lonText);
        p.Lat = plainLat ? DegreesOf(latText, p.RawLat) : ToDegrees(latText);
        p.Lon = plainLon ? DegreesOf(lonText, p.RawLon) : ToDegrees(lonText);
        if (f[at + 3] == "W") {
            p.RawLon = -p.RawLon;
            p.Lon = -p.Lon;
        }
        if (f[at + 1] == "S") {
            p.RawLat = -p.RawLat;
            p.Lat = -p.Lat;
        }
    } catch (const EVelomarError& e) {
        ReportFault(e.Message(), line);
        return false;
    }
    return true;
}

}  // namespace velomar
