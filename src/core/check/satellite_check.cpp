/*
 * Follows the satellite sentences of a log and turns them into findings and into totals per system
 * and satellite. A new GGA or RMC time closes the running second, GSV messages build up one open
 * group, and GSA messages collect the satellites in use. Each satellite carries the number of the
 * second in which it was last listed and used, so comparing it with second_ tells what the current
 * second has seen. Finish comes last and copies the totals. The raw lines must stay in memory
 * meanwhile, since groups and used satellites keep views into them.
 */
#include "check/satellite_check.h"

#include <algorithm>

#include "import/nmea_sentences.h"
#include "platform/convert.h"

namespace velomar {
namespace {

using nmea::TGga;
using nmea::TGsa;
using nmea::TGsv;
using nmea::TRmc;

// A whole number field; plain digits, the form of nearly every field, are read here.
bool ToNumber(std::string_view text, std::int32_t& value) {
    if (text.empty()) return false;
    if (text.size() <= 4) {
        std::int32_t v = 0;
        std::size_t i = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
        // Four digits cannot overflow the sum. Signs, blanks and longer texts fall through to the
        // general conversion.
        if (i == text.size()) {
            value = v;
            return true;
        }
    }
    return TryStrToInt(text, value);
}

// "2", "2 bis 3", joined by ", ": the messages of a group of Total that are not in Present.
std::string MissingText(std::uint64_t present, std::int32_t total) {
    std::string runs;
    int missing = 0;
    // With messages 1 and 4 of 5 present, the runs are 2 to 3 and 5: "Nachrichten 2 bis 3, 5 von 5
    // fehlen". Setting n to end lets the loop go on behind the run.
    for (std::int32_t n = 1; n <= total; ++n) {
        if ((present >> n) & 1) continue;
        std::int32_t end = n;
        while (end + 1 <= total && !((present >> (end + 1)) & 1)) ++end;
        if (!runs.empty()) runs += ", ";
        runs += IntToStr(n);
        if (end > n) runs += " bis " + IntToStr(end);
        missing += end - n + 1;
        n = end;
    }
    return (missing == 1 ? "Nachricht " : "Nachrichten ") + runs + " von " + IntToStr(total) +
           (missing == 1 ? " fehlt" : " fehlen");
}

}  // namespace

// A flat table with kNumbers entries per system; the satellite number is the index itself, so
// entry 0 of each system stays unused.
TSatelliteCheck::TSatelliteCheck() : stats_(static_cast<std::size_t>(kGnssSystemCount) * kNumbers) {
    used_.reserve(64);
}

void TSatelliteCheck::Clear() {
    std::fill(stats_.begin(), stats_.end(), TSatStat{});
    signal_ = {};
    // Stamps of 0 mean not seen, so the count of seconds has to begin at 1. The other group fields
    // need no reset, because TakeGsv sets them when it opens a group.
    second_ = 1;
    secondTimeLength_ = 0;
    secondHasData_ = secondListed_ = false;
    sawTime_ = false;
    seconds_ = 0;
    used_.clear();
    open_ = false;
}

void TSatelliteCheck::Take(const TSentence& s, std::string_view raw, TFindings& findings) {
    // A maker's own sentence arrives with an empty type and is dropped here, before the third
    // letter is read.
    if (s.Type.size() != 3 || !IsGnssTalker(s.Talker)) return;
    switch (s.Type[2]) {
    case 'A':
        if (s.Type == TGga::Type) TakeTime(s.Field(TGga::Time), findings);
        else if (s.Type == TGsa::Type) TakeGsa(s, raw);
        break;
    case 'C':
        if (s.Type == TRmc::Type) TakeTime(s.Field(TRmc::Time), findings);
        break;
    case 'V':
        if (s.Type == TGsv::Type) TakeGsv(s, raw, findings);
        break;
    default: break;
    }
}

void TSatelliteCheck::TakeTime(std::string_view text, TFindings& findings) {
    // A receiver without a time leaves the field empty; such a sentence does not end the second.
    if (text.empty()) return;
    // Cut to what secondTime_ can hold, so that the copy below stays inside the array.
    text = text.substr(0, secondTime_.size());
    if (text == std::string_view(secondTime_.data(), secondTimeLength_)) return;
    // The old second is closed before the new time is stored. At the log's first time sawTime_ is
    // still false, so what came before it is not judged.
    EndSecond(findings, sawTime_);
    sawTime_ = true;
    std::copy(text.begin(), text.end(), secondTime_.begin());
    secondTimeLength_ = text.size();
}

void TSatelliteCheck::EndSecond(TFindings& findings, bool judge) {
    // The group has to be closed first, while its second still runs.
    if (open_) EndGroup(findings);
    if (secondHasData_) ++seconds_;
    // Used satellites that no GSV of the second listed, one finding per GSA line.
    if (judge && secondListed_) {
        std::size_t i = 0;
        while (i < used_.size()) {
            std::size_t j = i;
            std::string names;
            int missing = 0;
            // Entries of one GSA line lie next to each other, since used_ is filled in the order
            // of the log; j runs to the end of that line's entries.
            for (; j < used_.size() && used_[j].LineIndex == used_[i].LineIndex; ++j) {
                const TUsed& u = used_[j];
                if (Stat(u.System, u.Number).ListedSecond == second_) continue;
                // The count goes on past twelve while the names stop there, so the text can give
                // the full number after ", ...".
                if (missing++ < 12) {
                    if (!names.empty()) names += ", ";
                    names += SatelliteName(u.System, u.Number);
                }
            }
            if (missing > 0) {
                if (TCheckFinding* f = findings.Add(TCheckKind::UsedNotListed, used_[i].LineIndex, used_[i].Line)) {
                    if (missing > 12) names += ", ...";
                    f->Text = names + (missing == 1 ? " benutzt, in keiner GSV-Nachricht der Sekunde"
                                                    : " benutzt, in keiner GSV-Nachricht der Sekunde (" +
                                                          IntToStr(missing) + " Satelliten)");
                    SetRaw(*f, used_[i].Raw);
                }
            }
            i = j;
        }
    }
    used_.clear();
    secondHasData_ = secondListed_ = false;
    // Moving to the next number makes the stamps of the table out of date at once. On overflow
    // they must be cleared, or old stamps would match again.
    if (++second_ == 0) {
        // Four billion seconds later the stamps begin again.
        for (TSatStat& s : stats_) s.ListedSecond = s.UsedSecond = 0;
        second_ = 1;
    }
}

void TSatelliteCheck::EndGroup(TFindings& findings) {
    open_ = false;
    // The log may have begun in the middle of this group, so neither its messages nor its numbers
    // can be judged.
    if (atStart_) return;
    // Bits 1 to total_ set: for 3 messages (8 - 1) << 1 = 14. Bit 63 is the highest there is,
    // which is why kMostTotal ends at 63.
    const std::uint64_t all = ((std::uint64_t{1} << total_) - 1) << 1;
    if (present_ != all) {
        if (TCheckFinding* f = findings.Add(TCheckKind::GsvIncomplete, firstLineIndex_, firstLine_)) {
            f->Text = MissingText(present_, total_);
            SetRaw(*f, firstRaw_);
        }
        // With messages missing the listed satellites fall short anyway; a second finding would
        // say nothing new.
        return;
    }
    if (inViewMin_ != inViewMax_ || inViewMin_ != listed_) {
        if (TCheckFinding* f = findings.Add(TCheckKind::InViewMismatch, firstLineIndex_, firstLine_)) {
            f->Text = inViewMin_ != inViewMax_
                          ? "Die Nachrichten melden " + IntToStr(inViewMin_) + " und " + IntToStr(inViewMax_) +
                                " Satelliten in Sicht, gelistet " + IntToStr(listed_)
                          : IntToStr(inViewMin_) + " Satelliten in Sicht gemeldet, " + IntToStr(listed_) + " gelistet";
            SetRaw(*f, firstRaw_);
        }
    }
}

void TSatelliteCheck::TakeGsv(const TSentence& s, std::string_view raw, TFindings& findings) {
    // A message written twice in a row counts once.
    if (open_ && s.Text == lastText_) return;
    const int count = s.Fields;
    std::int32_t total = 0, number = 0, inView = 0;
    if (count <= TGsv::InView || !ToNumber(s.Field(TGsv::Messages), total) ||
        !ToNumber(s.Field(TGsv::Message), number) || !ToNumber(s.Field(TGsv::InView), inView) || total < 1 ||
        total > kMostTotal || number < 1 || number > total) {
        // No place in any group: the open one ends here.
        if (open_) EndGroup(findings);
        if (TCheckFinding* f = findings.Add(TCheckKind::GsvIncomplete, s.LineIndex, s.Line)) {
            f->Text = "Nachricht \"" + std::string(s.Field(TGsv::Message)) + "\" von \"" +
                      std::string(s.Field(TGsv::Messages)) + "\" passt in keine Gruppe";
            SetRaw(*f, raw);
        }
        return;
    }
    secondHasData_ = true;
    // A message continues the group while the total is the same and its number rises. A gap is
    // allowed: 1 and then 3 of 3 stay together, and EndGroup reports 2 as missing.
    if (!(open_ && total == total_ && number > last_)) {
        if (open_) EndGroup(findings);
        open_ = true;
        total_ = total;
        present_ = 0;
        inViewMin_ = inViewMax_ = inView;
        listed_ = 0;
        atStart_ = !sawTime_;
        firstLineIndex_ = s.LineIndex;
        firstLine_ = s.Line;
        firstRaw_ = raw;
    }
    last_ = number;
    lastText_ = s.Text;
    present_ |= std::uint64_t{1} << number;
    // Every message of a group repeats the number in view; the two extremes show whether they
    // agree.
    inViewMin_ = std::min(inViewMin_, inView);
    inViewMax_ = std::max(inViewMax_, inView);

    const TGnssSystem talker = SystemOfTalker(s.Talker);
    // A block has to fit whole into the fields that came, so short last messages are read as far
    // as they go.
    for (int first = TGsv::FirstBlock; first + TGsv::BlockFields <= count && first <= TGsv::LastBlock;
         first += TGsv::BlockFields) {
        const std::string_view prnText = s.Field(first + TGsv::Satellite);
        const std::string_view snrText = s.Field(first + TGsv::Snr);
        // Receivers pad their last message with empty blocks: no satellite.
        if (prnText.empty() && snrText.empty() && s.Field(first + TGsv::Elevation).empty() &&
            s.Field(first + TGsv::Azimuth).empty()) {
            continue;
        }
        // Counted before the number is examined: a block with an unreadable number still counts
        // towards the satellites in view.
        ++listed_;
        std::int32_t prn = 0;
        if (!ToNumber(prnText, prn) || prn < 1 || prn >= kNumbers) continue;
        // A GPS talker may also list satellites of other systems, so there the number decides;
        // other known talkers speak for themselves.
        const TGnssSystem system =
            talker == TGnssSystem::None || talker == TGnssSystem::GPS ? SystemOfNmeaNumber(prn) : talker;
        TSystemSignal& signal = signal_[static_cast<std::size_t>(system)];
        ++signal.Listings;
        std::int32_t snr = 0;
        // An empty signal strength, common for a satellite in view but not tracked, stays out of
        // the count and the sum.
        if (ToNumber(snrText, snr)) {
            ++signal.SnrCount;
            signal.SnrSum += snr;
            signal.SnrMax = std::max(signal.SnrMax, snr);
        }
        TSatStat& stat = Stat(system, prn);
        // Several messages can list a satellite in one second; Listed rises once for it, while
        // Listings counts each block.
        if (stat.ListedSecond != second_) {
            stat.ListedSecond = second_;
            ++stat.Listed;
        }
        secondListed_ = true;
    }
    // The last message closes the group at once, so that the next system's messages start one of
    // their own.
    if (number == total_) EndGroup(findings);
}

void TSatelliteCheck::TakeGsa(const TSentence& s, std::string_view raw) {
    const int count = s.Fields;
    // The fields of all satellite places must be there, though they may be empty.
    if (count <= TGsa::Satellites.Last()) return;
    secondHasData_ = true;
    TGnssSystem system = TGnssSystem::None;
    std::int32_t id = 0;
    // NMEA 4.10 names the system.
    if (count > TGsa::SystemId && ToNumber(s.Field(TGsa::SystemId), id)) system = SystemOfNmeaId(id);
    // Without a usable system field the talker decides, and if that names no single system, the
    // number of each satellite does.
    if (system == TGnssSystem::None) system = SystemOfTalker(s.Talker);
    const bool byNumber = system == TGnssSystem::None || system == TGnssSystem::GPS;
    for (int j = TGsa::Satellites; j <= TGsa::Satellites.Last(); ++j) {
        std::int32_t prn = 0;
        if (!ToNumber(s.Field(j), prn) || prn < 1 || prn >= kNumbers) continue;
        const TGnssSystem of = byNumber ? SystemOfNmeaNumber(prn) : system;
        TSatStat& stat = Stat(of, prn);
        // A satellite repeated in the same second is entered once, under the GSA line that named
        // it first.
        if (stat.UsedSecond == second_) continue;
        stat.UsedSecond = second_;
        ++stat.Used;
        // The limit bounds the memory of a log without times, where no second ends; the figures
        // above go on counting.
        if (used_.size() < 1024) used_.push_back({of, prn, s.LineIndex, s.Line, raw});
    }
}

void TSatelliteCheck::Finish(TCheckReport& report, TFindings& findings) {
    // The end of the log cuts the open group short: no finding.
    open_ = false;
    // The last second still counts in seconds_, but its used satellites are not judged, as their
    // GSV may have been cut off.
    EndSecond(findings, false);
    report.SatelliteSeconds = seconds_;
    report.Systems.clear();
    for (std::size_t s = 0; s < signal_.size(); ++s) {
        if (signal_[s].Listings == 0) continue;
        // While counting, the system is known from the array index alone, so it is written into
        // the copy here.
        TSystemSignal signal = signal_[s];
        signal.System = static_cast<TGnssSystem>(s);
        report.Systems.push_back(signal);
    }
    report.Satellites.clear();
    for (int s = 0; s < kGnssSystemCount; ++s) {
        for (std::int32_t n = 1; n < kNumbers; ++n) {
            const TSatStat& stat = Stat(static_cast<TGnssSystem>(s), n);
            // Satellites neither listed nor used are left out; the rest come out ordered by system
            // and then by number.
            if (stat.Listed == 0 && stat.Used == 0) continue;
            report.Satellites.push_back({static_cast<TGnssSystem>(s), n, stat.Listed, stat.Used});
        }
    }
}

}  // namespace velomar
