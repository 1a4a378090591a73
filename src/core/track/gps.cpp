/*
 * Holds tracks of positions in raw chunks and their satellites in a shared store, and derives
 * distances, values and ranges from them. A position is built in place by Add; its satellite list
 * either owns its room or shows a group that the track's store keeps, and copies that group into
 * room of its own before a change. SetTailSatellites stores a group once and lets several
 * positions show it. Splice joins two tracks by taking over chunks and store blocks, with
 * stretches mapping a position's index to its slot. DistTotal runs along the track, position by
 * position.
 */
#include "track/gps.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "track/position_errors.h"

namespace velomar {
namespace {

constexpr double kKmPerDegreeLat = 111.12;
constexpr double kKmPerDegreeLonAtEquator = 111.31954;
constexpr double kPi = 3.14159265358979323846;

// A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it is 55.66 km
// instead of 111.32.
double EastKmAt(double lat, double lon) { return std::cos(lat * kPi / 180) * kKmPerDegreeLonAtEquator * lon; }

std::string DegreesText(double value) {
    double whole = std::trunc(value);
    double minutes = (value - whole) * 60;
    double minWhole = std::trunc(minutes);
    double seconds = std::trunc((minutes - minWhole) * 60);
    // Whole numbers of any size, without sign; the sign of a negative value
    // stands once in front.
    auto text = [](double v) {
        if (v == 0) return std::string("0");
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
        return std::string(buf);
    };
    // All three parts are asked because -0.5 has zero whole degrees and shows its sign first in
    // the minutes.
    const bool negative = whole < 0 || minWhole < 0 || seconds < 0;
    return (negative ? "-" : "") + text(whole) + "\xB0 " + text(minWhole) + "' " + text(seconds) + "''";
}

// Value as Field when Field gives back exactly Value (bit for bit: no fraction,
// no -0, within the field's range).
template <typename TField>
bool PackWhole(double value, TField& field) {
    // Written as a negated test so that NaN fails too; the cast below would be undefined for a
    // value beyond the field's range.
    if (!(value >= std::numeric_limits<TField>::min() && value <= std::numeric_limits<TField>::max())) return false;
    field = static_cast<TField>(value);
    // 45.5 comes back as 45 and fails; -0.0 equals 0 as a number but differs in its sign bit.
    return std::bit_cast<std::uint64_t>(static_cast<double>(field)) == std::bit_cast<std::uint64_t>(value);
}

// Sat as a packed record when Unpack gives it back unchanged.
bool Pack(const TSatellit& sat, TPackedSatellit& packed) {
    if (sat.PRN < std::numeric_limits<std::int16_t>::min() || sat.PRN > std::numeric_limits<std::int16_t>::max()) {
        return false;
    }
    const auto system = static_cast<unsigned>(sat.System);
    std::uint16_t azimuth = 0;
    // A system or azimuth wider than its bits would spill into its neighbour in the shared 16-bit
    // word.
    if (system >= (1u << TPackedSatellit::kSystemBits) || !PackWhole(sat.Azimuth, azimuth) ||
        azimuth >= (1u << TPackedSatellit::kAzimuthBits)) {
        return false;
    }
    packed.PRN = static_cast<std::int16_t>(sat.PRN);
    // Azimuth lies lowest, the system above it, and bit 15 tells whether the satellite is in use.
    packed.AzimuthSystemInUse = static_cast<std::uint16_t>(azimuth | system << TPackedSatellit::kAzimuthBits |
                                                           (sat.InUse ? 1u : 0u) << 15);
    return PackWhole(sat.Elevation, packed.Elevation) && PackWhole(sat.SNR, packed.SNR);
}

}  // namespace

// The lists below fill raw room by assignment and free it without running destructors, which
// relies on these records being trivially copyable.
static_assert(std::is_trivially_copyable_v<TSatellit>, "satellites are copied as bytes");
static_assert(std::is_trivially_copyable_v<TPackedSatellit>, "satellites are copied as bytes");
static_assert(std::forward_iterator<TSatellitList::const_iterator>);

// ---- TSatellitList ----

TSatellit* TSatellitList::Edit(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    // The caller may write through the pointer, so a shown group is copied first; other positions
    // may show it too.
    Detach();
    return Own() + index;
}

void TSatellitList::FreeOwn() {
    // A capacity above 0 marks room this list owns; a shown group has capacity 0 and is merely let
    // go.
    if (capacity_ > 0) std::allocator<TSatellit>().deallocate(Own(), static_cast<std::size_t>(capacity_));
    items_ = 0;
    count_ = 0;
    capacity_ = 0;
}

void TSatellitList::TakeFrom(TSatellitList& other) {
    // The old fields are overwritten unfreed, so this list must own no room when called.
    items_ = other.items_;
    count_ = other.count_;
    capacity_ = other.capacity_;
    // Owned room changes hands, else both lists would free it; a shown group may stay with both.
    if (other.capacity_ > 0) {
        other.items_ = 0;
        other.count_ = 0;
        other.capacity_ = 0;
    }
}

void TSatellitList::Reserve(int count) {
    // Room grows but does not shrink here, and count_ stays as it is. A shown group is not carried
    // over, since capacity_ is 0 then: Detach copies it.
    if (count <= capacity_) return;
    TSatellit* room = std::allocator<TSatellit>().allocate(static_cast<std::size_t>(count));
    if (capacity_ > 0) {
        std::uninitialized_copy_n(Own(), count_, room);
        std::allocator<TSatellit>().deallocate(Own(), static_cast<std::size_t>(capacity_));
    }
    items_ = reinterpret_cast<std::uintptr_t>(room);
    capacity_ = count;
}

void TSatellitList::Detach() {
    if (!Shared()) return;
    const void* items = Items();
    const bool packed = Packed();
    const int count = count_;
    items_ = 0;
    count_ = 0;
    if (count == 0) return;
    Reserve(count);
    TSatellit* own = Own();
    if (packed) {
        const_iterator from(items, true, 0, count);
        for (int i = 0; i < count; ++i, ++from) own[i] = *from;
    } else {
        std::uninitialized_copy_n(static_cast<const TSatellit*>(items), count, own);
    }
    count_ = count;
}

void TSatellitList::Show(const void* items, int count, bool packed) {
    FreeOwn();
    // The lowest address bit carries the packed flag, so a group must start at an even address.
    // The list does not own the group, which has to live as long as it is shown.
    items_ = reinterpret_cast<std::uintptr_t>(items) | (packed ? 1 : 0);
    count_ = count;
}

void TSatellitList::Add(const TSatellit& sat) {
    // A shown group has to become this list's own before a record is appended. Starting from
    // nothing, room grows 12, 24, 48.
    Detach();
    // A GSV group carries up to twelve satellites: room for them at once.
    if (count_ == capacity_) Reserve(capacity_ == 0 ? 12 : 2 * capacity_);
    Own()[count_++] = sat;
}

void TSatellitList::Clear() {
    // A list of its own keeps its room for the next group.
    if (Shared()) items_ = 0;
    count_ = 0;
}

void TSatellitList::CopyFrom(const TSatellitList* source) {
    if (source == this) return;
    Clear();
    if (source == nullptr || source->Count() == 0) return;
    Reserve(source->Count());
    TSatellit* own = Own();
    int i = 0;
    for (const TSatellit& sat : *source) own[i++] = sat;
    count_ = i;
}

void TSatellitList::Assign(const TSatellit* items, int count) {
    Clear();
    if (count <= 0) return;
    Reserve(count);
    std::uninitialized_copy_n(items, count, Own());
    count_ = count;
}

// Flags are set but not cleared here, and the number alone decides: satellites of two systems
// sharing a PRN are both marked.
void TSatellitList::MarkInUse(const std::array<std::int32_t, 12>& prns) {
    Detach();
    for (int i = 0; i < count_; ++i) {
        TSatellit& sat = Own()[i];
        for (std::int32_t prn : prns) {
            if (sat.PRN == prn) {
                sat.InUse = true;
                break;
            }
        }
    }
}

// ---- TGPSPos ----

double TGPSPos::NorthKm() const { return Lat * kKmPerDegreeLat; }

double TGPSPos::EastKm() const { return EastKmAt(Lat, Lon); }

double TGPSPos::DistanceTo(const TGPSPos& other) const {
    // Across the 180th meridian the other longitude is taken on this side of it.
    double otherLon = other.Lon;
    // From 179.5 to -179.5 the difference is 359, so the other becomes 180.5 and the step is 1
    // degree.
    if (Lon - otherLon > 180) {
        otherLon += 360;
    } else if (otherLon - Lon > 180) {
        otherLon -= 360;
    }
    // The east step is measured at the mean latitude of the two positions: the
    // east distance of each position from the zero meridian would change with
    // its latitude alone and add a false east step to every move north.
    double meanLat = (Lat + other.Lat) / 2;
    double dx = std::fabs(EastKmAt(meanLat, Lon - otherLon));
    double dy = std::fabs(NorthKm() - other.NorthKm());
    return std::sqrt(dx * dx + dy * dy);
}

std::string TGPSPos::LatText() const { return DegreesText(Lat); }

std::string TGPSPos::LonText() const { return DegreesText(Lon); }

std::string TGPSPos::DateText() const {
    if (Date == 0) return "<NN>";
    return FormatShortDate(Date, FormatSettings());
}

// ---- values ----

bool KindHasValue(TValueKind kind) {
    switch (kind) {
    case vk::Height: case vk::Speed: case vk::SatsInUse: case vk::SatsInView: case vk::HDOP:
    case vk::Lat: case vk::Lon: case vk::PointIndex: case vk::DateTime: case vk::Distance:
    case vk::SnrInUse: case vk::SatsPerSystem:
    case vk::ErrorHorizontal: case vk::ErrorVertical: case vk::ErrorAlong: case vk::ErrorCross:
        return true;
    default:
        return false;
    }
}

double ValueOf(const TGPSPos& pos, TValueKind kind, int index, const TTrackSettings& settings,
               THeightReading reading) {
    switch (kind) {
    case vk::Height: return pos.CorrectedHeight(settings, reading);
    case vk::Speed: return pos.Speed;
    case vk::SatsInUse: return pos.SatsInUse;
    case vk::SatsInView: return pos.SatsInView;
    case vk::HDOP: return pos.HDOP;
    case vk::Lat: return pos.Lat;
    case vk::Lon: return pos.Lon;
    case vk::PointIndex: return index;
    case vk::DateTime: return pos.Date + pos.Time;
    case vk::Distance: return pos.DistTotal;
    case vk::SnrInUse: return MeanSnrInUse(pos.Satellites);
    case vk::SatsPerSystem: {
        std::array<int, kGnssSystemCount> counts{};
        return UsedBySystem(pos.Satellites, counts);
    }
    case vk::ErrorHorizontal: case vk::ErrorVertical: case vk::ErrorAlong: case vk::ErrorCross:
        // NaN tells a missing error from a true error of 0.
        return settings.Errors != nullptr ? settings.Errors->ErrorValue(kind, index)
                                          : std::numeric_limits<double>::quiet_NaN();
    default: return 0;
    }
}

double MeanSnrInUse(const TSatellitList& sats) {
    double sum = 0;
    int count = 0;
    for (const TSatellit& sat : sats) {
        // The negated test also drops a NaN signal, which would spoil the sum.
        if (!sat.InUse || !(sat.SNR >= 0)) continue;
        sum += sat.SNR;
        ++count;
    }
    return count > 0 ? sum / count : 0.0;
}

int UsedBySystem(const TSatellitList& sats, std::array<int, kGnssSystemCount>& counts) {
    counts.fill(0);
    int total = 0;
    for (const TSatellit& sat : sats) {
        if (!sat.InUse) continue;
        const auto system = static_cast<std::size_t>(sat.System);
        if (system < counts.size()) ++counts[system];
        ++total;
    }
    return total;
}

// ---- TGPSPosList ----

TGPSPos* TGPSPosList::Get(int index) {
    if (index < 0 || index >= count_) return nullptr;
    const std::size_t slot = Slot(index);
    return reinterpret_cast<TGPSPos*>(chunks_[slot / kChunkSize].data()) + slot % kChunkSize;
}

const TGPSPos* TGPSPosList::Get(int index) const { return const_cast<TGPSPosList*>(this)->Get(index); }

// Pos's distances, following on from Prev (null for a track's first position).
static void FollowOn(TGPSPos& pos, const TGPSPos* prev) {
    if (prev == nullptr) {
        pos.DistPrev = 0;
        pos.DistTotal = 0;
    } else {
        pos.DistPrev = pos.DistanceTo(*prev);
        pos.DistTotal = prev->DistTotal + pos.DistPrev;
    }
}

void TGPSPosList::IndexStretches() {
    stretchOfBlock_.clear();
    if (moreStretches_.empty()) return;
    // One entry per kChunkSize positions, and one more so that index count_, the next free one,
    // has an entry even when count_ is a multiple of kChunkSize.
    stretchOfBlock_.resize(static_cast<std::size_t>(count_) / kChunkSize + 1);
    std::size_t s = 0;
    for (std::size_t block = 0; block < stretchOfBlock_.size(); ++block) {
        const auto first = static_cast<std::int64_t>(block * kChunkSize);
        while (s + 1 < moreStretches_.size() && moreStretches_[s + 1].From <= first) ++s;
        // The stretches ascend by From, so s just moves forward. Entry 0 is also given to blocks
        // lying before the first of moreStretches_.
        stretchOfBlock_[block] = static_cast<std::uint32_t>(s);
    }
}

int TGPSPosList::Add(TGPSPos&& pos) {
    // The distances are set first, from the last position kept; in an empty track Get(-1) gives
    // null and both become 0.
    FollowOn(pos, Get(count_ - 1));
    const std::size_t at = Slot(count_);
    const std::size_t chunk = at / kChunkSize;
    // A track's first chunk may stay mostly empty (a short track, a part of
    // a log read on many threads): small pages take only what it holds.
    if (chunk == chunks_.size()) chunks_.emplace_back(kChunkBytes, chunks_.empty() ? TPageSize::Small : TPageSize::Huge);
    auto* slot = reinterpret_cast<TGPSPos*>(chunks_[chunk].data()) + at % kChunkSize;
    // Chunks are raw bytes, so the position is constructed in place and has to be destroyed by
    // hand, as Clear and Splice do.
    new (slot) TGPSPos(std::move(pos));
    return count_++;
}

void TGPSPosList::Clear() {
    for (int i = 0; i < count_; ++i) Get(i)->~TGPSPos();
    count_ = 0;
    chunks_.clear();
    firstStretch_ = kNoStretch;
    moreStretches_.clear();
    stretchOfBlock_.clear();
    satBlocks_.clear();
    satBlockUsed_ = 0;
    satBytes_ = 0;
    lastLayout_ = nullptr;
    lastLayoutCount_ = 0;
}

TGPSPosList::TStoredGroup TGPSPosList::StoreSatellites(const TSatellitList& sats) {
    const auto count = static_cast<std::size_t>(sats.Count());
    // Packed only when the whole group packs: a position's list is read one way.
    // The layout is packed straight into the store and taken only when every
    // satellite packed and the layout differs from the last one kept; else the
    // same room is used again.
    auto* layout = reinterpret_cast<TPackedSatellit*>(
        StoreRoom(count * sizeof(TPackedSatellit), alignof(TPackedSatellit)));
    // StoreRoom just points at room; it is claimed when satBlockUsed_ is raised.
    auto* out = layout;
    for (const TSatellit& sat : sats) {
        if (!Pack(sat, *new (out++) TPackedSatellit)) {
            // One satellite that does not pack, such as one with azimuth 45.5, turns the whole
            // group into full records, and the unclaimed layout is given up.
            const std::size_t bytes = count * sizeof(TSatellit);
            auto* full = reinterpret_cast<TSatellit*>(StoreRoom(bytes, alignof(TSatellit)));
            std::uninitialized_copy(sats.begin(), sats.end(), full);
            satBlockUsed_ += bytes;
            satBytes_ += bytes;
            return {full, false};
        }
    }
    // The signals and the bits of the satellites in use go to the group.
    const std::size_t own = TKeyedGroup::Bytes(count) - sizeof(TKeyedGroup);
    if (signals_.size() < own) signals_.resize(own);
    std::fill_n(signals_.begin() + static_cast<std::ptrdiff_t>(count), own - count, std::int8_t{0});
    for (std::size_t i = 0; i < count; ++i) {
        signals_[i] = layout[i].SNR;
        // With signal and use taken out, a layout stays equal as long as the satellites and their
        // places do, and successive groups can share it.
        layout[i].SNR = 0;
        if ((layout[i].AzimuthSystemInUse & TKeyedGroup::kInUse) != 0) {
            signals_[count + i / 8] = static_cast<std::int8_t>(signals_[count + i / 8] | (1 << (i % 8)));
            layout[i].AzimuthSystemInUse = static_cast<std::uint16_t>(layout[i].AzimuthSystemInUse & ~TKeyedGroup::kInUse);
        }
    }
    const TPackedSatellit* shared = lastLayout_;
    // Compared with the last layout alone. If equal, satBlockUsed_ is not raised and the new
    // layout's room is free again.
    if (shared == nullptr || lastLayoutCount_ != count ||
        std::memcmp(shared, layout, count * sizeof(TPackedSatellit)) != 0) {
        const std::size_t bytes = count * sizeof(TPackedSatellit);
        satBlockUsed_ += bytes;
        satBytes_ += bytes;
        shared = layout;
        lastLayout_ = layout;
        lastLayoutCount_ = count;
    }
    const std::size_t bytes = TKeyedGroup::Bytes(count);
    // The group may be written over that unclaimed layout, which is why the signals were moved to
    // signals_ beforehand.
    auto* group = new (StoreRoom(bytes, alignof(TKeyedGroup))) TKeyedGroup{shared};
    if (own > 0) std::memcpy(static_cast<void*>(group + 1), signals_.data(), own);
    satBlockUsed_ += bytes;
    satBytes_ += bytes;
    return {group, true};
}

char* TGPSPosList::StoreRoom(std::size_t bytes, std::size_t align) {
    std::size_t at = (satBlockUsed_ + align - 1) / align * align;
    // The size is compared with the start first, because the unsigned subtraction would otherwise
    // wrap around.
    if (satBlocks_.empty() || satBlocks_.back().size() < at || satBlocks_.back().size() - at < bytes) {
        satBlocks_.emplace_back(std::max(bytes, satBlocks_.empty() ? kFirstSatBlockSize : kSatBlockSize));
        at = 0;
    }
    // Claims nothing: a second call before satBlockUsed_ is raised can hand out the same room.
    satBlockUsed_ = at;
    return satBlocks_.back().data() + at;
}

void TGPSPosList::SetTailSatellites(const TSatellitList& sats) {
    // Copying an empty list onto positions that have none changes nothing, so the
    // walk (which would otherwise repeat over the same empty tail) is left out.
    if (sats.Count() == 0) return;
    TStoredGroup stored;
    for (int i = count_ - 1; i >= 0; --i) {
        TGPSPos* pos = Get(i);
        if (pos->Satellites.Count() > 0) break;
        // Stored at the first position that needs it, so nothing is kept if the last position
        // already has satellites.
        if (stored.Items == nullptr) stored = StoreSatellites(sats);
        pos->Satellites.Show(stored.Items, sats.Count(), stored.Packed);
    }
}

void TGPSPosList::RefreshLastDistance() {
    if (count_ == 0) return;
    TGPSPos* last = Get(count_ - 1);
    if (count_ == 1) {
        last->DistPrev = 0;
        last->DistTotal = 0;
        return;
    }
    const TGPSPos* prev = Get(count_ - 2);
    last->DistPrev = last->DistanceTo(*prev);
    last->DistTotal = prev->DistTotal + last->DistPrev;
}

void TGPSPosList::ShareSatellitesBack(int index) {
    const TGPSPos* from = Get(index);
    if (from == nullptr || from->Satellites.Count() == 0) return;
    const TSatellitList& sats = from->Satellites;
    for (int i = index - 1; i >= 0; --i) {
        TGPSPos* pos = Get(i);
        if (pos->Satellites.Count() > 0) break;
        // A group in the store can be shown by many positions; room owned by one position goes
        // with it, so that is copied.
        if (sats.Shared()) {
            pos->Satellites.Show(sats.Items(), sats.Count(), sats.Packed());
        } else {
            pos->Satellites.CopyFrom(&sats);
        }
    }
}

void TGPSPosList::Splice(int keep, TGPSPosList& other, int first) {
    keep = std::clamp(keep, 0, count_);
    for (int i = count_ - 1; i >= keep; --i) Get(i)->~TGPSPos();
    count_ = keep;
    while (!moreStretches_.empty() && moreStretches_.back().From >= keep) moreStretches_.pop_back();
    if (moreStretches_.empty() && firstStretch_.From >= keep) firstStretch_ = kNoStretch;
    IndexStretches();
    // Slot(count_) is the number of slots in use, gaps included; rounding up keeps the chunk of
    // the last position.
    chunks_.resize((Slot(count_) + kChunkSize - 1) / kChunkSize);
    // The moved positions may show groups of Other's store: its blocks come
    // along unmoved, behind this track's own.
    for (TBigBuffer& block : other.satBlocks_) satBlocks_.push_back(std::move(block));
    // satBlockUsed_ refers to the last block, which is now Other's; the rest of this track's
    // former last block stays unused.
    if (!other.satBlocks_.empty()) satBlockUsed_ = other.satBlockUsed_;
    satBytes_ += other.satBytes_;
    if (other.lastLayout_ != nullptr) {
        lastLayout_ = other.lastLayout_;
        lastLayoutCount_ = other.lastLayoutCount_;
    }
    other.satBlocks_.clear();
    other.satBlockUsed_ = 0;
    other.satBytes_ = 0;
    other.lastLayout_ = nullptr;
    other.lastLayoutCount_ = 0;
    first = std::clamp(first, 0, other.count_);
    for (int j = 0; j < first; ++j) other.Get(j)->~TGPSPos();
    // Whole chunks can be taken over just when Other has no stretches: its slots then equal its
    // indexes.
    if (first < other.count_ && other.firstStretch_.From == kNoStretch.From) {
        // Other's chunks from the one of its position First on come along as
        // they are: its positions are neither copied nor touched but for their
        // distances, which run on from this track's last position.
        const std::size_t from = static_cast<std::size_t>(first) / kChunkSize;
        // Shift is slot minus index. If a chunk held 100, keep 250, three chunks and First 30
        // would put the first moved position in slot 330, a shift of 80.
        const TStretch stretch{keep, chunks_.size() * kChunkSize + static_cast<std::size_t>(first) % kChunkSize -
                                         static_cast<std::size_t>(keep)};
        if (firstStretch_.From == kNoStretch.From) {
            firstStretch_ = stretch;
        } else {
            moreStretches_.push_back(stretch);
        }
        count_ = keep + (other.count_ - first);
        IndexStretches();
        for (std::size_t c = from; c < other.chunks_.size(); ++c) chunks_.push_back(std::move(other.chunks_[c]));
        FollowOn(*Get(keep), Get(keep - 1));
        // Behind the first moved position each one follows the same position
        // as in Other: its distance to it stays, the sum runs on. They all lie
        // in the new stretch, one slot after the other.
        double total = Get(keep)->DistTotal;
        for (std::size_t slot = static_cast<std::size_t>(keep) + stretch.Shift + 1,
                         end = static_cast<std::size_t>(count_) + stretch.Shift;
             slot < end; ++slot) {
            TGPSPos& pos = reinterpret_cast<TGPSPos*>(chunks_[slot / kChunkSize].data())[slot % kChunkSize];
            total += pos.DistPrev;
            pos.DistTotal = total;
        }
    } else {
        // Otherwise positions are moved singly; Add measures their distances anew, and the emptied
        // originals still need destroying.
        for (int j = first; j < other.count_; ++j) {
            TGPSPos* from = other.Get(j);
            Add(std::move(*from));
            from->~TGPSPos();
        }
    }
    // Its positions are already destroyed or live on in this track, so Other must not destroy them
    // again.
    other.count_ = 0;
    other.chunks_.clear();
    other.firstStretch_ = kNoStretch;
    other.moreStretches_.clear();
}

double TGPSPosList::Value(TValueKind kind, int index, const TTrackSettings& settings) const {
    const TGPSPos* pos = Get(index);
    return pos ? ValueOf(*pos, kind, index, settings, heightReading_) : 0;
}

void TGPSPosList::MinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const {
    min = -1;
    max = -1;
    if (!KindHasValue(kind)) return;
    if (IsErrorKind(kind)) {
        ErrorMinMax(kind, min, max, settings);
        return;
    }
    const bool useInvalid = settings.UseInvalid;
    for (int i = 0; i < count_; ++i) {
        const TGPSPos& pos = *Get(i);
        // Positions of quality below 1 take part if UseInvalid is set; with none left both ends
        // stay -1.
        if (!useInvalid && pos.Quality < 1) continue;
        double v = ValueOf(pos, kind, i, settings, heightReading_);
        if (v < min || min == -1) min = v;
        if (v > max || max == -1) max = v;
    }
}

// An error can truly be -1, so a flag marks the first value here. Quality and UseInvalid are not
// asked.
void TGPSPosList::ErrorMinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const {
    if (settings.Errors == nullptr) return;
    bool any = false;
    for (int i = 0; i < count_; ++i) {
        const double v = settings.Errors->ErrorValue(kind, i);
        if (!(v == v)) continue;
        if (!any || v < min) min = v;
        if (!any || v > max) max = v;
        any = true;
    }
}

double TGPSPosList::TotalDistance() const {
    double sum = 0;
    // Measured afresh from the coordinates, without DistTotal and regardless of quality.
    for (int i = 1; i < count_; ++i) sum += Get(i)->DistanceTo(*Get(i - 1));
    return sum;
}

double TGPSPosList::Duration(const TTrackSettings& settings) const {
    double min = 0, max = 0;
    // Without a counted position both ends are -1 and the duration is 0.
    MinMax(vk::DateTime, min, max, settings);
    return max - min;
}

// ---- TVelomarList ----

TGPSPosList* TVelomarList::Get(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return tracks_[static_cast<std::size_t>(index)].get();
}

const TGPSPosList* TVelomarList::Get(int index) const { return const_cast<TVelomarList*>(this)->Get(index); }

TGPSPosList* TVelomarList::AddTrack() {
    // Held by pointer, so a track's address stays good while the vector grows.
    tracks_.push_back(std::make_unique<TGPSPosList>());
    return tracks_.back().get();
}

void TVelomarList::MinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const {
    min = -1;
    max = -1;
    for (const auto& track : tracks_) {
        double tmin = 0, tmax = 0;
        track->MinMax(kind, tmin, tmax, settings);
        if (tmin < min || min == -1) min = tmin;
        if (tmax > max || max == -1) max = tmax;
    }
}

}  // namespace velomar
