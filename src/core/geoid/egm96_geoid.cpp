/*
 * Opens PROJ's geoid grid on first use and fills a table with the node values a set of tracks
 * needs. TableFor first checks that some position lacks a separation, so PROJ is not started for
 * nothing; it then registers the tracks and lets the table fetch its nodes through Nodes. Opening
 * is tried once per object: success or failure is remembered in the shift pointer, and the reason
 * for a failure in the problem text.
 */
#include "geoid/egm96_geoid.h"

#include <proj.h>

#include <cmath>
#include <limits>

namespace velomar {

namespace {

constexpr double kDegToRad = 0.017453292519943296;

// PROJ's messages are not the user's: its problems come back through Problem().
void Silent(void*, int, const char*) {}

}  // namespace

std::string GeoidMissingText(const std::string& problem, const std::string& fallback) {
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the "b" of "gbar" is one.
    return "Das Geoid EGM96 ist nicht verf\xFC" "gbar (" + std::string(TEgm96Geoid::kGridName) +
           " aus dem Paket proj-data: " + problem + "). Die H\xF6hen der NMEA-Positionen ohne Geoid-Angabe " +
           fallback + ".";
}

TEgm96Geoid::TEgm96Geoid(std::vector<std::string> searchPaths, std::string gridName)
    : searchPaths_(std::move(searchPaths)), gridName_(std::move(gridName)) {}

TEgm96Geoid::~TEgm96Geoid() {
    // The transformation was created in the context, so it goes first. Both pointers are null if
    // the grid was never asked for.
    if (shift_ != nullptr) proj_destroy(shift_);
    if (context_ != nullptr) proj_context_destroy(context_);
}

bool TEgm96Geoid::Open() {
    if (tried_) return shift_ != nullptr;
    // Set before the work starts, because the trial point below calls SeparationAt, which calls
    // Open again; that inner call must return at once instead of recursing.
    tried_ = true;
    context_ = proj_context_create();
    if (context_ == nullptr) {
        problem_ = "PROJ startet nicht";
        return false;
    }
    proj_log_func(context_, nullptr, Silent);
    // The context is configured before the transformation is created in it. With the network off,
    // a missing grid is an error and not a download.
    proj_context_set_enable_network(context_, 0);
    if (!searchPaths_.empty()) {
        std::vector<const char*> paths;
        for (const std::string& path : searchPaths_) paths.push_back(path.c_str());
        proj_context_set_search_paths(context_, static_cast<int>(paths.size()), paths.data());
    }
    const std::string definition = "+proj=vgridshift +grids=" + gridName_ + " +multiplier=1";
    shift_ = proj_create(context_, definition.c_str());
    // The grid may only be opened by the first point: ask for one.
    if (shift_ != nullptr && !std::isfinite(SeparationAt(0, 0))) {
        // A transformation without an answer at the trial point counts as no grid. The null
        // pointer is what later calls of Open go by.
        proj_destroy(shift_);
        shift_ = nullptr;
    }
    if (shift_ == nullptr) {
        const int error = proj_context_errno(context_);
        const char* text = error != 0 ? proj_context_errno_string(context_, error) : nullptr;
        problem_ = gridName_ + ": " + (text != nullptr ? text : "nicht lesbar");
        return false;
    }
    return true;
}

double TEgm96Geoid::SeparationAt(double lat, double lon) {
    if (!Open()) return std::numeric_limits<double>::quiet_NaN();
    // PROJ takes longitude first and both angles in radians. The height is 0, so the resulting z
    // is the separation alone; a failed point comes back as infinity and is turned into NaN.
    const PJ_COORD out = proj_trans(shift_, PJ_FWD, proj_coord(lon * kDegToRad, lat * kDegToRad, 0, 0));
    return std::isfinite(out.xyz.z) ? out.xyz.z : std::numeric_limits<double>::quiet_NaN();
}

bool TEgm96Geoid::Nodes(const double* lon, const double* lat, float* values, std::size_t count) {
    // Uses the transformation without testing it, so Open must have succeeded before, as TableFor
    // ensures.
    x_.resize(count);
    y_.resize(count);
    // PROJ writes its results over the inputs, so the heights must be 0 again for each block;
    // values left from the last one would be added in.
    z_.assign(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        x_[i] = lon[i] * kDegToRad;
        y_[i] = lat[i] * kDegToRad;
    }
    // The null array with count 0 means that no times are given. The result is the number of
    // points transformed, and fewer than asked fails the block.
    if (proj_trans_generic(shift_, PJ_FWD, x_.data(), sizeof(double), count, y_.data(), sizeof(double), count,
                           z_.data(), sizeof(double), count, nullptr, 0, 0) != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        // One node without a value fails the whole block; the values before it are already written
        // by then.
        if (!std::isfinite(z_[i])) return false;
        // At a node PROJ weighs that node alone, up to the last bit of the
        // place: the grid's own value is the float nearest to its answer.
        values[i] = static_cast<float>(z_[i]);
    }
    return true;
}

bool TEgm96Geoid::Needed(const TVelomarList& tracks) {
    for (int t = 0; t < tracks.Count(); ++t) {
        const TGPSPosList& track = *tracks.Get(t);
        if (track.HeightReading() != THeightReading::Nmea) continue;
        for (int i = 0; i < track.Count(); ++i) {
            // A separation of exactly 0 stands for one not given. The first such position settles
            // the answer.
            if (track.Get(i)->GeoidSep == 0) return true;
        }
    }
    return false;
}

std::unique_ptr<TGeoidTable> TEgm96Geoid::TableFor(const TVelomarList& tracks) {
    if (!Needed(tracks) || !Open()) return nullptr;
    auto table = std::make_unique<TGeoidTable>();
    for (int t = 0; t < tracks.Count(); ++t) {
        const TGPSPosList& track = *tracks.Get(t);
        if (track.HeightReading() == THeightReading::Nmea) table->NeedTrack(track);
    }
    table->Fill([this](const double* lon, const double* lat, float* values, std::size_t count) {
        return Nodes(lon, lat, values, count);
    });
    return table;
}

}  // namespace velomar
