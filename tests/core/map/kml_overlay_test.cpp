// The KML reader for ground overlays: which overlay names the picture, which
// elements count, the numbers and names as they are read, damaged files and
// entity bombs, the encodings, and the placement an overlay gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "map/kml_encoding.h"
#include "map/kml_overlay.h"
#include "map/kml_text.h"
#include "test_data.h"

namespace velomar {
namespace {

std::string ReadData(const std::string& relative) {
    std::ifstream in(test::DataFile(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test for a picture of Name: ASCII letters compared without case.
TPictureNameTest Named(std::string name) {
    return [name](std::string_view fileName) {
        if (fileName.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(fileName[i]) != lower(name[i])) return false;
        }
        return true;
    };
}

// Every name asked about is kept; none is the picture's.
struct TNamesAsked {
    std::vector<std::string> Names;
    TPictureNameTest Test() {
        return [this](std::string_view name) {
            Names.emplace_back(name);
            return false;
        };
    }
};

const std::string kBox = "<LatLonBox><north>48</north><south>47</south><east>9</east><west>8</west></LatLonBox>";

std::string Overlay(const std::string& href, const std::string& placement = kBox) {
    return "<GroundOverlay><Icon><href>" + href + "</href></Icon>" + placement + "</GroundOverlay>";
}

std::string Kml(const std::string& body) { return "<kml xmlns=\"http://www.opengis.net/kml/2.2\">" + body + "</kml>"; }

TEST(KmlOverlay, FindsTheOverlayThatNamesThePicture) {
    const std::string kml = ReadData("georef/karte.kml");
    ASSERT_FALSE(kml.empty());
    TKmlOverlay o;
    ASSERT_EQ(FindGroundOverlay(kml, Named("KARTE.jpg"), o), TKmlProblem::None);
    EXPECT_EQ(o.Href, "bilder/karte.jpg");
    EXPECT_EQ(o.North, 48.0);
    EXPECT_EQ(o.South, 47.904);
    EXPECT_EQ(o.East, 8.05);
    EXPECT_EQ(o.West, 7.85);
    EXPECT_EQ(o.Rotation, 0);
    EXPECT_FALSE(o.Quad);
    ASSERT_EQ(FindGroundOverlay(kml, Named("andere.jpg"), o), TKmlProblem::None);
    EXPECT_EQ(o.North, 50);
    EXPECT_EQ(FindGroundOverlay(kml, Named("fehlt.jpg"), o), TKmlProblem::NoOverlay);
    EXPECT_EQ(FindGroundOverlay(kml.substr(0, kml.size() / 2), Named("fehlt.jpg"), o), TKmlProblem::Damaged);
    EXPECT_EQ(FindGroundOverlay("kein XML", Named("karte.jpg"), o), TKmlProblem::Damaged);
    EXPECT_EQ(FindGroundOverlay("", Named("karte.jpg"), o), TKmlProblem::Damaged);

    // The picture is asked about once for each complete overlay, in their order.
    TNamesAsked asked;
    EXPECT_EQ(FindGroundOverlay(kml, asked.Test(), o), TKmlProblem::NoOverlay);
    EXPECT_EQ(asked.Names, (std::vector<std::string>{"andere.jpg", "karte.jpg"}));
}

TEST(KmlOverlay, TheHrefNamesAFileByItsNameAlone) {
    struct Case {
        const char* Href;
        const char* Name;
    };
    const Case cases[] = {
        {"karte.jpg", "karte.jpg"},
        {" \t\nbilder/karte.jpg\r\n ", "karte.jpg"},
        {"file:///C:/Meine%20Karten/Stadt%20Plan.png?x=1", "Stadt Plan.png"},
        {"C:\\Karten\\karte.jpg", "karte.jpg"},
        {"karte.jpg?dir=/a/b", "karte.jpg"},   // the query goes before the folders
        {"a%2Fb%5Ckarte.jpg", "karte.jpg"},     // escaped folders are folders too
        {"k%C3%A4rte.jpg", "k\xC3\xA4rte.jpg"},  // UTF-8 escaped: ä
        {"%41%4", "A%4"},                       // an escape needs two characters after the "%"
        {"100%", "100%"},
        // Unchecked digits: "zz" is 0x7A and 0x7A, the byte (0x7A << 4 | 0x7A) & 0xFF = 0xFA;
        // "%g1" is (0x67 << 4 | 1) & 0xFF = 0x71, "q".
        {"%zz", "\xFA"},
        {"%g1", "q"},
        {"\xE3\x80\x80karte.jpg\xC2\xA0", "karte.jpg"},  // ideographic and no-break space trimmed
        {"", ""},
        {"bilder/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HrefFileName(c.Href), c.Name) << c.Href;
}

// The box and corners read from one overlay (the picture "k.jpg").
struct TReadCase {
    const char* What;
    std::string Kml;
    TKmlProblem Problem;
    TKmlOverlay Expected;  // when found
};

TKmlOverlay Box(double north, double south, double east, double west, double rotation = 0) {
    TKmlOverlay o;
    o.North = north;
    o.South = south;
    o.East = east;
    o.West = west;
    o.Rotation = rotation;
    return o;
}

TKmlOverlay Corners(std::vector<double> lonLat, bool quad = true) {
    TKmlOverlay o;
    o.Quad = quad;
    for (int i = 0; i < 4; ++i) {
        o.QuadLon[i] = lonLat[2 * i];
        o.QuadLat[i] = lonLat[2 * i + 1];
    }
    return o;
}

void ExpectSame(double expected, double actual, const char* what) {
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << what;
    else EXPECT_EQ(expected, actual) << what;
}

TEST(KmlOverlay, OnlyTheOverlaysOwnElementsCountAsTheyAreRead) {
    const std::string quad = "<gx:LatLonQuad><coordinates>1,1 2,1 2,2 1,2</coordinates></gx:LatLonQuad>";
    const std::string ns =
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">";
    const TReadCase cases[] = {
        {"plain box", Kml(Overlay("k.jpg")), TKmlProblem::None, Box(48, 47, 9, 8)},
        {"a rotation", Kml(Overlay("k.jpg", "<LatLonBox><rotation>12.5</rotation><north>48</north><south>47</south>"
                                            "<east>9</east><west>8</west></LatLonBox>")),
         TKmlProblem::None, Box(48, 47, 9, 8, 12.5)},
        {"three edges are no box",
         Kml(Overlay("k.jpg", "<LatLonBox><north>48</north><south>47</south><east>9</east></LatLonBox>")),
         TKmlProblem::NoOverlay, {}},
        // Each edge read counts: north twice and no west make four.
        {"an edge given twice counts twice",
         Kml(Overlay("k.jpg", "<LatLonBox><north>48</north><north>49</north><south>47</south><east>9</east>"
                              "</LatLonBox>")),
         TKmlProblem::None, Box(49, 47, 9, 0)},
        // A text that is no number counts not, but leaves the edge at 0.
        {"a bad edge after a good one",
         Kml(Overlay("k.jpg", "<LatLonBox><north>48</north><north>x</north><south>47</south><east>9</east>"
                              "<west>8</west></LatLonBox>")),
         TKmlProblem::None, Box(0, 47, 9, 8)},
        {"edges too large or not a number count not",
         Kml(Overlay("k.jpg", "<LatLonBox><north>1e400</north><south>nan</south><east>inf</east><west>8</west>"
                              "<north>48</north><south>47</south><east>9</east></LatLonBox>")),
         TKmlProblem::None, Box(48, 47, 9, 8)},
        {"an edge below another element is none",
         Kml(Overlay("k.jpg", "<LatLonBox><x><west>8</west></x><north>48</north><south>47</south><east>9</east>"
                              "</LatLonBox>")),
         TKmlProblem::NoOverlay, {}},
        {"an Icon below another element is none",
         Kml("<GroundOverlay><Folder><Icon><href>k.jpg</href></Icon></Folder>" + kBox + "</GroundOverlay>"),
         TKmlProblem::NoOverlay, {}},
        {"the last href counts", Kml("<GroundOverlay><Icon><href>k.jpg</href><href>m.jpg</href></Icon>" + kBox +
                                     "</GroundOverlay>"),
         TKmlProblem::NoOverlay, {}},
        {"an overlay within an overlay is not read",
         Kml("<GroundOverlay><Icon><href>m.jpg</href></Icon><Folder>" + Overlay("k.jpg") + "</Folder>" +
             "</GroundOverlay>"),
         TKmlProblem::NoOverlay, {}},
        {"an overlay deep in folders is",
         Kml("<Document><Folder><Folder>" + Overlay("k.jpg") + "</Folder></Folder></Document>"),
         TKmlProblem::None, Box(48, 47, 9, 8)},
        {"names with namespace prefixes",
         "<k:kml xmlns:k=\"http://www.opengis.net/kml/2.2\"><k:GroundOverlay><k:Icon><k:href>k.jpg</k:href></k:Icon>"
         "<k:LatLonBox><k:north>48</k:north><k:south>47</k:south><k:east>9</k:east><k:west>8</k:west></k:LatLonBox>"
         "</k:GroundOverlay></k:kml>",
         TKmlProblem::None, Box(48, 47, 9, 8)},
        {"numbers as C reads them, and white space",
         Kml(Overlay(" k.jpg ", "<LatLonBox><north> 4.8e1\n</north><south>\xE2\x80\x89+47\xE2\x80\x89</south>"
                                "<east>.9E+1</east><west>\xE2\x88\x92" "8</west></LatLonBox>")),
         TKmlProblem::None, Box(48, 47, 9, -8)},
        {"text with comments, CDATA and entities",
         "<!DOCTYPE kml [<!ENTITY n \"48\">]><kml><GroundOverlay><Icon><href><![CDATA[k.]]><!-- x -->jpg</href>"
         "</Icon><LatLonBox><north>&n;</north><south>&#52;7</south><east>9<?pi x?></east><west>8</west></LatLonBox>"
         "</GroundOverlay></kml>",
         TKmlProblem::None, Box(48, 47, 9, 8)},
        {"corners", ns + Overlay("k.jpg", quad) + "</kml>", TKmlProblem::None, Corners({1, 1, 2, 1, 2, 2, 1, 2})},
        // Tuples apart by any Unicode white space: ideographic space, no-break
        // space, line separator, next line; heights are left out.
        {"corners apart by white space",
         ns + Overlay("k.jpg", "<gx:LatLonQuad><coordinates>\n1,1,0\xE3\x80\x80" "2,1,0\xC2\xA0" "2,2\xE2\x80\xA8"
                               "1,2\xC2\x85</coordinates></gx:LatLonQuad>") +
             "</kml>",
         TKmlProblem::None, Corners({1, 1, 2, 1, 2, 2, 1, 2})},
        {"three corners are none",
         ns + Overlay("k.jpg", "<gx:LatLonQuad><coordinates>1,1 2,1 2,2</coordinates></gx:LatLonQuad>") + "</kml>",
         TKmlProblem::NoOverlay, {}},
        {"five corners are none",
         ns + Overlay("k.jpg", "<gx:LatLonQuad><coordinates>1,1 2,1 2,2 1,2 1,1</coordinates></gx:LatLonQuad>") +
             "</kml>",
         TKmlProblem::NoOverlay, {}},
        // The second list has four tuples of which two are good: the corners
        // stay, each overwritten as far as it was read (6 then "x" as 0; "8"
        // has no comma and is not read).
        {"a bad list after a good one",
         ns + Overlay("k.jpg", "<gx:LatLonQuad><coordinates>1,1 2,1 2,2 1,2</coordinates>"
                               "<coordinates>5,5 6,x 7,7 8</coordinates></gx:LatLonQuad>") +
             "</kml>",
         TKmlProblem::None, Corners({5, 5, 6, 0, 7, 7, 1, 2})},
        {"an undeclared prefix damages", Kml(Overlay("k.jpg", quad)), TKmlProblem::Damaged, {}},
        {"an element within a text damages", Kml(Overlay("k<b/>.jpg")), TKmlProblem::Damaged, {}},
        {"an element within an edge damages",
         Kml(Overlay("k.jpg", "<LatLonBox><north>4<b>8</b></north><south>47</south><east>9</east><west>8</west>"
                              "</LatLonBox>")),
         TKmlProblem::Damaged, {}},
        {"damage after the overlay does not count", "<kml>" + Overlay("k.jpg") + "<a></b>", TKmlProblem::None,
         Box(48, 47, 9, 8)},
        {"damage before it does", "<kml>" + Overlay("m.jpg") + "<a></b>" + Overlay("k.jpg"), TKmlProblem::Damaged, {}},
        {"damage within it does", "<kml>" + Overlay("k.jpg").substr(0, 60), TKmlProblem::Damaged, {}},
        {"XML 1.0 only", "<?xml version=\"1.1\"?>" + Kml(Overlay("k.jpg")), TKmlProblem::Damaged, {}},
        // UTF-8 is taken whole: a wrong byte even after the overlay damages the
        // file, a character cut off by its end does not.
        {"a byte that is no UTF-8", Kml(Overlay("k.jpg")) + "<!-- \xFF -->", TKmlProblem::Damaged, {}},
        {"a character cut off at the end", Kml(Overlay("k.jpg")) + "\xE2\x82", TKmlProblem::None, Box(48, 47, 9, 8)},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.What);
        TKmlOverlay o;
        ASSERT_EQ(FindGroundOverlay(c.Kml, Named("k.jpg"), o), c.Problem);
        if (c.Problem != TKmlProblem::None) continue;
        EXPECT_EQ(o.Quad, c.Expected.Quad);
        ExpectSame(c.Expected.North, o.North, "north");
        ExpectSame(c.Expected.South, o.South, "south");
        ExpectSame(c.Expected.East, o.East, "east");
        ExpectSame(c.Expected.West, o.West, "west");
        ExpectSame(c.Expected.Rotation, o.Rotation, "rotation");
        for (int i = 0; i < 4; ++i) {
            ExpectSame(c.Expected.QuadLon[i], o.QuadLon[i], "corner longitude");
            ExpectSame(c.Expected.QuadLat[i], o.QuadLat[i], "corner latitude");
        }
    }
}

TEST(KmlOverlay, DeclaredEncodingsAreRead) {
    struct Case {
        const char* Encoding;
        std::string Href;
        const char* Name;  // UTF-8
    };
    const Case cases[] = {
        {"windows-1252", "Stra\xDF" "e \x80\x81.jpg", "Stra\xC3\x9F" "e \xE2\x82\xAC\xC2\x81.jpg"},  // ß, €, U+0081
        {"CP1252", "\x9C.jpg", "\xC5\x93.jpg"},                                                  // œ
        {"ISO-8859-1", "k\xE4rte\x80.jpg", "k\xC3\xA4rte\xC2\x80.jpg"},                          // ä, U+0080
        {"latin1", "k\xE4rte.jpg", "k\xC3\xA4rte.jpg"},
        {"ISO-8859-15", "\xA4.jpg", "\xE2\x82\xAC.jpg"},  // € where Latin-1 has ¤
        {"windows-1255", "\xE0\xC8.jpg", "\xD7\x90\xD6\xB8.jpg"},  // alef with qamats
        {"UTF-8", "k\xC3\xA4rte.jpg", "k\xC3\xA4rte.jpg"},
        {"utf8", "k\xC3\xA4rte.jpg", "k\xC3\xA4rte.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Encoding);
        const std::string kml =
            "<?xml version=\"1.0\" encoding=\"" + std::string(c.Encoding) + "\"?>" + Kml(Overlay(c.Href));
        TNamesAsked asked;
        TKmlOverlay o;
        EXPECT_EQ(FindGroundOverlay(kml, asked.Test(), o), TKmlProblem::NoOverlay);
        EXPECT_EQ(asked.Names, std::vector<std::string>{c.Name});
    }
    TKmlOverlay o;
    const std::string unknown = "<?xml version=\"1.0\" encoding=\"x-unbekannt\"?>" + Kml(Overlay("k.jpg"));
    EXPECT_EQ(FindGroundOverlay(unknown, Named("k.jpg"), o), TKmlProblem::Damaged);
    // UTF-16 with its byte order mark.
    std::string utf16 = "\xFF\xFE";
    for (const char c : Kml(Overlay("k.jpg"))) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(FindGroundOverlay(utf16, Named("k.jpg"), o), TKmlProblem::None);
    EXPECT_EQ(o.North, 48);
}

TEST(KmlEncoding, Utf8ByItsNames) {
    // Checked as UTF-8 throughout: "UTF-8" but for case, "-" and "_" before its last letter.
    for (const char* name : {"UTF-8", "utf8", "UTF_8", "-utf-8", "U-T-F-8"}) EXPECT_TRUE(IsUtf8Name(name)) << name;
    for (const char* name : {"UTF8-", "UTF-8_", "UTF.8", "UTF-16", "UTF", ""}) EXPECT_FALSE(IsUtf8Name(name)) << name;
}

long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST(KmlOverlay, AnEntityBombEndsSoonInLittleMemory) {
    // Ten to the ninth "lol", three gigabytes, if it were expanded; once in
    // the href, once in an element that is not read.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE kml [\n<!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        bomb += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&lol" + std::to_string(i - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n";
    for (const std::string& body : {Kml(Overlay("&lol9;")), Kml("<name>&lol9;</name>" + Overlay("m.jpg"))}) {
        // Start the peak afresh (a process may reset its own).
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = PeakResidentKiB();
        const auto start = std::chrono::steady_clock::now();
        TKmlOverlay o;
        EXPECT_EQ(FindGroundOverlay(bomb + body, Named("k.jpg"), o), TKmlProblem::Damaged);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (before > 0) {
            EXPECT_LT(PeakResidentKiB() - before, 64 * 1024);
        }
    }
}

TEST(KmlNumber, IsReadAsTheCLocaleWritesIt) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Text;
        bool Ok;
        double Value;  // also when not Ok: what the edge is left at
    };
    const Case cases[] = {
        {"48", true, 48},
        {" 47.904\t", true, 47.904},
        {"-8", true, -8},
        {"\xE2\x88\x92" "8", true, -8},  // U+2212
        {"+9", true, 9},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1E3", true, 1000},
        {"2e-3", true, 0.002},
        {"1e\xE2\x88\x92" "1", true, 0.1},
        {"00012", true, 12},
        {"-0", true, -0.0},
        {"1e-310", true, 1e-310},  // below the normal doubles, still one
        {"1e400", false, inf},
        {"-1e400", false, -inf},
        {"1e-400", false, 0},
        {"0e-400", true, 0},
        {"inf", false, inf},
        {"-INF", false, -inf},
        {"NaN", false, nan},
        {"-nan", false, 0},
        {"infinity", false, 0},
        {"1,5", false, 0},
        {"1 5", false, 0},
        {"0x10", false, 0},
        {"1e", false, 0},
        {".", false, 0},
        {"--1", false, 0},
        {"\xEF\xBC\x91", false, 0},  // a fullwidth one
        {"", false, 0},
        {"\xC2\xA0", false, 0},
    };
    for (const Case& c : cases) {
        double value = 1234;
        EXPECT_EQ(ReadKmlNumber(c.Text, value), c.Ok) << c.Text;
        ExpectSame(c.Value, value, c.Text);
        if (c.Value == 0) {
            EXPECT_EQ(std::signbit(value), std::signbit(c.Value)) << c.Text;
        }
    }
}

TEST(KmlOverlay, TheBoxHoldsThePicturesOuterEdges) {
    TKmlOverlay box;
    box.North = 48.0;
    box.South = 47.904;
    box.East = 8.05;
    box.West = 7.85;
    TAffine a;
    ASSERT_TRUE(OverlayAffine(box, 800, 600, a));
    // 0.2 / 800 and 0.096 / 600 degrees a pixel; the top-left centre half a pixel inside.
    EXPECT_NEAR(a.A, 0.00025, 1e-15);
    EXPECT_NEAR(a.E, -0.00016, 1e-15);
    EXPECT_NEAR(a.C, 7.850125, 1e-12);
    EXPECT_NEAR(a.F, 47.99992, 1e-12);
    EXPECT_EQ(a.B, 0);
    EXPECT_EQ(a.D, 0);
    // Turned by 90 degrees: the picture's x axis points north.
    box.Rotation = 90;
    ASSERT_TRUE(OverlayAffine(box, 800, 600, a));
    EXPECT_NEAR(a.A, 0, 1e-15);
    EXPECT_GT(a.D, 0);
    // Corners of a quad: lower left, lower right, upper right, upper left.
    TKmlOverlay quad;
    quad.Quad = true;
    const double lon[] = {7.85, 8.05, 8.05, 7.85}, lat[] = {47.904, 47.904, 48.0, 48.0};
    for (int i = 0; i < 4; ++i) {
        quad.QuadLon[i] = lon[i];
        quad.QuadLat[i] = lat[i];
    }
    ASSERT_TRUE(OverlayAffine(quad, 800, 600, a));
    EXPECT_NEAR(a.A, 0.00025, 1e-15);
    EXPECT_NEAR(a.C, 7.850125, 1e-12);
    EXPECT_NEAR(a.B, 0, 1e-15);
    box.Rotation = 0;
    box.East = box.West;
    EXPECT_FALSE(OverlayAffine(box, 800, 600, a));
}

}  // namespace
}  // namespace velomar
