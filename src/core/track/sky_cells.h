#pragma once
// Every satellite report of a log gathered on the sky: cells of 5 degrees of
// elevation by 5 degrees of azimuth, each with the number of reports that fell
// into it and the mean signal-to-noise ratio of those that carry one. Cells no
// report reached show where the sky was hidden from the receiver.

#include <array>
#include <cstdint>
#include <vector>

#include "track/gnss_system.h"
#include "track/gps.h"

namespace velomar {

inline constexpr int kSkyCellDegrees = 5;
inline constexpr int kSkyRings = 90 / kSkyCellDegrees;     // elevation 0-5 up to 85-90
inline constexpr int kSkySectors = 360 / kSkyCellDegrees;  // azimuth 0-5 up to 355-360

struct TSkyCell {
    int Reports = 0;   // every report that fell into the cell
    int SnrCount = 0;  // those with a ratio (0 or more)
    double SnrSum = 0;
    bool Reached() const { return Reports > 0; }
    // -1 when no report of the cell has a ratio.
    double MeanSnr() const { return SnrCount > 0 ? SnrSum / SnrCount : -1.0; }
};

// The cell of a place on the sky. Ring R holds elevations from 5R up to (not
// including) 5R + 5, the last ring also 90 itself; sector S the azimuths from
// 5S up to 5S + 5, any azimuth taken modulo 360 first. False for an elevation
// outside 0 to 90 and for values that are no numbers.
bool SkyCellOf(double elevation, double azimuth, int& ring, int& sector);

class TSkyCells {
public:
    const TSkyCell& At(int ring, int sector) const {
        return cells_[static_cast<std::size_t>(ring * kSkySectors + sector)];
    }
    // Adds one report.
    void Add(const TSatellit& sat);
    // Adds every report of every position of the track.
    void AddTrack(const TGPSPosList& track);

    // Reports that fell into a cell, and those that did not (elevation off the sky).
    long long Binned() const { return binned_; }
    long long Skipped() const { return skipped_; }
    int ReachedCells() const;
    // Whether any report came from a satellite of the system.
    bool HasSystem(TGnssSystem system) const { return systems_[static_cast<std::size_t>(system)]; }
    // The systems that have a name among them, in the order of TGnssSystem.
    std::vector<TGnssSystem> Systems() const { return NamedSystems(systems_); }

private:
    std::array<TSkyCell, kSkyRings * kSkySectors> cells_{};
    TSystemSet systems_{};
    long long binned_ = 0;
    long long skipped_ = 0;
};

}  // namespace velomar
