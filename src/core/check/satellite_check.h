#pragma once
// The checks of the satellite sentences, second by second: GSV groups with
// missing messages, satellites in view that disagree with the satellites
// listed, satellites in use (GSA) that no GSV lists; and the figures per
// system and satellite: signal strengths, how often listed and used.
//
// A second runs from one GGA or RMC time to the next different one; a GSV
// group ends at the end of its second at the latest. Only sentences that
// passed the sentence checks are read. What the start or the end of the
// recording cut short is no finding: a group begun before the log's first
// time, the satellites used in the seconds before the first time and in the
// last second.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/check_report.h"
#include "check/sentence_check.h"
#include "track/gnss_system.h"

namespace velomar {

class TSatelliteCheck {
public:
    TSatelliteCheck();
    void Clear();
    // A sound sentence of line Raw.
    void Take(const TSentence& sentence, std::string_view raw, TFindings& findings);
    // Ends the last second (a group cut short by the end of the log is no
    // finding: the recording stopped) and fills the figures of Report.
    void Finish(TCheckReport& report, TFindings& findings);

private:
    static constexpr std::int32_t kNumbers = 1024;  // satellite numbers 1 to 1023
    static constexpr std::int32_t kMostTotal = 63;  // messages of a group

    struct TSatStat {
        std::int32_t Listed = 0;
        std::int32_t Used = 0;
        std::uint32_t ListedSecond = 0;
        std::uint32_t UsedSecond = 0;
    };
    struct TUsed {
        TGnssSystem System;
        std::int32_t Number;
        std::int32_t LineIndex;
        std::int32_t Line;
        std::string_view Raw;
    };

    TSatStat& Stat(TGnssSystem system, std::int32_t number) {
        return stats_[static_cast<std::size_t>(system) * kNumbers + static_cast<std::size_t>(number)];
    }
    void TakeTime(std::string_view text, TFindings& findings);
    void TakeGsv(const TSentence& s, std::string_view raw, TFindings& findings);
    void TakeGsa(const TSentence& s, std::string_view raw);
    // Judge: whether used satellites that no GSV listed are findings (not in
    // the seconds the start and the end of the recording cut).
    void EndSecond(TFindings& findings, bool judge);
    void EndGroup(TFindings& findings);

    std::vector<TSatStat> stats_;
    std::array<TSystemSignal, kGnssSystemCount> signal_{};
    std::uint32_t second_ = 1;
    std::array<char, 16> secondTime_{};
    std::size_t secondTimeLength_ = 0;
    bool sawTime_ = false;          // a GGA or RMC time came
    bool secondHasData_ = false;    // a GSV or GSA in this second
    bool secondListed_ = false;     // a GSV listed a satellite in this second
    std::int32_t seconds_ = 0;      // seconds with data
    std::vector<TUsed> used_;

    // The open GSV group.
    bool open_ = false;
    std::int32_t total_ = 0;
    std::int32_t last_ = 0;
    std::uint64_t present_ = 0;  // bit N: message N came
    std::int32_t inViewMin_ = 0, inViewMax_ = 0;
    std::int32_t listed_ = 0;
    bool atStart_ = false;  // begun before the log's first time: the recording may have cut it
    std::int32_t firstLineIndex_ = 0, firstLine_ = 0;
    std::string_view firstRaw_;
    std::string_view lastText_;
};

}  // namespace velomar
