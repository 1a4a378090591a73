/*
 * Checks a tile server's address template and fills it in for one tile. CheckTileUrl and TileUrl
 * both go through Walk, which splits the template into plain pieces and placeholder names, so they
 * agree on what a placeholder is. TileUrl reports no problems itself, so a template should pass
 * CheckTileUrl first.
 */
#include "map/tile_url.h"

#include "platform/errors.h"

namespace velomar {

namespace {

constexpr std::size_t kMaxTemplate = 2000;

// substr cuts at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Calls Take(placeholder) for each {…} of Template and Text(piece) for what lies between;
// false at a brace left open.
template <typename TText, typename TTake>
bool Walk(std::string_view templ, TText text, TTake take) {
    std::size_t at = 0;
    while (at < templ.size()) {
        const std::size_t open = templ.find('{', at);
        // For "a{z}b" the calls are text("a"), take("z"), text("b"). The piece may be empty, and
        // it has been handed over even when the brace after it turns out to be open.
        text(templ.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos) return true;
        const std::size_t close = templ.find('}', open);
        if (close == std::string_view::npos) return false;
        take(templ.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return true;
}

}  // namespace

TTileUrlProblem CheckTileUrl(std::string_view templ) {
    if (templ.size() > kMaxTemplate) return TTileUrlProblem::TooLong;
    if (!StartsWith(templ, "http://") && !StartsWith(templ, "https://")) return TTileUrlProblem::NotHttp;
    bool z = false, x = false, y = false, unknown = false;
    const bool closed = Walk(
        templ, [](std::string_view) {},
        [&](std::string_view name) {
            if (name == "z") z = true;
            else if (name == "x") x = true;
            else if (name == "y" || name == "-y") y = true;
            else if (name != "s") unknown = true;
        });
    // Comes before the check for missing ones, so a misspelt name such as {zoom} is reported as
    // unknown. A brace left open counts as unknown too.
    if (!closed || unknown) return TTileUrlProblem::UnknownPlaceholder;
    if (!z || !x || !y) return TTileUrlProblem::MissingPlaceholder;
    return TTileUrlProblem::None;
}

std::string TileUrlProblemText(TTileUrlProblem problem, std::string_view templ) {
    const std::string shown(Excerpt(templ));
    switch (problem) {
    case TTileUrlProblem::None: return {};
    case TTileUrlProblem::NotHttp:
        return FormatMessage("Die Adresse %s des Kachelservers beginnt nicht mit http:// oder https://.", shown);
    case TTileUrlProblem::MissingPlaceholder:
        return FormatMessage("Der Adresse %s des Kachelservers fehlt einer der Platzhalter {z}, {x} und {y}.", shown);
    case TTileUrlProblem::UnknownPlaceholder:
        return FormatMessage("Die Adresse %s des Kachelservers enth\xE4lt einen unbekannten Platzhalter; bekannt "
                             "sind {z}, {x}, {y}, {-y} und {s}.",
                             shown);
    case TTileUrlProblem::TooLong: return "Die Adresse des Kachelservers ist zu lang.";
    }
    return {};
}

std::string TileUrl(std::string_view templ, const TTileId& tile, const std::vector<std::string>& subdomains) {
    static const std::vector<std::string> kDefaultSubdomains = {"a", "b", "c"};
    // The pool is never empty, so the remainder taken for {s} never divides by zero.
    const std::vector<std::string>& pool = subdomains.empty() ? kDefaultSubdomains : subdomains;
    std::string url;
    url.reserve(templ.size() + 16);
    Walk(
        templ, [&](std::string_view piece) { url += piece; },
        [&](std::string_view name) {
            // An unknown name adds nothing to the address. For {s}, column plus row picks the
            // host: tile 5, 2 with three hosts gives 7 % 3 = 1, the second. The same tile thus
            // keeps its host from call to call, while neighbours in a row or column go to
            // different ones if there are several.
            if (name == "z") url += std::to_string(tile.Z);
            else if (name == "x") url += std::to_string(tile.X);
            else if (name == "y") url += std::to_string(tile.Y);
            else if (name == "-y") url += std::to_string(FlippedRow(tile.Z, tile.Y));
            else if (name == "s") url += pool[(static_cast<std::size_t>(tile.X) + static_cast<std::size_t>(tile.Y)) % pool.size()];
        });
    return url;
}

}  // namespace velomar
