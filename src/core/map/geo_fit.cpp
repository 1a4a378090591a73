/*
 * Derives map calibrations by least squares and judges whether they can be used.
 * FitReferencePoints fits longitude over columns and latitude over rows as two separate lines,
 * then measures each point's error through the finished calibration. FitAffine solves the general
 * placement with cross terms, and CalibrationFromAffine reduces such a placement to scales and
 * offsets, using DeviationPx to tell how much that loses. Both routes to a calibration end in
 * CalibrationProblem, so the same limits apply to each.
 */
#include "map/geo_fit.h"

#include <algorithm>
#include <cmath>

#include "track/gps.h"

namespace velomar {

namespace {

// Slope and intercept of the least-squares line V = Intercept + Slope * U; false
// when all U are equal.
bool FitLine(const std::vector<double>& u, const std::vector<double>& v, double& slope, double& intercept) {
    const std::size_t n = u.size();
    if (n < 2) return false;
    double mu = 0, mv = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mu += u[i];
        mv += v[i];
    }
    // Working with differences from the means keeps the sums small, which matters for coordinates
    // that differ only in their last decimals.
    mu /= static_cast<double>(n);
    mv /= static_cast<double>(n);
    double suu = 0, suv = 0;
    for (std::size_t i = 0; i < n; ++i) {
        suu += (u[i] - mu) * (u[i] - mu);
        suv += (u[i] - mu) * (v[i] - mv);
    }
    // The spread is zero when all U are equal, and the slope would then be a division by zero.
    if (!(suu > 0)) return false;
    slope = suv / suu;
    intercept = mv - slope * mu;
    return true;
}

}  // namespace

double DistanceM(double lon1, double lat1, double lon2, double lat2) {
    // The same arithmetic as the track's distances.
    TGPSPos a, b;
    a.Lon = lon1;
    a.Lat = lat1;
    b.Lon = lon2;
    b.Lat = lat2;
    // DistanceTo gives kilometres.
    return a.DistanceTo(b) * 1000;
}

TReferenceFit FitReferencePoints(const std::vector<TReferencePoint>& points, int surfaceHeight) {
    TReferenceFit fit;
    std::vector<double> xs, ys, lons, lats;
    // On a surface 400 rows high, row 399 becomes 0 and row 0 becomes 399, so latitude grows with
    // the flipped row and a picture with north up has a positive slope.
    for (const TReferencePoint& p : points) {
        xs.push_back(p.X);
        // Rows counted upwards from the bottom row, which the calibration refers to.
        ys.push_back((surfaceHeight - 1) - p.Y);
        lons.push_back(p.Lon);
        lats.push_back(p.Lat);
    }
    double lonPerPixel = 0, lon0 = 0, latPerPixel = 0, lat0 = 0;
    // The default Problem, TooFewPoints, goes back when either axis has no spread, even if the
    // other one could be fitted.
    if (!FitLine(xs, lons, lonPerPixel, lon0) || !FitLine(ys, lats, latPerPixel, lat0)) return fit;
    if (lonPerPixel == 0 || latPerPixel == 0) {
        fit.Problem = TFitProblem::ZeroScale;
        return fit;
    }
    if (!(lonPerPixel > 0) || !(latPerPixel > 0)) {
        fit.Problem = TFitProblem::Mirrored;
        return fit;
    }
    fit.Calibration.OffLaenge = lon0;
    fit.Calibration.OffBreite = lat0;
    // The fit gives degrees per pixel and the calibration holds pixels per degree: 0.001 becomes
    // 1000. The zero and sign checks above must come before this division.
    fit.Calibration.ScaleX = 1 / lonPerPixel;
    fit.Calibration.ScaleY = 1 / latPerPixel;
    fit.Problem = CalibrationProblem(fit.Calibration);
    if (!fit.Ok()) return fit;
    double sum = 0;
    // Goes through PixelToGeo, so the residuals show what the calibration does with the original
    // surface pixels and not with the flipped rows.
    for (const TReferencePoint& p : points) {
        const TPointD at = PixelToGeo(fit.Calibration, surfaceHeight, p.X, p.Y);
        const double r = DistanceM(at.X, at.Y, p.Lon, p.Lat);
        fit.ResidualsM.push_back(r);
        sum += r * r;
    }
    fit.RmsM = std::sqrt(sum / static_cast<double>(points.size()));
    return fit;
}

bool FitAffine(const std::vector<TReferencePoint>& points, TAffine& affine) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    // Centred on the points' mean, the normal equations of the two slopes are a 2 x 2 system.
    double mx = 0, my = 0, mlon = 0, mlat = 0;
    for (const TReferencePoint& p : points) {
        mx += p.X;
        my += p.Y;
        mlon += p.Lon;
        mlat += p.Lat;
    }
    const double count = static_cast<double>(n);
    mx /= count;
    my /= count;
    mlon /= count;
    mlat /= count;
    double sxx = 0, sxy = 0, syy = 0, sxLon = 0, syLon = 0, sxLat = 0, syLat = 0;
    for (const TReferencePoint& p : points) {
        const double dx = p.X - mx, dy = p.Y - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
        sxLon += dx * (p.Lon - mlon);
        syLon += dy * (p.Lon - mlon);
        sxLat += dx * (p.Lat - mlat);
        syLat += dy * (p.Lat - mlat);
    }
    // Zero when the points lie on one line, since sxy * sxy then equals sxx * syy. The threshold
    // grows with that product, so nearly straight sets are refused at larger pixel spreads too.
    const double det = sxx * syy - sxy * sxy;
    // On one line (or nearly): no placement follows from the points.
    if (!(det > 1e-9 * std::max(1.0, sxx * syy))) return false;
    // Cramer's rule on the two centred equations; the latitude slopes further down share the same
    // determinant.
    affine.A = (sxLon * syy - syLon * sxy) / det;
    affine.B = (syLon * sxx - sxLon * sxy) / det;
    // The fitted plane passes through the mean of the points, which gives the constant term.
    affine.C = mlon - affine.A * mx - affine.B * my;
    affine.D = (sxLat * syy - syLat * sxy) / det;
    affine.E = (syLat * sxx - sxLat * sxy) / det;
    affine.F = mlat - affine.D * mx - affine.E * my;
    return true;
}

double DeviationPx(const TAffine& a, const TMapCalibration& c, int width, int height, int surfaceHeight) {
    double worst = 0;
    // The outer corners of the picture.
    for (const double x : {-0.5, width - 0.5}) {
        for (const double y : {-0.5, height - 0.5}) {
            const double lon = a.A * x + a.B * y + a.C;
            const double lat = a.D * x + a.E * y + a.F;
            const TPointD p = GeoToPixel(c, surfaceHeight, lon, lat);
            worst = std::max(worst, std::hypot(p.X - x, p.Y - y));
        }
    }
    return worst;
}

TAffineCalibration CalibrationFromAffine(const TAffine& a, int width, int height, int surfaceHeight,
                                         double tolerancePx) {
    TAffineCalibration result;
    // A pixel must span some longitude and some latitude ...
    if (a.A == 0 || a.E == 0) {
        result.Problem = TFitProblem::ZeroScale;
        return result;
    }
    // ... east growing to the right and north upwards.
    if (!(a.A > 0) || !(a.E < 0)) {
        result.Problem = TFitProblem::Mirrored;
        return result;
    }
    // Dropping the cross terms about the centre is the least-squares fit over
    // the picture's symmetric corners.
    const double xc = (width - 1) / 2.0;
    // The middle between the outer edges -0.5 and height - 0.5; a picture 100 rows high has it at
    // 49.5.
    const double yc = (height - 1) / 2.0;
    TMapCalibration& c = result.Calibration;
    c.ScaleX = 1 / a.A;
    c.OffLaenge = a.B == 0 ? a.C : a.C + a.B * yc;
    c.ScaleY = -1 / a.E;
    // Moves the latitude from row 0 to the bottom row of the surface, which may lie below the
    // picture. With F = 48, E = -0.001, D = 0 and 101 rows it is 48 - 0.1 = 47.9.
    c.OffBreite = (a.D == 0 ? a.F : a.F + a.D * xc) + a.E * (surfaceHeight - 1);
    // Without cross terms the calibration matches the placement, so the deviation stays 0.
    if (a.B != 0 || a.D != 0) {
        result.DeviationPx = DeviationPx(a, c, width, height, surfaceHeight);
        result.Rotated = result.DeviationPx > tolerancePx;
    }
    result.Problem = CalibrationProblem(c);
    return result;
}

TFitProblem CalibrationProblem(const TMapCalibration& c) {
    // Comes before the range check, so that scales that are not finite or not positive are
    // reported as Unusable and not as OutOfRange.
    if (!std::isfinite(c.OffLaenge) || !std::isfinite(c.OffBreite) || !std::isfinite(c.ScaleX) ||
        !std::isfinite(c.ScaleY) || !(c.ScaleX > 0) || !(c.ScaleY > 0)) {
        return TFitProblem::Unusable;
    }
    if (!ScaleInRange(c.ScaleX) || !ScaleInRange(c.ScaleY)) return TFitProblem::OutOfRange;
    return TFitProblem::None;
}

bool IsUsableCalibration(const TMapCalibration& c) { return CalibrationProblem(c) == TFitProblem::None; }

}  // namespace velomar
