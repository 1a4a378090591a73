/*
 * Sorts satellite reports into a grid of sky cells. AddTrack passes each report to Add, which gets
 * ring and sector from SkyCellOf and counts the report as binned or skipped. Cells lie ring after
 * ring in one array: elevation 47 and azimuth -10 (taken as 350) give ring 9, sector 70 and
 * subscript 9 * 72 + 70 = 718.
 */
#include "track/sky_cells.h"

#include <cmath>

namespace velomar {

bool SkyCellOf(double elevation, double azimuth, int& ring, int& sector) {
    // The negated range also rejects NaN, which fails both comparisons.
    if (!(elevation >= 0.0 && elevation <= 90.0) || !std::isfinite(azimuth)) return false;
    double a = azimuth;
    if (!(a >= 0.0 && a < 360.0)) {
        a = std::fmod(a, 360.0);
        if (a < 0.0) a += 360.0;
        if (a >= 360.0) a = 0.0;  // a tiny negative angle rounds up to 360
    }
    ring = static_cast<int>(elevation / kSkyCellDegrees);
    // Elevation 90 gives 90 / 5 = 18, one past the last ring.
    if (ring >= kSkyRings) ring = kSkyRings - 1;
    sector = static_cast<int>(a / kSkyCellDegrees);
    if (sector >= kSkySectors) sector = kSkySectors - 1;
    return true;
}

void TSkyCells::Add(const TSatellit& sat) {
    int ring = 0;
    int sector = 0;
    if (!SkyCellOf(sat.Elevation, sat.Azimuth, ring, sector)) {
        ++skipped_;
        return;
    }
    ++binned_;
    const auto system = static_cast<std::size_t>(sat.System);
    if (system < systems_.size()) systems_[system] = true;
    TSkyCell& cell = cells_[static_cast<std::size_t>(ring * kSkySectors + sector)];
    ++cell.Reports;
    if (sat.SNR >= 0) {
        ++cell.SnrCount;
        cell.SnrSum += sat.SNR;
    }
}

void TSkyCells::AddTrack(const TGPSPosList& track) {
    for (int p = 0; p < track.Count(); ++p) {
        for (const TSatellit& sat : track.Get(p)->Satellites) Add(sat);
    }
}

int TSkyCells::ReachedCells() const {
    int reached = 0;
    for (const TSkyCell& cell : cells_) reached += cell.Reached() ? 1 : 0;
    return reached;
}

}  // namespace velomar
