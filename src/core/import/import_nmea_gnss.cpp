// The NMEA importer for the logs of today's receivers: position sentences of
// every satellite talker with the field counts of NMEA 4.x, the satellites of
// all GSV messages of one second together, known by system and number, and
// marked in use by the GSA sentences of their system.

#include "import/import_nmea.h"

#include "platform/errors.h"
#include "track/gnss_system.h"

namespace velomar {

void TImportNMEA::ReadGnssSentence(std::string_view line, TGPSPos*& cur) {
    if (line.size() < 6) return;
    const std::string_view talker = line.substr(1, 2);
    if (!IsGnssTalker(talker)) return;
    const std::string_view tag = line.substr(3, 3);
    if (tag == "GGA") {
        ParseGgaGnss(line, talker, cur);
    } else if (tag == "VTG") {
        ParseVTG(cur, line);
    } else if (tag == "RMC") {
        ParseRMC(cur, line);
    } else if (tag == "GSV") {
        ParseGsvGnss(cur, line, talker);
    } else if (tag == "GSA") {
        ParseGsaGnss(line, talker);
    }
}

void TImportNMEA::CutGsvGroup() {
    const std::string_view first = gsvGroups_.Cut();
    if (!first.empty()) ReportFault(kGsvGroupIncomplete, first);
}

void TImportNMEA::ParseGgaGnss(std::string_view line, std::string_view talker, TGPSPos*& cur) {
    CutGsvGroup();
    const int count = StringOp.Split(line, "", ",", fields_);
    // Some receivers write one second twice, by two talkers ($GPGGA and
    // $GLGGA, or $GPGGA and $GNGGA): one position for the second, from the
    // sentence of all systems when there is one.
    if (cur != nullptr && count == 15 && !curTime_.empty() && fields_[1] == curTime_ && talker != curTalker_) {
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
    cur = count == 15 ? AddGgaPosition(line) : nullptr;
    curTalker_ = talker;
    if (cur != nullptr) {
        curTime_.assign(fields_[1]);
    } else {
        curTime_.clear();
    }
}

void TImportNMEA::ParseGsvGnss(TGPSPos* cur, std::string_view line, std::string_view talker) {
    if (cur == nullptr) return;
    try {
        const bool plain = ReadPlainGsvMessage(line);
        if (!plain) StringOp.Split(line, "", ",", fields_);
        const std::int32_t total = plain ? plain_.Value[1] : ToInt(fields_.At(1));
        const std::int32_t number = plain ? plain_.Value[2] : ToInt(fields_.At(2));
        const std::int32_t inView = plain ? plain_.Value[3] : ToInt(fields_.At(3));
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
        for (int first = 4; first + 4 <= count && first <= 16; first += 4) {
            const auto f = static_cast<std::size_t>(first);
            TSatellit sat;
            if (plain) {
                const TPlainFields& m = plain_;
                if (m.IsEmpty(first) && m.IsEmpty(first + 1) && m.IsEmpty(first + 2) && m.IsEmpty(first + 3)) continue;
                sat.PRN = m.Value[f];
                sat.Elevation = m.Value[f + 1];
                sat.Azimuth = m.Value[f + 2];
                sat.SNR = m.IsEmpty(first + 3) ? -1.0 : static_cast<double>(m.Value[f + 3]);
            } else {
                if (fields_[f].empty() && fields_[f + 1].empty() && fields_[f + 2].empty() && fields_[f + 3].empty()) {
                    continue;
                }
                sat.PRN = ToInt(fields_[f]);
                sat.Elevation = ToFloat(fields_[f + 1]);
                sat.Azimuth = ToFloat(fields_[f + 2]);
                sat.SNR = fields_[f + 3].empty() ? -1.0 : static_cast<double>(ToInt(fields_[f + 3]));
            }
            sat.System = talkerSystem == TGnssSystem::None || talkerSystem == TGnssSystem::GPS
                             ? SystemOfNmeaNumber(sat.PRN)
                             : talkerSystem;
            sats.Items[satCount++] = sat;
        }
        const std::string_view broken = gsvGroups_.Take(total, number, line, lineNumber_ - 1);
        if (!broken.empty()) ReportFault(kGsvGroupIncomplete, broken);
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
    std::array<std::int32_t, 12> numbers{};
    TGnssSystem system = TGnssSystem::None;
    if (ReadPlainFields(line, kGsaPlainFields, plain_)) {
        const int count = plain_.Count;
        if (count != 18 && count != 19) return;
        for (std::size_t j = 0; j < 12; ++j) numbers[j] = plain_.Value[j + 3];
        if (count == 19) system = SystemOfNmeaId(plain_.Value[18]);
    } else {
        const int count = StringOp.Split(line, "", ",", fields_);
        if (count != 18 && count != 19) return;
        try {
            for (std::size_t j = 0; j < 12; ++j) numbers[j] = ToInt(fields_[j + 3]);
            // NMEA 4.10 names the system in a nineteenth field.
            if (count == 19) system = SystemOfNmeaId(ToInt(fields_[18]));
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
