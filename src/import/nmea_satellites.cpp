/*
 * Merges what satellite sentences report and tells which satellites are in use. TSecondSatellites
 * joins repeated sightings into one list beside the counts each talker declares. TUsedSatellites
 * keeps a set of used numbers per system, filled by TakeGsa, and Mark copies its answers into a
 * satellite list. TGsvGroups follows numbered messages and hands back the first line of a group
 * that broke off.
 */
#include "import/nmea_satellites.h"

#include <algorithm>

namespace velomar {

// ---- TSecondSatellites ----

void TSecondSatellites::Clear() {
    sats_.Clear();
    declared_.fill(0);
    taken_ = false;
}

void TSecondSatellites::TakeMessage(TGnssSystem talker, std::int32_t number, std::int32_t inView) {
    taken_ = true;
    // Only message 1 sets the count and the largest wins: a group sent twice with 12 in view stays
    // 12, not 24.
    if (number != 1) return;
    std::int32_t& declared = declared_[static_cast<std::size_t>(talker)];
    declared = std::max(declared, inView);
}

void TSecondSatellites::Add(const TSatellit& sat) {
    for (int i = 0; i < sats_.Count(); ++i) {
        const TSatellit* seen = sats_.Get(i);
        if (seen->PRN != sat.PRN || seen->System != sat.System) continue;
        if (sat.SNR > seen->SNR) sats_.Edit(i)->SNR = sat.SNR;
        return;
    }
    sats_.Add(sat);
}

std::int32_t TSecondSatellites::InView() const {
    std::int64_t sum = 0;
    for (std::int32_t declared : declared_) sum += declared;
    sum = std::min<std::int64_t>(sum, INT32_MAX);
    // Never fewer than are listed: 8 and 4 declared with 13 listed give 13.
    return std::max(static_cast<std::int32_t>(sum), sats_.Count());
}

// ---- TUsedSatellites ----

void TUsedSatellites::Clear() {
    for (auto& list : used_) list.reset();
    // Stamp 0 differs from second_, so each system's next Begin empties its set.
    begun_.fill(0);
    second_ = 1;
}

// Empties a system's set at its first mention in a second; later sentences of that second add to
// it. A system not mentioned keeps its earlier set.
void TUsedSatellites::Begin(TGnssSystem system) {
    const auto s = static_cast<std::size_t>(system);
    if (begun_[s] == second_) return;
    used_[s].reset();
    begun_[s] = second_;
}

void TUsedSatellites::TakeGsa(TGnssSystem system, const std::array<std::int32_t, 12>& numbers) {
    // For None no set is emptied up front, only those its numbers fall into.
    const bool gpsNumbered = system == TGnssSystem::None || system == TGnssSystem::GPS;
    if (system == TGnssSystem::GPS) {
        // A GPS sentence speaks for the systems numbered within GPS's ranges.
        Begin(TGnssSystem::GPS);
        Begin(TGnssSystem::SBAS);
        Begin(TGnssSystem::QZSS);
    } else if (system != TGnssSystem::None) {
        Begin(system);
    }
    for (std::int32_t number : numbers) {
        if (number <= 0 || number >= kNumbers) continue;
        const TGnssSystem of = gpsNumbered ? SystemOfNmeaNumber(number) : system;
        Begin(of);
        used_[static_cast<std::size_t>(of)].set(static_cast<std::size_t>(number));
    }
}

bool TUsedSatellites::IsUsed(TGnssSystem system, std::int32_t number) const {
    if (number <= 0 || number >= kNumbers) return false;
    return used_[static_cast<std::size_t>(system)].test(static_cast<std::size_t>(number));
}

void TUsedSatellites::Mark(TSatellitList& sats) const {
    for (int i = 0; i < sats.Count(); ++i) {
        TSatellit* sat = sats.Edit(i);
        sat->InUse = IsUsed(sat->System, sat->PRN);
    }
}

// ---- TGsvGroups ----

std::string_view TGsvGroups::Take(std::int32_t total, std::int32_t number, std::string_view line) {
    // A message written twice in a row changes nothing.
    if (open_ && line == lastLine_) return {};
    lastLine_ = line;
    std::string_view broken;
    // After 1 and 2 of 3, another 1 breaks the group and opens the next. The sum is 64-bit so that
    // last_ + 1 cannot overflow.
    if (open_ && (number != std::int64_t{last_} + 1 || total != total_)) {
        if (!faulted_) broken = first_;
        open_ = false;
    }
    if (open_) {
        last_ = number;
    } else {
        open_ = true;
        faulted_ = false;
        total_ = total;
        last_ = number;
        first_ = line;
    }
    // A repeat of the closing message opens a group and closes it here, reporting nothing.
    if (last_ >= total_) open_ = false;
    return broken;
}

std::string_view TGsvGroups::Cut() {
    const bool report = open_ && !faulted_;
    open_ = false;
    return report ? first_ : std::string_view();
}

}  // namespace velomar
