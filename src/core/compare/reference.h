#pragma once
// The reference a log is compared with: another log (an RTK receiver on the
// same roof) or a fixed point (a surveyed mark, or the mean of a log).
//
// A log's reference at a moment is interpolated linearly (latitude, longitude
// and height) between its two valid positions around the moment, when they
// are at most kMostReferenceGap apart; at a moment of one of its positions it
// is that position. Elsewhere (before, after, in a gap) there is none.
//
// Heights are ellipsoidal on both sides: a position's height is the altitude
// of its log plus the log's geoid separation (what GGA writes: the altitude
// above the geoid and the geoid above the ellipsoid), so receivers with
// different geoid models compare alike; a log that writes no separation has
// its altitude taken as it stands. A fixed point's height is ellipsoidal.

#include <optional>
#include <vector>

#include "compare/log_moments.h"
#include "track/gps.h"

namespace velomar {

// Seconds: two reference positions further apart than this give no reference between them.
inline constexpr double kMostReferenceGap = 2.0;
// Seconds: moments closer than this are the same moment.
inline constexpr double kSameMoment = 1e-4;
// m/s: a reference slower than this between its two positions stands still and
// has no direction of travel.
inline constexpr double kLeastTravelSpeed = 0.5;

// The ellipsoidal height of a position (see above).
inline double EllipsoidHeight(const TGPSPos& pos) { return pos.Height + pos.GeoidSep; }

// The reference at one moment.
struct TReferenceSample {
    double Lat = 0, Lon = 0;  // degrees
    double Height = 0;        // m, ellipsoidal; only when the reference has heights
    // The direction of travel: the step from the reference's position before
    // the moment to the one after it, in degrees of latitude and longitude
    // per second; none when the reference stands still or is a fixed point.
    bool HasDirection = false;
    double StepLat = 0, StepLon = 0, StepSeconds = 0;
};

class TReference {
public:
    // A fixed point; without a height the vertical error is not compared.
    static TReference FixedPoint(double lat, double lon, std::optional<double> height);
    // The valid positions of Track (their moments as MomentsOf gives them,
    // with Fractions).
    static TReference OfLog(const TGPSPosList& track, std::span<const float> fractions = {});
    // The mean of Track's valid positions (latitude, longitude, ellipsoidal
    // height) as a fixed point; none when it has no valid position.
    static std::optional<TReference> MeanOf(const TGPSPosList& track);

    bool IsLog() const { return isLog_; }
    bool HasHeight() const { return hasHeight_; }
    // The moments of a log reference (its valid positions, in time order), with
    // whether its positions have dates; empty for a fixed point.
    const std::vector<double>& Moments() const { return moments_; }
    const TLogMoments& LogMoments() const { return logMoments_; }
    // The usual step between the reference's moments (the median), s; 0 for a fixed point.
    double UsualInterval() const { return usualInterval_; }
    // The fixed point's place.
    double Lat() const { return fixedLat_; }
    double Lon() const { return fixedLon_; }
    double Height() const { return fixedHeight_; }

    // The reference at Seconds on the UTC axis; false when there is none.
    // Hint, a moment index of an earlier call (start with 0), speeds up calls
    // in time order.
    bool At(double seconds, TReferenceSample& point, std::size_t& hint) const;

private:
    bool isLog_ = false;
    bool hasHeight_ = true;
    double fixedLat_ = 0, fixedLon_ = 0, fixedHeight_ = 0;
    TLogMoments logMoments_;
    double usualInterval_ = 0;
    // A log reference's valid positions in time order.
    std::vector<double> moments_;
    struct TPlace {
        double Lat, Lon, Height;
    };
    std::vector<TPlace> places_;
};

}  // namespace velomar
