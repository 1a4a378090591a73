#pragma once
// What a log tells of each of its satellites over its whole length: the first
// and the last position that reports it, how many positions report it and use
// it, its signal-to-noise ratio and its elevation. The satellites come in the
// order the views list them: by system (in the order of TGnssSystem), then by
// number.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "track/gnss_system.h"
#include "track/gps.h"

namespace velomar {

// A satellite is known by its system and its number.
struct TSatelliteKey {
    TGnssSystem System = TGnssSystem::None;
    std::int32_t PRN = 0;

    friend bool operator==(const TSatelliteKey&, const TSatelliteKey&) = default;
    friend bool operator<(const TSatelliteKey& a, const TSatelliteKey& b) {
        return a.System != b.System ? a.System < b.System : a.PRN < b.PRN;
    }
};

inline TSatelliteKey KeyOf(const TSatellit& sat) { return {sat.System, sat.PRN}; }

// Numbers the satellites of a log densely in the order they are first met.
// Numbers 0 to 255 of each system are found in a table; others in a hash map.
class TSatelliteIndex {
public:
    TSatelliteIndex();
    // The satellite's number, or -1 when it was never added.
    int Find(TSatelliteKey key) const;
    // The satellite's number; a satellite not met before gets the next one.
    // (The table's answer inline: asked for every satellite of every position.)
    int Add(TSatelliteKey key) {
        const auto system = static_cast<std::size_t>(key.System);
        if (key.PRN >= 0 && key.PRN < kDirect && system < direct_.size()) {
            const int known = direct_[system][static_cast<std::size_t>(key.PRN)];
            if (known >= 0) return known;
        }
        return AddSlow(key);
    }
    int Count() const { return static_cast<int>(keys_.size()); }
    TSatelliteKey Key(int i) const { return keys_[static_cast<std::size_t>(i)]; }

private:
    static constexpr int kDirect = 256;
    int AddSlow(TSatelliteKey key);
    static std::uint64_t Packed(TSatelliteKey key) {
        return (std::uint64_t{static_cast<std::uint8_t>(key.System)} << 32) | static_cast<std::uint32_t>(key.PRN);
    }
    std::array<std::array<int, kDirect>, kGnssSystemCount> direct_;
    std::unordered_map<std::uint64_t, int> other_;
    std::vector<TSatelliteKey> keys_;
};

struct TSatelliteStats {
    TSatelliteKey Key;
    int FirstIndex = -1;  // the first position (in reading order) that reports the satellite
    int LastIndex = -1;   // the last one
    int SeenCount = 0;    // positions that report it
    int UsedCount = 0;    // positions that use it for the fix
    int SnrCount = 0;     // reports with a signal-to-noise ratio (0 or more)
    double SnrSum = 0;
    double SnrMax = -1;   // -1 when no report has a ratio
    double ElevationSum = 0;  // over every report

    // -1 when no report has a ratio.
    double MeanSnr() const { return SnrCount > 0 ? SnrSum / SnrCount : -1.0; }
    double MeanElevation() const { return SeenCount > 0 ? ElevationSum / SeenCount : 0.0; }
};

struct TSignalSummary {
    int PositionCount = 0;  // every position of the track
    // Every satellite that a position reports, by system and then number.
    std::vector<TSatelliteStats> Satellites;

    // Where a satellite stands in Satellites; -1 when no position reports it.
    int RowOf(TSatelliteKey key) const;
    // Shares of all positions, 0 to 1 (0 for a track without positions).
    double SeenShare(int row) const;
    double UsedShare(int row) const;
};

// One pass over the track. A satellite that a position lists twice counts once
// for it, with the ratio and elevation of its first report (used when any of
// its reports is used).
TSignalSummary SummariseSignals(const TGPSPosList& track);

}  // namespace velomar
