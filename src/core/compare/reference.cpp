/*
 * Holds a reference, either a fixed point or a log, and answers where it was at a given moment.
 * OfLog turns a track into two parallel arrays, moments and places, in rising time order without
 * doubles; At searches the first and interpolates in the second. A fixed point leaves both arrays
 * empty and gives the same answer at any moment. Longitudes are brought to one side of the 180th
 * meridian before they are averaged or subtracted, and wrapped back afterwards.
 */
#include "compare/reference.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velomar {
namespace {

// B's longitude on A's side of the 180th meridian.
double LonBeside(double a, double b) {
    if (b - a > 180) return b - 360;
    if (a - b > 180) return b + 360;
    return b;
}

// Takes off or adds a single turn, which is enough for a value between two longitudes that
// LonBeside has put side by side.
double WrapLon(double lon) {
    if (lon > 180) return lon - 360;
    if (lon < -180) return lon + 360;
    return lon;
}

}  // namespace

TReference TReference::FixedPoint(double lat, double lon, std::optional<double> height) {
    TReference r;
    r.fixedLat_ = lat;
    r.fixedLon_ = lon;
    r.hasHeight_ = height.has_value();
    r.fixedHeight_ = height.value_or(0);
    return r;
}

std::optional<TReference> TReference::MeanOf(const TGPSPosList& track) {
    double lat = 0, lon = 0, height = 0;
    double firstLon = 0;
    int n = 0;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos& pos = *track.Get(i);
        if (!pos.IsValid()) continue;
        if (n == 0) firstLon = pos.Lon;
        lat += pos.Lat;
        // Each longitude is laid beside the first one before summing. For 179.8 and -179.6 the sum
        // is 179.8 + 180.4, the mean 180.1, and wrapped -179.9; a plain mean would land near 0, on
        // the other side of the earth.
        lon += LonBeside(firstLon, pos.Lon);
        height += EllipsoidHeight(pos);
        ++n;
    }
    if (n == 0) return std::nullopt;
    return FixedPoint(lat / n, WrapLon(lon / n), height / n);
}

TReference TReference::OfLog(const TGPSPosList& track, std::span<const float> fractions) {
    TReference r;
    r.isLog_ = true;
    r.logMoments_ = MomentsOf(track, fractions);
    const std::vector<double>& seconds = r.logMoments_.Seconds;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(r.logMoments_.ValidCount));
    for (int i = 0; i < track.Count(); ++i) {
        // Leaves out the positions whose moment is NaN. They have no place in an ordering, and the
        // sort below relies on a consistent one.
        if (seconds[static_cast<std::size_t>(i)] == seconds[static_cast<std::size_t>(i)]) order.push_back(i);
    }
    // A log's times may run back here and there (a faulty line): the
    // reference is kept in time order, the first position of a moment only.
    const auto earlier = [&seconds](int a, int b) {
        return seconds[static_cast<std::size_t>(a)] < seconds[static_cast<std::size_t>(b)];
    };
    // Stable, so that of several positions with one moment the first in the log comes first and is
    // the one kept.
    if (!std::is_sorted(order.begin(), order.end(), earlier)) std::stable_sort(order.begin(), order.end(), earlier);
    r.moments_.reserve(order.size());
    r.places_.reserve(order.size());
    for (int i : order) {
        const double s = seconds[static_cast<std::size_t>(i)];
        // Neighbouring moments therefore end up at least kSameMoment apart, which keeps the
        // division for the interpolation weight in At away from zero.
        if (!r.moments_.empty() && s - r.moments_.back() < kSameMoment) continue;
        const TGPSPos& pos = *track.Get(i);
        r.moments_.push_back(s);
        r.places_.push_back({pos.Lat, pos.Lon, EllipsoidHeight(pos)});
    }
    // Emptied only now, because the local name seconds refers to this vector. The other members,
    // such as HasDates and the span, stay for LogMoments().
    r.logMoments_.Seconds = {};  // the moments in time order are kept instead
    if (r.moments_.size() > 1) {
        std::vector<double> steps(r.moments_.size() - 1);
        for (std::size_t k = 0; k + 1 < r.moments_.size(); ++k) steps[k] = r.moments_[k + 1] - r.moments_[k];
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
        r.usualInterval_ = steps[steps.size() / 2];
    }
    return r;
}

// On false, point is left as it was, so a caller must not read it then. The hint may have moved
// even so.
bool TReference::At(double seconds, TReferenceSample& point, std::size_t& hint) const {
    if (!isLog_) {
        point = {fixedLat_, fixedLon_, fixedHeight_, false, 0, 0, 0};
        return true;
    }
    const std::size_t n = moments_.size();
    // Written with negations so that a NaN moment is refused too.
    if (n == 0 || !(seconds >= moments_.front() - kSameMoment) || !(seconds <= moments_.back() + kSameMoment)) {
        return false;
    }
    // K: the last moment at or before Seconds (within kSameMoment).
    std::size_t k = hint < n ? hint : 0;
    const double target = seconds + kSameMoment;
    if (!(moments_[k] <= target && (k + 1 == n || moments_[k + 1] > target))) {
        // For calls in time order the wanted index is mostly the hinted one or the next, so both
        // are tried before the binary search.
        if (k + 1 < n && moments_[k + 1] <= target && (k + 2 == n || moments_[k + 2] > target)) {
            ++k;
        } else {
            k = static_cast<std::size_t>(std::upper_bound(moments_.begin(), moments_.end(), target) -
                                         moments_.begin()) - 1;
        }
    }
    hint = k;
    std::size_t from = k, to = k;
    if (std::fabs(seconds - moments_[k]) < kSameMoment) {
        const TPlace& p = places_[k];
        point.Lat = p.Lat;
        point.Lon = p.Lon;
        point.Height = p.Height;
        // The direction from the neighbours within reach.
        if (k > 0 && moments_[k] - moments_[k - 1] <= kMostReferenceGap + kSameMoment) from = k - 1;
        if (k + 1 < n && moments_[k + 1] - moments_[k] <= kMostReferenceGap + kSameMoment) to = k + 1;
    } else {
        if (k + 1 >= n || moments_[k + 1] - moments_[k] > kMostReferenceGap + kSameMoment) return false;
        to = k + 1;
        const TPlace& a = places_[k];
        const TPlace& b = places_[to];
        // The share of the step already covered: between moments 10 and 11, a call for 10.4 gives
        // 0.4 and StepSeconds 1.
        const double w = (seconds - moments_[k]) / (moments_[to] - moments_[k]);
        point.Lat = a.Lat + w * (b.Lat - a.Lat);
        point.Lon = WrapLon(a.Lon + w * (LonBeside(a.Lon, b.Lon) - a.Lon));
        point.Height = a.Height + w * (b.Height - a.Height);
    }
    // Says that two reference positions are within reach, not that the reference moves: one
    // standing still has steps of zero. The steps are whole differences in degrees, to be taken
    // together with StepSeconds.
    point.HasDirection = from != to;
    if (point.HasDirection) {
        point.StepLat = places_[to].Lat - places_[from].Lat;
        point.StepLon = LonBeside(places_[from].Lon, places_[to].Lon) - places_[from].Lon;
        point.StepSeconds = moments_[to] - moments_[from];
    } else {
        point.StepLat = point.StepLon = point.StepSeconds = 0;
    }
    return true;
}

}  // namespace velomar
