// The NMEA importer for the logs of today's receivers: position sentences of
// every satellite talker with the field counts of NMEA 4.x, the satellites of
// all GSV messages of one second together, known by system and number, and
// marked in use by the GSA sentences of their system.

#include "import/import_nmea.h"

#include "platform/errors.h"
#include "track/gnss_system.h"

namespace velomar {
namespace {

using nmea::FieldsIn;
using nmea::TGga;
using nmea::TGsa;
using nmea::TGsv;
using nmea::TVersion;

}  // namespace

void TImportNMEA::ReadGnssSentence(std::string_view line, TGPSPos*& cur) {
    if (line.size() < 6) return;
    const std::string_view talker = line.substr(1, 2);
    // Positions come from every talker, satellites from the systems' own.
    const bool systemTalker = IsGnssTalker(talker);
    if (!systemTalker && !IsNmeaTalker(talker)) return;
    const std::string_view tag = line.substr(3, 3);
    // The satellites first: most lines are theirs.
    if (systemTalker && tag == "GSV") {
        ParseGsvGnss(cur, line, talker);
        return;
    }
    if (systemTalker && tag == "GSA") {
        ParseGsaGnss(line, talker);
        return;
    }
    // A position made by a sentence other than a GGA is complete: the VTG
    // and RMC of the seconds after it belong to those seconds.
    const bool ownSecond = curMadeBy_ <= TFixSentence::GGA;
    if (tag == "GGA") {
        ParseGgaGnss(line, talker, cur);
    } else if (tag == "VTG") {
        if (pending_.Sentence == TFixSentence::None) {
            if (ownSecond) ParseVTG(cur, line);
        } else if (double speed = 0; ReadVtgSpeed(line, speed)) {
            if (ownSecond && cur != nullptr) cur->Speed = speed;
            NoteSpeed(speed);
        }
    } else if (tag == "RMC") {
        // Nearly always the RMC of the current GGA's second: nothing to note.
        if (pending_.Sentence != TFixSentence::None || curMadeBy_ != TFixSentence::GGA ||
            !FirstFieldIs(line, curTime_)) {
            NoteFixSentence(TFixSentence::RMC, line, cur);
        }
        if (curMadeBy_ <= TFixSentence::GGA) ParseRMC(cur, line);
    } else if (tag == "GNS") {
        NoteFixSentence(TFixSentence::GNS, line, cur);
    } else if (tag == "GLL") {
        NoteFixSentence(TFixSentence::GLL, line, cur);
    }
}

void TImportNMEA::CutGsvGroup() {
    const std::string_view first = gsvGroups_.Cut();
    if (!first.empty()) ReportFaultAt(kGsvGroupIncomplete, first, gsvGroups_.ReportedIndex());
}

void TImportNMEA::ParseGgaGnss(std::string_view line, std::string_view talker, TGPSPos*& cur) {
    if (pending_.Sentence != TFixSentence::None) GgaTime(nmea::FieldOf(line, TGga::Time), cur);
    CutGsvGroup();
    const int count = StringOp.Split(line, "", ",", fields_);
    // Some receivers write one second twice, by two talkers ($GPGGA and
    // $GLGGA, or $GPGGA and $GNGGA): one position for the second, from the
    // sentence of all systems when there is one.
    constexpr int kGgaFields = FieldsIn<TGga>(TVersion::First);
    if (cur != nullptr && count == kGgaFields && !curTime_.empty() && fields_[TGga::Time] == curTime_ &&
        talker != curTalker_) {
        if (talker == "GN") {
            TGPSPos p;
            if (DecodeGGA(line, p) && p.RawLat != 0 && p.RawLon != 0) {
                cur->Time = p.Time;
                cur->RawLat = p.RawLat;
                cur->RawLon = p.RawLon;
                cur->Lat = p.Lat;
                cur->Lon = p.Lon;
                cur->Quality = p.Quality;
                cur->SatsInUse = p.SatsInUse;
                cur->HDOP = p.HDOP;
                cur->Height = p.Height;
                cur->GeoidSep = p.GeoidSep;
                Track->RefreshLastDistance();
                curTalker_ = talker;
            }
        }
        return;
    }
    EndSecond(cur);
    cur = count == kGgaFields ? AddGgaPosition(line) : nullptr;
    curTalker_ = talker;
    curMadeBy_ = TFixSentence::GGA;
    curMilliseconds_ = -1;  // the time is the GGA's
    // Kept also when the GGA made no position: its second has had its GGA.
    if (count > TGga::Time) {
        curTime_.assign(fields_[TGga::Time]);
    } else {
        curTime_.clear();
    }
}

void TImportNMEA::ParseGsvGnss(TGPSPos* cur, std::string_view line, std::string_view talker) {
    // Before a log's first position, the satellites of a second whose
    // position is still to come (from an RMC, GNS or GLL) are gathered.
    if (cur == nullptr && pending_.Sentence == TFixSentence::None) return;
    try {
        const bool plain = ReadPlainGsvMessage(line);
        if (!plain) StringOp.Split(line, "", ",", fields_);
        const std::int32_t total = plain ? plain_.Value[TGsv::Messages] : ToInt(fields_.At(TGsv::Messages));
        const std::int32_t number = plain ? plain_.Value[TGsv::Message] : ToInt(fields_.At(TGsv::Message));
        const std::int32_t inView = plain ? plain_.Value[TGsv::InView] : ToInt(fields_.At(TGsv::InView));
        const TGnssSystem talkerSystem = SystemOfTalker(talker);
        // A message counts only as a whole: its satellites are read first.
        // (Kept in room that is written only satellite by satellite: clearing
        // all four first costs more than reading one.)
        union TFour {
            TFour() {}
            TSatellit Items[4];
        } sats;
        int satCount = 0;
        const int count = plain ? plain_.Count : static_cast<int>(fields_.size());
        // A signal ID (NMEA 4.10) after the last block never completes a block.
        // As in the GPS-only reading, the whole blocks of any message count, up to the fourth.
        static_assert(TGsv::AfterBlockFields < TGsv::BlockFields);
        for (int first = TGsv::FirstBlock; first + TGsv::BlockFields <= count && first <= TGsv::LastBlock;
             first += TGsv::BlockFields) {
            const auto f = static_cast<std::size_t>(first);
            TSatellit sat;
            if (plain) {
                const TPlainFields& m = plain_;
                if (m.IsEmpty(first + TGsv::Satellite) && m.IsEmpty(first + TGsv::Elevation) &&
                    m.IsEmpty(first + TGsv::Azimuth) && m.IsEmpty(first + TGsv::Snr)) {
                    continue;
                }
                sat.PRN = m.Value[f + TGsv::Satellite];
                sat.Elevation = m.Value[f + TGsv::Elevation];
                sat.Azimuth = m.Value[f + TGsv::Azimuth];
                sat.SNR = m.IsEmpty(first + TGsv::Snr) ? -1.0 : static_cast<double>(m.Value[f + TGsv::Snr]);
            } else {
                const std::string_view snr = fields_[f + TGsv::Snr];
                if (fields_[f + TGsv::Satellite].empty() && fields_[f + TGsv::Elevation].empty() &&
                    fields_[f + TGsv::Azimuth].empty() && snr.empty()) {
                    continue;
                }
                sat.PRN = ToInt(fields_[f + TGsv::Satellite]);
                sat.Elevation = ToFloat(fields_[f + TGsv::Elevation]);
                sat.Azimuth = ToFloat(fields_[f + TGsv::Azimuth]);
                sat.SNR = snr.empty() ? -1.0 : static_cast<double>(ToInt(snr));
            }
            sat.System = talkerSystem == TGnssSystem::None || talkerSystem == TGnssSystem::GPS
                             ? SystemOfNmeaNumber(sat.PRN)
                             : talkerSystem;
            sats.Items[satCount++] = sat;
        }
        const std::string_view broken = gsvGroups_.Take(total, number, line, lineNumber_ - 1);
        if (!broken.empty()) ReportFaultAt(kGsvGroupIncomplete, broken, gsvGroups_.ReportedIndex());
        second_.TakeMessage(talkerSystem, number, inView);
        bool all = true;
        for (int i = 0; i < satCount; ++i) all = second_.Add(sats.Items[i]) && all;
        if (!all && !tooManyReported_) {
            ReportFault(kTooManySatellites, line);
            tooManyReported_ = true;
        }
    } catch (const EVelomarError& e) {
        ReportFault(e.Message(), line);
        gsvGroups_.Fault();
    }
}

void TImportNMEA::ParseGsaGnss(std::string_view line, std::string_view talker) {
    TUsedSatellites::TGsaNumbers numbers{};
    TGnssSystem system = TGnssSystem::None;
    // The layouts of NMEA 2.x and 4.10, which names the system.
    const auto known = [](int count) {
        return count == FieldsIn<TGsa>(TVersion::First) || count == FieldsIn<TGsa>(TVersion::V4_10);
    };
    if (ReadPlainFields(line, kGsaPlainFields, plain_)) {
        const int count = plain_.Count;
        if (!known(count)) return;
        for (std::size_t j = 0; j < numbers.size(); ++j) numbers[j] = plain_.Value[j + TGsa::Satellites];
        if (count > TGsa::SystemId) system = SystemOfNmeaId(plain_.Value[TGsa::SystemId]);
    } else {
        const int count = StringOp.Split(line, "", ",", fields_);
        if (!known(count)) return;
        try {
            for (std::size_t j = 0; j < numbers.size(); ++j) numbers[j] = ToInt(fields_[j + TGsa::Satellites]);
            if (count > TGsa::SystemId) system = SystemOfNmeaId(ToInt(fields_[TGsa::SystemId]));
        } catch (const EVelomarError& e) {
            // One corrupted sentence costs only itself.
            ReportFault(e.Message(), line);
            return;
        }
    }
    if (system == TGnssSystem::None) system = SystemOfTalker(talker);
    used_.TakeGsa(system, numbers);
}

void TImportNMEA::EndSecond(TGPSPos* cur) {
    if (second_.Taken() && cur != nullptr) {
        std::vector<TSatellit>& sats = second_.Satellites();
        used_.Mark(sats);
        const std::int32_t inView = second_.InView();
        CurSatsInView = inView;
        cur->SatsInView = inView;
        // The collection of the GPS-only reading carries the second over.
        SatCollection.Assign(sats.data(), static_cast<int>(sats.size()));
        Track->SetTailSatellites(SatCollection);
    }
    second_.Clear();
    used_.NextSecond();
    gsvGroups_.Clear();
    tooManyReported_ = false;
}

}  // namespace velomar
