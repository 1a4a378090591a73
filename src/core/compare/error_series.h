#pragma once
// The errors of a log's positions against a reference (compare/reference.h),
// one entry per position with a valid fix, in the order of the positions.
//
// Each error is the position in the local east/north/up frame at the
// reference point of its moment, on the WGS 84 ellipsoid (compare/local_frame.h):
//   East, North, Up      the components, m (Up: ellipsoidal heights, see reference.h)
//   horizontal           sqrt(East² + North²)
//   Along                the horizontal error along the reference's direction
//                        of travel, positive ahead of it
//   Cross                across that direction, positive to its right
// A reference that stands still (slower than kLeastTravelSpeed between its
// two positions) or a fixed point has no direction: Along and Cross are NaN,
// the other errors stay. A position without a reference moment has all of
// them NaN; against a fixed point without height Up is NaN.
//
// Kept as floats (a millimetre up to 10 km and more), 32 bytes a position.

#include <cstdint>
#include <span>
#include <vector>

#include "compare/reference.h"
#include "track/gps.h"
#include "track/position_errors.h"

namespace velomar {

struct TPositionError {
    double Moment = 0;  // s on the UTC axis, after the log was laid onto the reference's days
    float East = 0, North = 0, Up = 0, Along = 0, Cross = 0;
    std::uint8_t Quality = 0;  // the fix quality of the position (GGA's), at most 255
    bool HasReference() const { return East == East; }
    double Horizontal() const;
};
static_assert(sizeof(TPositionError) == 32);

// How the moments of a log were laid onto those of its reference.
enum class TDayAlignment : std::uint8_t {
    Dates,           // both have dates (or neither): as they stand
    LogOntoDates,    // the log has no dates: by its time of day, onto the reference's days
    ReferenceOntoDates,  // the reference has no dates: by its time of day, onto the log's
};

// A log to compare, with the fractions of its seconds when the caller has
// them (see MomentsOf).
struct TLogToCompare {
    const TGPSPosList* Track = nullptr;
    std::span<const float> Fractions;
};

class TErrorSeries : public IPositionErrors {
public:
    const std::vector<TPositionError>& Entries() const { return entries_; }
    int PositionCount() const { return positionCount_; }  // of the log, valid or not
    int ComparedCount() const { return compared_; }        // entries with a reference
    TDayAlignment Alignment() const { return alignment_; }
    // The seconds added to the log's own moments (whole days; see TDayAlignment).
    double Shift() const { return shift_; }
    // Whether the log's time span and the reference's overlap (always for a fixed point).
    bool Overlaps() const { return overlaps_; }

    // The entry of position Index of the log; null when it has none (no valid fix).
    const TPositionError* EntryOf(int index) const;
    double ErrorValue(TValueKind kind, int index) const override;

private:
    friend std::vector<TErrorSeries> ComputeErrorsOfLogs(const TReference&, const std::vector<TLogToCompare>&, int);
    std::vector<TPositionError> entries_;
    // Which positions have an entry: a bit each, and per 64 positions the
    // entries before them.
    std::vector<std::uint64_t> present_;
    std::vector<std::int32_t> before_;
    int positionCount_ = 0;
    int compared_ = 0;
    TDayAlignment alignment_ = TDayAlignment::Dates;
    double shift_ = 0;
    bool overlaps_ = false;
};

// The errors of each of Logs against Reference, worked out on up to Threads
// threads (0: as many as WorkThreads gives).
std::vector<TErrorSeries> ComputeErrorsOfLogs(const TReference& reference, const std::vector<TLogToCompare>& logs,
                                              int threads = 0);
// The same for logs without the fractions of their seconds.
std::vector<TErrorSeries> ComputeErrors(const TReference& reference, const std::vector<const TGPSPosList*>& logs,
                                        int threads = 0);

// The error of one position against one reference point, all in double (the
// arithmetic of ComputeErrors).
struct TErrorParts {
    double East = 0, North = 0, Up = 0, Along = 0, Cross = 0;
};
TErrorParts ErrorAgainst(const TReferenceSample& reference, bool referenceHasHeight, double lat, double lon,
                         double height);

}  // namespace velomar
