#pragma once
// The in-memory model of a loaded log: positions with their satellites, tracks,
// and the measures read out of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/big_buffer.h"
#include "track/geoid_table.h"
#include "track/gnss_system.h"
#include "track/receiver_state.h"
#include "track/track_settings.h"
#include "track/value_kinds.h"

namespace velomar {

// One satellite as seen at a position. (PRN comes after the doubles only to
// keep the record at 32 bytes; millions of them are kept.)
struct TSatellit {
    double Elevation = 0;  // degrees, as logged
    double Azimuth = 0;    // degrees, as logged
    double SNR = 0;        // as logged; -1 when the log field was empty
    std::int32_t PRN = 0;  // satellite number as logged
    bool InUse = false;    // used for the fix
    // None when the log was read GPS-only; a satellite is known by System and PRN.
    TGnssSystem System = TGnssSystem::None;
};
static_assert(sizeof(TSatellit) == 32, "millions of satellites are kept: the record stays at 32 bytes");

// A satellite as its track keeps it when every value is a whole number in the
// range of its field: six bytes instead of the 32 of a TSatellit (in a group's
// layout the SNR and in-use are kept apart, see TKeyedGroup). Unpacked it
// gives back the very same values (see TGPSPosList::SetTailSatellites).
struct TPackedSatellit {
    static constexpr unsigned kAzimuthBits = 12;  // 0..4095
    static constexpr unsigned kSystemBits = 3;    // every TGnssSystem
    std::int16_t PRN = 0;
    // The azimuth in the low bits, the system above it, InUse in the top bit.
    std::uint16_t AzimuthSystemInUse = 0;
    std::int8_t Elevation = 0;
    std::int8_t SNR = 0;  // -1 for an empty field, as in TSatellit
};
static_assert(sizeof(TPackedSatellit) == 6);
static_assert(TPackedSatellit::kAzimuthBits + TPackedSatellit::kSystemBits + 1 == 16);
static_assert(kGnssSystemCount <= (1 << TPackedSatellit::kSystemBits));

// A group of Count satellites whose values all pack, as its track keeps it:
// the layout of the group — PRN, system, elevation and azimuth of each
// satellite, in TPackedSatellit records with SNR 0 and not in use — and behind
// this record the SNR of each satellite, then a bit for each that is in use.
// One second's sky is mostly the one of the second before with other signals
// and satellites in use, so one layout serves many groups in a row.
struct TKeyedGroup {
    static constexpr std::uint16_t kInUse = 0x8000;  // in TPackedSatellit::AzimuthSystemInUse
    const TPackedSatellit* Layout = nullptr;
    static std::size_t Bytes(std::size_t count) { return sizeof(TKeyedGroup) + count + (count + 7) / 8; }
    const std::int8_t* Signals() const { return reinterpret_cast<const std::int8_t*>(this + 1); }
    TSatellit At(int index, int count) const;
};
static_assert(sizeof(TKeyedGroup) == 8);

inline TSatellit Unpack(const TPackedSatellit& packed) {
    constexpr unsigned kAzimuthMask = (1u << TPackedSatellit::kAzimuthBits) - 1;
    constexpr unsigned kSystemMask = (1u << TPackedSatellit::kSystemBits) - 1;
    TSatellit sat;
    sat.Elevation = packed.Elevation;
    sat.Azimuth = packed.AzimuthSystemInUse & kAzimuthMask;
    sat.SNR = packed.SNR;
    sat.PRN = packed.PRN;
    sat.InUse = (packed.AzimuthSystemInUse >> 15) != 0;
    sat.System = static_cast<TGnssSystem>((packed.AzimuthSystemInUse >> TPackedSatellit::kAzimuthBits) & kSystemMask);
    return sat;
}

inline TSatellit TKeyedGroup::At(int index, int count) const {
    const std::int8_t* own = Signals();
    TSatellit sat = Unpack(Layout[index]);
    sat.SNR = own[index];
    sat.InUse = ((static_cast<unsigned>(static_cast<std::uint8_t>(own[count + index / 8])) >> (index % 8)) & 1u) != 0;
    return sat;
}

// Ordered satellites of one position. A list either holds its own satellites
// or shows a group that its track keeps once for many positions (see
// TGPSPosList::SetTailSatellites); any change gives it its own copy first, so
// every list behaves as an independent copy. A shown group may be kept packed,
// so satellites are read as values.
class TSatellitList {
public:
    // Walks the satellites in order; each step yields a satellite by value.
    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = TSatellit;
        using difference_type = std::ptrdiff_t;

        const_iterator() = default;
        TSatellit operator*() const {
            return packed_ ? static_cast<const TKeyedGroup*>(items_)->At(index_, count_)
                           : static_cast<const TSatellit*>(items_)[index_];
        }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class TSatellitList;
        const_iterator(const void* items, bool packed, int index, int count)
            : items_(items), index_(index), count_(count), packed_(packed) {}
        const void* items_ = nullptr;
        int index_ = 0;
        int count_ = 0;
        bool packed_ = false;
    };

    TSatellitList() = default;
    ~TSatellitList() { FreeOwn(); }
    TSatellitList(const TSatellitList& other) { CopyFrom(&other); }
    TSatellitList& operator=(const TSatellitList& other) {
        CopyFrom(&other);
        return *this;
    }
    // A list of its own hands its satellites over and is left empty; a list
    // showing a stored group goes on showing it.
    TSatellitList(TSatellitList&& other) noexcept { TakeFrom(other); }
    TSatellitList& operator=(TSatellitList&& other) noexcept {
        if (this != &other) {
            FreeOwn();
            TakeFrom(other);
        }
        return *this;
    }

    int Count() const { return count_; }
    // The satellite at Index; a default TSatellit outside 0..Count-1.
    TSatellit At(int index) const {
        if (index < 0 || index >= Count()) return TSatellit{};
        return *const_iterator(Items(), Packed(), index, Count());
    }
    const_iterator begin() const { return {Items(), Packed(), 0, Count()}; }
    const_iterator end() const { return {Items(), Packed(), Count(), Count()}; }
    // For changing one satellite; null outside the list.
    TSatellit* Edit(int index);
    void Add(const TSatellit& sat);
    void Clear();
    // Clear, then copy every satellite of Source; a null Source leaves the list empty.
    void CopyFrom(const TSatellitList* source);
    // Clear, then copy Count satellites from Items.
    void Assign(const TSatellit* items, int count);
    // InUse becomes true for every satellite whose PRN is one of the twelve; never set false.
    void MarkInUse(const std::array<std::int32_t, 12>& prns);

private:
    friend class TGPSPosList;
    const void* Items() const { return reinterpret_cast<const void*>(items_ & ~std::uintptr_t{1}); }
    bool Packed() const { return (items_ & 1) != 0; }
    // Showing a group of the track's store rather than satellites of its own.
    bool Shared() const { return capacity_ == 0 && items_ != 0; }
    TSatellit* Own() { return reinterpret_cast<TSatellit*>(items_); }
    // Shows Count satellites kept by the track: a TKeyedGroup when Packed,
    // else TSatellit records.
    void Show(const void* items, int count, bool packed);
    void Detach();
    // Room of its own for at least Count satellites, keeping those it has.
    void Reserve(int count);
    void FreeOwn();
    void TakeFrom(TSatellitList& other);

    // Millions of positions hold a list: 16 bytes. Items_ is the address of
    // the satellites, its lowest bit set for a packed group (its address is
    // even); Capacity_ is the room of its own, 0 while a stored group is shown.
    std::uintptr_t items_ = 0;
    int count_ = 0;
    int capacity_ = 0;
};
static_assert(sizeof(TSatellitList) == 16);

// How the heights of a track are read; the loading of its log decides it.
enum class THeightReading : std::uint8_t {
    // As of old, every log: a position without a geoid separation takes the
    // user's fixed value (UserGeoidSep).
    Original,
    // Today's reading of an NMEA log: a position whose GGA gives no separation
    // takes the user's correction, the geoid of EGM96 at the position or the
    // fixed value (GeoidMode).
    Nmea,
    // Today's reading of GPSU and PocketGPS logs: their heights are above sea
    // level already and are taken as they stand.
    AsLogged,
};

// One position. A plain value: importers fill one and move it into its track.
class TGPSPos {
public:
    double Height = 0;    // m, as logged
    double GeoidSep = 0;  // m, 0 when the log has none
    TSatellitList Satellites;
    double RawLat = 0;    // as the log writes it, negative for south
    double RawLon = 0;    // as the log writes it, negative for west
    double Lat = 0;       // decimal degrees, north positive
    double Lon = 0;       // decimal degrees, east positive
    double Time = 0;      // UTC day fraction
    double Date = 0;      // whole days of the date-time scale; 0 = no date
    double Quality = 0;   // valid when >= 1
    std::int32_t SatsInUse = 0;
    std::int32_t SatsInView = 0;
    double HDOP = 0;
    double Speed = 0;      // km/h
    double DistPrev = 0;   // km to the previous position of its track
    double DistTotal = 0;  // km from the first position of its track

    bool IsValid() const { return Quality >= 1; }
    double DistanceTo(const TGPSPos& other) const;  // km on a flat earth
    double NorthKm() const;
    double EastKm() const;

    // The user's geoid correction stands in for a missing separation of the
    // log, as Settings and the reading of the position's track have it. With
    // the automatic geoid, a place the table holds no value for (no table: the
    // grid is missing) takes the fixed value.
    bool UserGeoidUsed(const TTrackSettings& settings, THeightReading reading = THeightReading::Original) const {
        double separation = 0;
        return UserSeparation(settings, reading, separation) != TUserSeparation::None;
    }
    // The height with that correction: Height + UserGeoidSep with the user's
    // value, Height minus the geoid's separation with the automatic one.
    double CorrectedHeight(const TTrackSettings& settings, THeightReading reading = THeightReading::Original) const {
        double separation = 0;
        switch (UserSeparation(settings, reading, separation)) {
        case TUserSeparation::Fixed: return Height + separation;
        case TUserSeparation::Geoid: return Height - separation;
        case TUserSeparation::None: break;
        }
        return Height;
    }
    // The separation the height shows with: the user's value, the geoid's, or
    // the log's own.
    double GeoidValue(const TTrackSettings& settings, THeightReading reading = THeightReading::Original) const {
        double separation = 0;
        return UserSeparation(settings, reading, separation) != TUserSeparation::None ? separation : GeoidSep;
    }
    // Degrees, minutes and seconds, e.g. 48° 7' 2'' (Windows-1252 degree sign).
    std::string LatText() const;
    std::string LonText() const;
    // The user's short date, or "<NN>" without a date.
    std::string DateText() const;

private:
    enum class TUserSeparation { None, Fixed, Geoid };
    TUserSeparation UserSeparation(const TTrackSettings& settings, THeightReading reading, double& separation) const {
        if (GeoidSep != 0 || !settings.UserGeoid || reading == THeightReading::AsLogged) return TUserSeparation::None;
        if (reading == THeightReading::Nmea && settings.GeoidMode == TGeoidMode::Auto && settings.Geoid != nullptr) {
            separation = settings.Geoid->SeparationAt(Lat, Lon);
            if (separation == separation) return TUserSeparation::Geoid;
        }
        separation = settings.UserGeoidSep;
        return TUserSeparation::Fixed;
    }
};

// One track: positions in reading order.
class TGPSPosList {
public:
    TGPSPosList() = default;
    TGPSPosList(const TGPSPosList&) = delete;
    TGPSPosList& operator=(const TGPSPosList&) = delete;
    virtual ~TGPSPosList() { Clear(); }

    int Count() const { return count_; }
    // How the track's heights are read (see THeightReading); set by the
    // loading of its log, kept by Clear and Splice.
    THeightReading HeightReading() const { return heightReading_; }
    void SetHeightReading(THeightReading reading) { heightReading_ = reading; }
    // Null outside 0..Count-1. Pointers stay valid until Clear.
    TGPSPos* Get(int index);
    const TGPSPos* Get(int index) const;
    // Sets DistPrev and DistTotal of Pos, appends it and answers its index.
    int Add(TGPSPos&& pos);
    void Clear();
    // From the last position backwards, up to the first that has satellites,
    // every position gets a copy of Sats.
    // The group is kept once, packed when every satellite packs without change.
    void SetTailSatellites(const TSatellitList& sats);
    // Bytes the kept satellite groups take, blocks' spare room not counted.
    std::size_t SatelliteBytes() const { return satBytes_; }
    // DistPrev and DistTotal of the last position anew, after its coordinates changed.
    void RefreshLastDistance();
    // The positions before Index that have no satellites, back to the first
    // that has some, get those of position Index (as SetTailSatellites would
    // have given them, had its walk come past Index).
    void ShareSatellitesBack(int index);
    // Keeps the first Keep positions, then moves the positions of Other from
    // First on behind them, as if they had been added here one by one (their
    // distances follow on from the last kept position). Other's satellite
    // store comes along; Other is left empty. A list may take over positions
    // so any number of times.
    void Splice(int keep, TGPSPosList& other, int first);
    // The receiver's own state at position Index (binary logs only); null for
    // a track without any (see TReceiverState).
    const TReceiverState* ReceiverState(int index) const;
    // Gives the last position its receiver state; earlier ones without keep
    // theirs absent.
    void SetLastReceiverState(const TReceiverState& state);
    // Gives position Index (of those that have one) another receiver state.
    void SetReceiverState(int index, const TReceiverState& state) {
        if (index >= 0 && static_cast<std::size_t>(index) < receiverStates_.size()) {
            receiverStates_[static_cast<std::size_t>(index)] = state;
        }
    }
    bool HasReceiverStates() const { return !receiverStates_.empty(); }

    // The measures of the positions as Settings have them (see ValueOf).
    double Value(TValueKind kind, int index, const TTrackSettings& settings) const;
    // Extremes over the positions taken into account (the valid ones, or all
    // when Settings use the invalid ones too); -1 marks "not set". An error
    // kind's extremes span the positions that have an error (only valid ones
    // do); -1 for both when none has.
    void MinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const;
    double TotalDistance() const;
    // From the earliest to the latest moment of the positions taken into account; days.
    double Duration(const TTrackSettings& settings) const;

private:
    void ErrorMinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const;
    // A chunk is one huge page (2 MiB), as many positions as fit.
    static constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
    static constexpr unsigned kChunkSize = static_cast<unsigned>(kChunkBytes / sizeof(TGPSPos));
    static constexpr std::size_t kSatBlockSize = std::size_t{4} << 20;
    static constexpr std::size_t kFirstSatBlockSize = std::size_t{1} << 20;  // small pages, like the first chunk

    // A group in the satellite store: a TKeyedGroup when Packed, else TSatellit records.
    struct TStoredGroup {
        const void* Items = nullptr;
        bool Packed = false;
    };
    // Keeps a copy of Sats in the satellite store, packed when every satellite
    // packs without change.
    TStoredGroup StoreSatellites(const TSatellitList& sats);
    // At least Bytes of room at the end of the satellite store, aligned to
    // Align; taken only by adding to satBlockUsed_.
    char* StoreRoom(std::size_t bytes, std::size_t align);

    // Satellite groups handed to positions, each stored once; declared before
    // the positions, so they outlive them.
    std::vector<TBigBuffer> satBlocks_;
    std::size_t satBlockUsed_ = 0;  // bytes used of the last block
    std::size_t satBytes_ = 0;      // bytes used of all blocks
    // The layout of the packed group stored last, for the next group to share.
    const TPackedSatellit* lastLayout_ = nullptr;
    std::size_t lastLayoutCount_ = 0;
    std::vector<std::int8_t> signals_;  // the SNRs and in-use bits of the group being stored
    // Positions live in fixed-size chunks: no allocation per position, and
    // pointers to positions never move. Position Index is at slot Index of the
    // chunks, or, from the From of the last stretch at or before it on, at
    // slot Index + Shift: positions taken over from another list (Splice)
    // stay where they were, in its chunks.
    struct TStretch {
        int From = 0;
        std::size_t Shift = 0;
    };
    static constexpr TStretch kNoStretch{std::numeric_limits<int>::max(), 0};
    std::size_t Slot(int index) const {
        const auto i = static_cast<std::size_t>(index);
        if (index < firstStretch_.From) return i;
        if (moreStretches_.empty() || index < moreStretches_.front().From) return i + firstStretch_.Shift;
        return i + LaterShift(index);
    }
    // The shift of the stretch of MoreStretches_ that holds Index (at or
    // after the first of them). A track read on many threads takes over
    // positions many times: the stretch is found from the one its block of
    // positions begins in.
    std::size_t LaterShift(int index) const {
        const auto block = static_cast<std::size_t>(index) / kChunkSize;
        std::size_t s = block < stretchOfBlock_.size() ? stretchOfBlock_[block] : moreStretches_.size() - 1;
        while (s + 1 < moreStretches_.size() && moreStretches_[s + 1].From <= index) ++s;
        return moreStretches_[s].Shift;
    }
    // StretchOfBlock_ anew, after the stretches changed.
    void IndexStretches();
    std::vector<TBigBuffer> chunks_;
    // Most lists have one stretch at most: it is looked at first.
    TStretch firstStretch_ = kNoStretch;
    std::vector<TStretch> moreStretches_;  // after the first, by From, ascending
    // For each block of kChunkSize positions: the last of MoreStretches_ that
    // begins at or before the block's first position (0 when none does).
    std::vector<std::uint32_t> stretchOfBlock_;
    int count_ = 0;
    THeightReading heightReading_ = THeightReading::Original;
    // One per position up to the last that has one; empty for logs without.
    std::vector<TReceiverState> receiverStates_;
};

// All tracks.
class TVelomarList {
public:
    virtual ~TVelomarList() = default;
    int Count() const { return static_cast<int>(tracks_.size()); }
    TGPSPosList* Get(int index);
    const TGPSPosList* Get(int index) const;
    TGPSPosList* AddTrack();
    void Clear() { tracks_.clear(); }
    // Trades all tracks with Other; pointers to their positions stay valid.
    void Swap(TVelomarList& other) noexcept { tracks_.swap(other.tracks_); }
    void MinMax(TValueKind kind, double& min, double& max, const TTrackSettings& settings) const;

private:
    std::vector<std::unique_ptr<TGPSPosList>> tracks_;
};

// The value of position Index for a kind, its height corrected as Settings
// and the reading of its track say; 0 when the kind has none. An error kind's
// value comes from Settings.Errors: NaN without them or where the position has
// no error. The receiver's own values (accuracy, interference) come from its
// track (TGPSPosList::Value): here they are NaN.
double ValueOf(const TGPSPos& pos, TValueKind kind, int index, const TTrackSettings& settings,
               THeightReading reading = THeightReading::Original);

// Mean SNR of the satellites in use that report one; 0 when none does.
double MeanSnrInUse(const TSatellitList& sats);
// The satellites in use of each system (indexed by TGnssSystem), and their sum.
int UsedBySystem(const TSatellitList& sats, std::array<int, kGnssSystemCount>& counts);
bool KindHasValue(TValueKind kind);

}  // namespace velomar
