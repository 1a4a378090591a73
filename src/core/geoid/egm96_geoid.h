#pragma once
// The geoid of EGM96 through PROJ: its grid of 15 minutes, egm96_15.gtx (in
// Debian's package proj-data), read through PROJ's vertical grid shift
// ("+proj=vgridshift +grids=egm96_15.gtx +multiplier=1", whose answer at
// height 0 is the geoid's height above the WGS 84 ellipsoid). PROJ is asked
// only for the nodes of the blocks a log's positions lie in, once per load;
// the table then answers every position without PROJ.

#include <memory>
#include <string>
#include <vector>

#include "track/geoid_table.h"
#include "track/gps.h"

struct pj_ctx;
struct PJconsts;

namespace velomar {

// Says, in German, why the automatic geoid is not there and what the heights
// take instead (Fallback ends the sentence: "... ohne Geoid-Angabe <Fallback>.").
std::string GeoidMissingText(const std::string& problem, const std::string& fallback);

class TEgm96Geoid {
public:
    static constexpr const char* kGridName = "egm96_15.gtx";

    // PROJ looks for the grid in SearchPaths, or in its own places (its
    // data folder, /usr/share/proj) when none are given; it never asks the
    // network. The grid is opened at the first table asked for. A PROJ
    // context is not thread-safe: an object serves one thread at a time.
    explicit TEgm96Geoid(std::vector<std::string> searchPaths = {}, std::string gridName = kGridName);
    ~TEgm96Geoid();
    TEgm96Geoid(const TEgm96Geoid&) = delete;
    TEgm96Geoid& operator=(const TEgm96Geoid&) = delete;

    // Whether the tracks have positions the automatic geoid is for: those of
    // tracks read as today's NMEA logs whose GGA gives no separation.
    static bool Needed(const TVelomarList& tracks);
    // The table for those positions; null when no position needs it, or when
    // the grid cannot be had (Problem says why, from then on).
    std::unique_ptr<TGeoidTable> TableFor(const TVelomarList& tracks);
    // The separation PROJ gives at a place, m (NaN where it gives none, or
    // without the grid): for checking the table against PROJ itself.
    double SeparationAt(double lat, double lon);
    // Why the grid could not be had (PROJ's words); empty while it can.
    const std::string& Problem() const { return problem_; }

private:
    bool Open();
    bool Nodes(const double* lon, const double* lat, float* values, std::size_t count);

    std::vector<std::string> searchPaths_;
    std::string gridName_;
    pj_ctx* context_ = nullptr;
    PJconsts* shift_ = nullptr;
    bool tried_ = false;
    std::string problem_;
    // The coordinates of a block's nodes as PROJ takes them, kept between blocks.
    std::vector<double> x_, y_, z_;
};

}  // namespace velomar
