// Feeds arbitrary bytes to the readers of other programs' calibrations (world
// files, OziExplorer map files, KML ground overlays) and of typed degrees, and
// the fits over what they read: whatever the input, a fit answers a usable
// calibration or says why not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/degree_text.h"
#include "map/geo_fit.h"
#include "map/kml_overlay.h"
#include "map/kml_text.h"
#include "map/ozi_map_file.h"
#include "map/world_file.h"

namespace {

void CheckAffine(const velomar::TAffine& affine) {
    for (const int surfaceHeight : {1, 600, 40000}) {
        const velomar::TAffineCalibration c = velomar::CalibrationFromAffine(affine, 800, 600, surfaceHeight, 0.5);
        if (c.Problem == velomar::TFitProblem::None && !velomar::IsUsableCalibration(c.Calibration)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    velomar::TAffine affine;
    if (velomar::ParseWorldFile(text, 800, 600, affine) == velomar::TWorldFileProblem::None) CheckAffine(affine);

    const velomar::TOziMap map = velomar::ParseOziMap(text);
    if (map.Problem == velomar::TOziProblem::None) {
        if (map.Points.size() < 2) __builtin_trap();
        const velomar::TReferenceFit fit = velomar::FitReferencePoints(map.Points, 600);
        if (fit.Ok()) {
            if (!velomar::IsUsableCalibration(fit.Calibration)) __builtin_trap();
            if (fit.ResidualsM.size() != map.Points.size()) __builtin_trap();
        }
        if (velomar::FitAffine(map.Points, affine)) CheckAffine(affine);
    }

    // Each overlay the reader completes is offered; the first one taken, the
    // third or none at all.
    for (const int taken : {1, 3, 0}) {
        int offered = 0;
        velomar::TKmlOverlay overlay;
        const velomar::TKmlProblem problem = velomar::FindGroundOverlay(
            text, [&](std::string_view) { return ++offered == taken; }, overlay);
        if (problem == velomar::TKmlProblem::None) {
            if (offered != taken) __builtin_trap();
            if (velomar::OverlayAffine(overlay, 800, 600, affine)) CheckAffine(affine);
        } else if (taken != 0 && offered >= taken) {
            __builtin_trap();
        }
    }
    if (velomar::HrefFileName(text).size() > text.size()) __builtin_trap();
    double number = 0;
    if (velomar::ReadKmlNumber(text, number) && !std::isfinite(number)) __builtin_trap();

    double degrees = 0;
    for (const velomar::TAxis axis : {velomar::TAxis::Latitude, velomar::TAxis::Longitude}) {
        if (velomar::ParseDegrees(text, axis, degrees)) {
            const double limit = axis == velomar::TAxis::Latitude ? 90 : 180;
            if (!(std::abs(degrees) <= limit)) __builtin_trap();
        }
    }
    return 0;
}
