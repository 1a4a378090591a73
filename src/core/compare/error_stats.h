#pragma once
// The accuracy figures of a log against its reference, over the positions
// that have a reference and pass the fix-quality filter. E, N, U are the
// errors east, north and up of those n positions (compare/error_series.h),
// H = sqrt(E² + N²) their horizontal errors.
//
//   Compared        n
//   Availability    against a log: the share of the reference's moments at
//                   which a compared position lies, within half the reference's
//                   usual interval; against a fixed point: n over all the
//                   log's positions
//   Mean E/N/U      the bias: the arithmetic means
//   Std E/N/U       the sample standard deviations, with n − 1
//   CEP50, CEP95    the 50th and 95th percentiles of H, nearest rank: the
//                   ceil(p·n)-th smallest
//   R95             the 95th percentile of H, nearest rank (the radius that
//                   holds 95 % of the positions: CEP95 by its other name)
//   2DRMS           2 · sqrt(mean of E² + N²)
//   MaxHorizontal   the largest H
//   Vertical95      the 95th percentile of |U|, nearest rank
//   Rms3D           sqrt(mean of E² + N² + U²)
// A figure that cannot be had is NaN: all of them for n = 0, the standard
// deviations for n < 2, the vertical ones against a fixed point without height.

#include <cstdint>
#include <string_view>

#include "compare/error_series.h"
#include "compare/reference.h"

namespace velomar {

// The fix qualities (GGA's quality field, 0 to 31) a figure takes in; a
// position of quality 32 or more passes only All.
class TQualityFilter {
public:
    static constexpr TQualityFilter All() { return TQualityFilter(~std::uint32_t{0}, true); }
    static constexpr TQualityFilter RtkFixed() { return Of(4); }
    static constexpr TQualityFilter RtkFloatOrFixed() { return Of(4) | Of(5); }
    static constexpr TQualityFilter Of(int quality) {
        return TQualityFilter(quality >= 0 && quality < 32 ? std::uint32_t{1} << quality : 0, false);
    }
    constexpr TQualityFilter operator|(TQualityFilter other) const {
        return TQualityFilter(bits_ | other.bits_, all_ || other.all_);
    }
    constexpr bool Passes(int quality) const {
        return all_ || (quality >= 0 && quality < 32 && ((bits_ >> quality) & 1) != 0);
    }
    constexpr bool IsAll() const { return all_; }
    constexpr std::uint32_t Bits() const { return bits_; }

private:
    constexpr TQualityFilter(std::uint32_t bits, bool all) : bits_(bits), all_(all) {}
    std::uint32_t bits_;
    bool all_;
};

struct TErrorStats {
    int Valid = 0;             // positions with a valid fix that pass the filter
    int Compared = 0;          // of them, those with a reference
    int WithoutReference = 0;  // Valid − Compared
    double Availability = 0;   // 0..1
    double MeanEast = 0, MeanNorth = 0, MeanUp = 0;
    double StdEast = 0, StdNorth = 0, StdUp = 0;
    double Cep50 = 0, Cep95 = 0, R95 = 0, Drms2 = 0;
    double MaxHorizontal = 0, Vertical95 = 0, Rms3D = 0;
};

TErrorStats ErrorStatsOf(const TErrorSeries& series, const TReference& reference,
                         TQualityFilter filter = TQualityFilter::All());

// The nearest-rank P-th percentile (P in whole percent, 1..100) of Values,
// which it reorders; NaN for none.
double NearestRankPercentile(std::vector<float>& values, int percent);

}  // namespace velomar
