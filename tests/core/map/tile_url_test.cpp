// Tile server addresses from their templates.
#include "map/tile_url.h"

#include <gtest/gtest.h>

namespace velomar {
namespace {

TEST(TileUrl, ThePlaceholdersTakeTheTile) {
    const TTileId tile{12, 2137, 1425};
    EXPECT_EQ(TileUrl("https://tile.openstreetmap.org/{z}/{x}/{y}.png", tile),
              "https://tile.openstreetmap.org/12/2137/1425.png");
    // {-y} counts rows from the south: 2^12 - 1 - 1425.
    EXPECT_EQ(TileUrl("http://tms.example/{z}/{x}/{-y}.jpg", tile), "http://tms.example/12/2137/2670.jpg");
    // {s} in turn by the tile's place: (2137 + 1425) % 3 = 1, "b"; with the server's own subdomains % 2 = 0.
    EXPECT_EQ(TileUrl("https://{s}.tile.example/{z}/{x}/{y}.png", tile), "https://b.tile.example/12/2137/1425.png");
    EXPECT_EQ(TileUrl("https://{s}.t.example/{z}/{x}/{y}", tile, {"eins", "zwei"}), "https://eins.t.example/12/2137/1425");
    // Far out in level 30 the sum of column and row does not overflow: 2 * (2^30 - 1) = 2147483646,
    // a multiple of 3, gives "a".
    EXPECT_EQ(TileUrl("https://{s}.t/{z}/{x}/{y}", {30, (1 << 30) - 1, (1 << 30) - 1}),
              "https://a.t/30/1073741823/1073741823");
}

TEST(TileUrl, TemplatesThatMakeNoAddressesSayWhy) {
    struct Case {
        const char* Template;
        TTileUrlProblem Problem;
    };
    const Case cases[] = {
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", TTileUrlProblem::None},
        {"http://localhost:8080/{z}/{x}/{-y}.png?key=1", TTileUrlProblem::None},
        {"ftp://tiles/{z}/{x}/{y}.png", TTileUrlProblem::NotHttp},
        {"/tiles/{z}/{x}/{y}.png", TTileUrlProblem::NotHttp},
        {"https://tiles/{x}/{y}.png", TTileUrlProblem::MissingPlaceholder},
        {"https://tiles/{z}/{y}.png", TTileUrlProblem::MissingPlaceholder},
        {"https://tiles/{z}/{x}.png", TTileUrlProblem::MissingPlaceholder},
        {"https://tiles/{z}/{x}/{y}/{r}.png", TTileUrlProblem::UnknownPlaceholder},
        {"https://tiles/{z}/{x}/{y.png", TTileUrlProblem::UnknownPlaceholder},
        {"", TTileUrlProblem::NotHttp},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckTileUrl(c.Template), c.Problem) << c.Template;
    EXPECT_EQ(CheckTileUrl("https://x/{z}/{x}/{y}" + std::string(3000, 'a')), TTileUrlProblem::TooLong);
    EXPECT_EQ(TileUrlProblemText(TTileUrlProblem::MissingPlaceholder, "https://tiles/{x}/{y}.png"),
              "Der Adresse https://tiles/{x}/{y}.png des Kachelservers fehlt einer der Platzhalter {z}, {x} und {y}.");
    EXPECT_EQ(TileUrlProblemText(TTileUrlProblem::None, "x"), "");
}

}  // namespace
}  // namespace velomar
