/*
 * Gathers what GSV and GSA sentences tell over one second. Satellites are merged through a hash
 * table, the numbers used for the fix are kept as per-system lists, and GSV groups are followed
 * message by message so that a broken one can be reported. Table slots and lists carry the stamp
 * of the second they were written in, so a new second starts by raising a counter instead of
 * wiping memory. The State and SameState pairs turn this into values that can be compared between
 * two points of a log.
 */
#include "import/nmea_satellites.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace velomar {

// ---- TSecondSatellites ----

static_assert(TSecondSatellites::kMost * 2 == 2048, "the hash below takes eleven bits");

TSecondSatellites::TSecondSatellites() : slots_(kSlots) { sats_.reserve(64); }

void TSecondSatellites::Clear() {
    sats_.clear();
    declared_.fill(0);
    taken_ = false;
    // Raising the stamp empties the table, since a slot counts only while its Second equals
    // second_. Zero marks a slot never set, so second_ must not stay there.
    if (++second_ == 0) {
        // After four billion seconds the stamps begin again.
        std::fill(slots_.begin(), slots_.end(), TSlot{});
        second_ = 1;
    }
}

void TSecondSatellites::TakeMessage(TGnssSystem talker, std::int32_t number, std::int32_t inView) {
    taken_ = true;
    // Taking the largest keeps signals of one talker from adding up: groups declaring 9 and then 4
    // leave 9.
    if (number != 1) return;
    std::int32_t& declared = declared_[static_cast<std::size_t>(talker)];
    declared = std::max(declared, inView);
}

bool TSecondSatellites::Add(const TSatellit& sat) {
    // The number goes through uint32 so that a negative one cannot spill into the system's bits.
    const std::uint64_t key = (std::uint64_t{static_cast<std::uint8_t>(sat.System)} << 32) |
                              static_cast<std::uint32_t>(sat.PRN);
    // Knuth's multiplicative hash; the table is never more than half full.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 53) & (kSlots - 1);
    // Ends at a free slot at the latest, because at most kMost of the kSlots slots are taken in
    // one second.
    while (slots_[at].Second == second_) {
        if (slots_[at].Key == key) {
            TSatellit& seen = sats_[static_cast<std::size_t>(slots_[at].Index)];
            if (sat.SNR > seen.SNR) seen.SNR = sat.SNR;
            return true;
        }
        at = (at + 1) & (kSlots - 1);
    }
    // Tested only after the search, so a full second still updates the satellites it already
    // holds.
    if (sats_.size() >= static_cast<std::size_t>(kMost)) return false;
    slots_[at] = TSlot{key, second_, static_cast<std::int32_t>(sats_.size())};
    sats_.push_back(sat);
    return true;
}

// Summed in 64 bits so that large declared counts cannot overflow. With 9 and 7 declared but 18
// satellites listed, the answer is 18.
std::int32_t TSecondSatellites::InView() const {
    std::int64_t sum = 0;
    for (std::int32_t declared : declared_) sum += declared;
    sum = std::min<std::int64_t>(sum, INT32_MAX);
    return std::max(static_cast<std::int32_t>(sum), static_cast<std::int32_t>(sats_.size()));
}

// Comparing bits makes a NaN equal to itself, which == would not, and tells 0.0 from -0.0.
bool SameSatellite(const TSatellit& a, const TSatellit& b) {
    return std::bit_cast<std::uint64_t>(a.Elevation) == std::bit_cast<std::uint64_t>(b.Elevation) &&
           std::bit_cast<std::uint64_t>(a.Azimuth) == std::bit_cast<std::uint64_t>(b.Azimuth) &&
           std::bit_cast<std::uint64_t>(a.SNR) == std::bit_cast<std::uint64_t>(b.SNR) && a.PRN == b.PRN &&
           a.InUse == b.InUse && a.System == b.System;
}

TSecondSatellites::TState TSecondSatellites::State() const { return {taken_, declared_, sats_}; }

// The order of the satellites counts too: the same ones first seen in another order make a
// different state.
bool TSecondSatellites::SameState(const TState& state) const {
    return taken_ == state.Taken && declared_ == state.Declared &&
           std::equal(sats_.begin(), sats_.end(), state.Sats.begin(), state.Sats.end(), SameSatellite);
}

// ---- TUsedSatellites ----

void TUsedSatellites::Clear() {
    for (auto& list : listed_) list.fill(0);
    begun_.fill(0);
    second_ = 1;
}

// Numbers stamped in an earlier second drop out of the list at once, as their stamps no longer
// match.
void TUsedSatellites::Begin(TGnssSystem system) { begun_[static_cast<std::size_t>(system)] = second_; }

void TUsedSatellites::TakeGsa(TGnssSystem system, const TGsaNumbers& numbers) {
    if (second_ == 0) Clear();  // four billion seconds later the stamps begin again
    const bool gpsNumbered = system == TGnssSystem::None || system == TGnssSystem::GPS;
    if (system == TGnssSystem::GPS) {
        // A GPS sentence speaks for the systems numbered within GPS's ranges.
        for (TGnssSystem s : {TGnssSystem::GPS, TGnssSystem::SBAS, TGnssSystem::QZSS}) {
            // Begun even when the sentence lists none of their numbers, so that a list from an
            // earlier second does not live on.
            if (begun_[static_cast<std::size_t>(s)] != second_) Begin(s);
        }
    } else if (system != TGnssSystem::None && begun_[static_cast<std::size_t>(system)] != second_) {
        Begin(system);
    }
    for (std::int32_t number : numbers) {
        if (number <= 0 || number >= kNumbers) continue;
        const auto of = static_cast<std::size_t>(gpsNumbered ? SystemOfNmeaNumber(number) : system);
        // Also begins lists not begun above, such as those met in a sentence of unknown system. A
        // list begun in second 5 and met again in second 7 loses the numbers stamped 5.
        begun_[of] = second_;
        listed_[of][static_cast<std::size_t>(number)] = second_;
    }
}

bool TUsedSatellites::IsUsed(TGnssSystem system, std::int32_t number) const {
    if (number <= 0 || number >= kNumbers) return false;
    const auto s = static_cast<std::size_t>(system);
    // A list stays valid through later seconds until it is begun anew. The test for 0 is needed
    // because numbers never listed hold 0 as well.
    return begun_[s] != 0 && listed_[s][static_cast<std::size_t>(number)] == begun_[s];
}

TUsedSatellites::TState TUsedSatellites::State() const {
    TState state;
    for (std::size_t s = 0; s < kGnssSystemCount; ++s) {
        const std::uint32_t begun = begun_[s];
        state.Begun[s] = BegunWhen(s);
        if (begun == 0) continue;
        for (std::size_t n = 1; n < static_cast<std::size_t>(kNumbers); ++n) {
            // For example, number 5 of the system with index 2 is kept as 2 * 1024 + 5 = 2053.
            if (listed_[s][n] == begun) state.Listed.push_back(static_cast<std::uint16_t>(s * kNumbers + n));
        }
    }
    return state;
}

// Walks systems and numbers in the order State wrote them, so one pass over Listed is enough and
// no second state is built.
bool TUsedSatellites::SameState(const TState& state) const {
    auto listed = state.Listed.begin();
    for (std::size_t s = 0; s < kGnssSystemCount; ++s) {
        const std::uint32_t begun = begun_[s];
        if (state.Begun[s] != BegunWhen(s)) return false;
        if (begun == 0) continue;
        for (std::size_t n = 1; n < static_cast<std::size_t>(kNumbers); ++n) {
            if (listed_[s][n] != begun) continue;
            if (listed == state.Listed.end() || *listed != s * kNumbers + n) return false;
            ++listed;
        }
    }
    // Numbers left over here are in State but no longer in the lists.
    return listed == state.Listed.end();
}

void TUsedSatellites::Mark(std::vector<TSatellit>& sats) const {
    for (TSatellit& sat : sats) sat.InUse = IsUsed(sat.System, sat.PRN);
}

// ---- TGsvGroups ----

std::string_view TGsvGroups::Take(std::int32_t total, std::int32_t number, std::string_view line, int index) {
    // A message written twice in a row changes nothing.
    if (open_ && line == lastLine_) return {};
    std::string_view broken;
    // Widened to 64 bits so that last_ + 1 cannot overflow.
    if (open_ && (number != std::int64_t{last_} + 1 || total != total_)) {
        if (!faulted_) {
            // The text moves to reported_ because first_ may be overwritten below, while the
            // answer must outlive this call.
            reported_.swap(first_);
            reportedIndex_ = firstIndex_;
            broken = reported_;
        }
        open_ = false;
    }
    const bool begun = !open_;
    if (open_) {
        last_ = number;
    } else {
        open_ = true;
        faulted_ = false;
        total_ = total;
        last_ = number;
    }
    // A group of one message closes at once and copies no text. A last message repeated after its
    // group closed opens and closes again here, reporting nothing.
    if (last_ >= total_) open_ = false;
    if (open_) {
        if (begun) {
            first_.assign(line);
            firstIndex_ = index;
        }
        lastLine_.assign(line);
        lastIndex_ = index;
    }
    return broken;
}

bool TGsvGroups::SameState(const TGsvGroups& other) const {
    // A closed group keeps nothing the next message reads.
    if (open_ != other.open_) return false;
    if (!open_) return true;
    // Lines are compared by index and length, not by their bytes, so the answer holds for two
    // states of the same log.
    return faulted_ == other.faulted_ && total_ == other.total_ && last_ == other.last_ &&
           firstIndex_ == other.firstIndex_ && first_.size() == other.first_.size() &&
           lastIndex_ == other.lastIndex_ && lastLine_.size() == other.lastLine_.size();
}

std::string_view TGsvGroups::Cut() {
    const bool report = open_ && !faulted_;
    // Closed whether reported or not, so a second Cut in a row answers empty.
    open_ = false;
    if (!report) return {};
    reported_.swap(first_);
    reportedIndex_ = firstIndex_;
    return reported_;
}

}  // namespace velomar
