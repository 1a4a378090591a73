#pragma once
// The address of a tile on a tile server, from a template such as
// "https://{s}.tile.example.org/{z}/{x}/{y}.png": {z} the zoom level, {x} the
// column, {y} the row from the north, {-y} the row from the south (TMS), {s}
// one of the server's subdomains. No Qt here.

#include <string>
#include <string_view>
#include <vector>

#include "map/web_mercator.h"

namespace velomar {

enum class TTileUrlProblem {
    None,
    NotHttp,             // neither http:// nor https://
    MissingPlaceholder,  // {z}, {x} or {y} (or {-y}) missing
    UnknownPlaceholder,  // a {…} the template language does not know, or a brace left open
    TooLong,
};

// What is wrong with Template (None when it makes addresses).
TTileUrlProblem CheckTileUrl(std::string_view templ);

// The German text for a problem, naming the template (Windows-1252).
std::string TileUrlProblemText(TTileUrlProblem problem, std::string_view templ);

// The address of Tile by a checked template; {s} is taken in turn from
// Subdomains by the tile's place, "a", "b", "c" when none are given.
std::string TileUrl(std::string_view templ, const TTileId& tile, const std::vector<std::string>& subdomains = {});

}  // namespace velomar
