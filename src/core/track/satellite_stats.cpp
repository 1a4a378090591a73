/*
 * Condenses a track into one record per satellite in a single pass. SummariseSignals asks
 * TSatelliteIndex for a dense number, given in order of first meeting, and uses it as the
 * subscript into its working vectors. The finished records are then sorted by key, which RowOf
 * needs for its binary search. The row that RowOf returns is what SeenShare and UsedShare take;
 * after the sort it is unrelated to the index's number.
 */
#include "track/satellite_stats.h"

#include <algorithm>

namespace velomar {

TSatelliteIndex::TSatelliteIndex() {
    // -1 marks a free slot, since 0 is a valid number.
    for (auto& system : direct_) system.fill(-1);
}

int TSatelliteIndex::Find(TSatelliteKey key) const {
    const auto system = static_cast<std::size_t>(key.System);
    if (key.PRN >= 0 && key.PRN < kDirect && system < direct_.size()) {
        return direct_[system][static_cast<std::size_t>(key.PRN)];
    }
    const auto found = other_.find(Packed(key));
    return found != other_.end() ? found->second : -1;
}

int TSatelliteIndex::AddSlow(TSatelliteKey key) {
    const auto system = static_cast<std::size_t>(key.System);
    int* slot = nullptr;
    if (key.PRN >= 0 && key.PRN < kDirect && system < direct_.size()) {
        slot = &direct_[system][static_cast<std::size_t>(key.PRN)];
    } else {
        // try_emplace leaves an existing entry alone, so a known satellite keeps its number and a
        // new one starts at -1.
        slot = &other_.try_emplace(Packed(key), -1).first->second;
    }
    // Count() is read before the key is pushed: with three keys stored, the next satellite gets 3,
    // its subscript in keys_.
    if (*slot < 0) {
        *slot = Count();
        keys_.push_back(key);
    }
    return *slot;
}

int TSignalSummary::RowOf(TSatelliteKey key) const {
    const auto found = std::lower_bound(Satellites.begin(), Satellites.end(), key,
                                        [](const TSatelliteStats& s, const TSatelliteKey& k) { return s.Key < k; });
    if (found == Satellites.end() || !(found->Key == key)) return -1;
    return static_cast<int>(found - Satellites.begin());
}

double TSignalSummary::SeenShare(int row) const {
    if (PositionCount <= 0 || row < 0 || row >= static_cast<int>(Satellites.size())) return 0.0;
    return static_cast<double>(Satellites[static_cast<std::size_t>(row)].SeenCount) / PositionCount;
}

double TSignalSummary::UsedShare(int row) const {
    if (PositionCount <= 0 || row < 0 || row >= static_cast<int>(Satellites.size())) return 0.0;
    return static_cast<double>(Satellites[static_cast<std::size_t>(row)].UsedCount) / PositionCount;
}

TSignalSummary SummariseSignals(const TGPSPosList& track) {
    TSignalSummary summary;
    summary.PositionCount = track.Count();
    TSatelliteIndex index;
    std::vector<TSatelliteStats> found;
    std::vector<int> usedAt;  // the last position that counted the satellite as used
    for (int p = 0; p < track.Count(); ++p) {
        for (const TSatellit& sat : track.Get(p)->Satellites) {
            const int i = index.Add(KeyOf(sat));
            // A number equal to the size means a satellite just met. Both vectors grow here,
            // before the references below are taken, because growth can move their elements.
            if (i == static_cast<int>(found.size())) {
                found.emplace_back();
                found.back().Key = KeyOf(sat);
                usedAt.push_back(-1);
            }
            TSatelliteStats& stats = found[static_cast<std::size_t>(i)];
            int& used = usedAt[static_cast<std::size_t>(i)];
            // Stands before the duplicate check so that a later report can still mark use: listed
            // as unused and then used at position 4, a satellite gains one in SeenCount and one in
            // UsedCount.
            if (sat.InUse && used != p) {
                ++stats.UsedCount;
                used = p;
            }
            // Listed twice at one position: the first report stands.
            if (stats.LastIndex == p) continue;
            if (stats.FirstIndex < 0) stats.FirstIndex = p;
            stats.LastIndex = p;
            ++stats.SeenCount;
            if (sat.SNR >= 0) {
                ++stats.SnrCount;
                stats.SnrSum += sat.SNR;
                if (sat.SNR > stats.SnrMax) stats.SnrMax = sat.SNR;
            }
            stats.ElevationSum += sat.Elevation;
        }
    }
    std::sort(found.begin(), found.end(),
              [](const TSatelliteStats& a, const TSatelliteStats& b) { return a.Key < b.Key; });
    summary.Satellites = std::move(found);
    return summary;
}

}  // namespace velomar
