// Feeds arbitrary bytes to the readers of other programs' calibrations (world
// files, OziExplorer map files) and of typed degrees, and the fits over what
// they read: whatever the input, a fit answers a usable calibration or says why not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map/degree_text.h"
#include "map/geo_fit.h"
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

    double degrees = 0;
    for (const velomar::TAxis axis : {velomar::TAxis::Latitude, velomar::TAxis::Longitude}) {
        if (velomar::ParseDegrees(text, axis, degrees)) {
            const double limit = axis == velomar::TAxis::Latitude ? 90 : 180;
            if (!(std::abs(degrees) <= limit)) __builtin_trap();
        }
    }
    return 0;
}
