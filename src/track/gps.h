#pragma once
// The in-memory model of a loaded log: positions with their satellites, tracks,
// and the measures read out of them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velomar {

// Code naming one value of a position.
using TValueKind = std::uint8_t;
namespace vk {
inline constexpr TValueKind None = 0;
inline constexpr TValueKind Height = 1;      // corrected height, m
inline constexpr TValueKind Speed = 2;       // km/h
inline constexpr TValueKind SatsInUse = 3;
inline constexpr TValueKind SatsInView = 4;
inline constexpr TValueKind HDOP = 5;
inline constexpr TValueKind Lat = 6;         // degrees
inline constexpr TValueKind Lon = 7;         // degrees
inline constexpr TValueKind SingleColour = 8;  // no value; the colour choice's single colour
inline constexpr TValueKind PointIndex = 9;
inline constexpr TValueKind DateTime = 10;   // days
inline constexpr TValueKind Distance = 12;   // km from the start
}  // namespace vk

struct TSatellit {
    std::int32_t PRN = 0;
    double Elevation = 0;
    double Azimuth = 0;
    double SNR = 0;  // -1 when the log field was empty
    bool InUse = false;
};

// Ordered satellites of one position. Copies made by CopyFrom share one
// immutable array until either side is changed, so a group of satellites handed
// to many positions is stored once; every change detaches first.
class TSatellitList {
public:
    int Count() const { return items_ ? static_cast<int>(items_->size()) : 0; }
    // Null outside 0..Count-1.
    const TSatellit* Get(int index) const;
    // For changing one satellite; null outside the list.
    TSatellit* Edit(int index);
    void Add(const TSatellit& sat);
    void Clear() { items_.reset(); }
    // Clear, then copy every satellite of Source; a null Source leaves the list empty.
    void CopyFrom(const TSatellitList* source);
    // InUse becomes true for every satellite whose PRN is one of the twelve; never set false.
    void MarkInUse(const std::array<std::int32_t, 12>& prns);

private:
    std::vector<TSatellit>& Mutable();
    std::shared_ptr<std::vector<TSatellit>> items_;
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

    bool UserGeoidUsed() const;
    double CorrectedHeight() const;
    double GeoidValue() const;
    // Degrees, minutes and seconds, e.g. 48° 7' 2'' (Windows-1252 degree sign).
    std::string LatText() const;
    std::string LonText() const;
    // The user's short date, or "<NN>" without a date.
    std::string DateText() const;
};

// One track: positions in reading order.
class TGPSPosList {
public:
    TGPSPosList() = default;
    TGPSPosList(const TGPSPosList&) = delete;
    TGPSPosList& operator=(const TGPSPosList&) = delete;
    virtual ~TGPSPosList() = default;

    int Count() const { return count_; }
    // Null outside 0..Count-1. Pointers stay valid until Clear.
    TGPSPos* Get(int index);
    const TGPSPos* Get(int index) const;
    // Sets DistPrev and DistTotal of Pos, appends it and answers its index.
    int Add(TGPSPos&& pos);
    void Clear();
    // From the last position backwards, up to the first that has satellites,
    // every position gets a copy of Sats.
    void SetTailSatellites(const TSatellitList& sats);

    double Value(TValueKind kind, int index) const;
    // Extremes over the positions taken into account; -1 marks "not set".
    void MinMax(TValueKind kind, double& min, double& max) const;
    double TotalDistance() const;
    double Duration() const;  // days

private:
    static constexpr int kChunkBits = 10;
    static constexpr int kChunkSize = 1 << kChunkBits;
    // Positions live in fixed-size chunks: no allocation per position, and
    // pointers to positions never move.
    std::vector<std::unique_ptr<TGPSPos[]>> chunks_;
    int count_ = 0;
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
    void MinMax(TValueKind kind, double& min, double& max) const;

private:
    std::vector<std::unique_ptr<TGPSPosList>> tracks_;
};

// The value of a position for a kind; 0 when the kind has none.
double ValueOf(const TGPSPos& pos, TValueKind kind, int index);
bool KindHasValue(TValueKind kind);

}  // namespace velomar
