// The files that place a saved tile map picture in EPSG:3857. The numbers
// were worked out with a few lines of Python from the half world of
// 20037508.342789244 m.
#include <gtest/gtest.h>

#include "map/mercator_world_file.h"

namespace velomar {
namespace {

TEST(MercatorWorldFile, PixelSizeAndTheTopLeftPixelsCentreInMetres) {
    // Level 3: 2048 pixels a side; the corner a quarter of the way east, on the equator.
    EXPECT_EQ(MercatorWorldFileText(3, {0.25, 0.5}),
              "19567.87924100512\n0\n0\n-19567.87924100512\n-10008970.23177412\n-9783.939620502293\n");
}

TEST(MercatorWorldFile, SideFilesOfAPicture) {
    EXPECT_EQ(PrjFileNameFor("/a/b.c/track.png"), "/a/b.c/track.prj");
    EXPECT_EQ(PrjFileNameFor("/a/b.c/track"), "/a/b.c/track.prj");
    EXPECT_NE(MercatorPrjText().find("AUTHORITY[\"EPSG\",\"3857\"]]"), std::string_view::npos);
    const std::string aux = MercatorAuxXmlText();
    EXPECT_EQ(aux.rfind("<PAMDataset>", 0), 0u);
    // The WKT inside the XML without a bare quote.
    EXPECT_NE(aux.find("&quot;EPSG&quot;,&quot;3857&quot;"), std::string::npos);
    EXPECT_EQ(aux.find("\"EPSG\""), std::string::npos);
}

}  // namespace
}  // namespace velomar
