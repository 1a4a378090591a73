#include "map/kml_overlay.h"

// The limits against entities that expand without end are declared only when
// XML_DTD is; Debian's expat is built with it.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "map/kml_encoding.h"
#include "map/kml_text.h"

namespace velomar {

namespace {

// Between a namespace and a local name in the names expat reports: a character
// that XML text cannot hold, so no namespace name contains it.
constexpr XML_Char kNamespaceSeparator = '\x01';
// Input is handed to expat in pieces of this size (its length is an int).
constexpr std::size_t kParsePiece = std::size_t{1} << 28;
// Entities may expand to this much text before their growth is limited: then
// to no more than the file itself once more.
constexpr unsigned long long kEntityAllowance = 8ull << 20;
constexpr float kEntityGrowth = 2.0f;

std::string_view LocalName(const XML_Char* name) {
    const std::string_view full(name);
    const std::size_t separator = full.rfind(kNamespaceSeparator);
    return separator == std::string_view::npos ? full : full.substr(separator + 1);
}

int XMLCALL ConvertUtf8(void*, const char* bytes) { return Utf8Character(bytes); }

// Encodings expat does not know by the name the file gives.
int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    if (IsUtf8Name(name)) {
        Utf8Bytes(info->map);
        info->convert = ConvertUtf8;
        return XML_STATUS_OK;
    }
    return SingleByteCharacters(name, info->map) ? XML_STATUS_OK : XML_STATUS_ERROR;
}

// What an open element is to the reader.
enum class TPlace : unsigned char {
    Outside,  // not within a GroundOverlay: one may begin here
    Overlay,  // the GroundOverlay read
    Icon,
    Box,   // LatLonBox
    Quad,  // LatLonQuad
    Text,  // an element whose text is read
    Skip,  // anything else
};

// The element whose text is read.
enum class TTextOf { Href, North, South, East, West, Rotation, Coordinates };

class TOverlayReader {
public:
    explicit TOverlayReader(const TPictureNameTest& isPicture) : IsPicture(isPicture) {}

    TKmlProblem Read(std::string_view kml, TKmlOverlay& overlay) {
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
            XML_ParserCreateNS(nullptr, kNamespaceSeparator), &XML_ParserFree);
        if (!parser) return TKmlProblem::Damaged;
        Parser = parser.get();
        if (!XML_SetBillionLaughsAttackProtectionActivationThreshold(Parser, kEntityAllowance) ||
            !XML_SetBillionLaughsAttackProtectionMaximumAmplification(Parser, kEntityGrowth)) {
            return TKmlProblem::Damaged;
        }
        Kml = kml;
        XML_SetUserData(Parser, this);
        XML_SetElementHandler(Parser, &TOverlayReader::Start, &TOverlayReader::End);
        XML_SetCharacterDataHandler(Parser, &TOverlayReader::Characters);
        XML_SetXmlDeclHandler(Parser, &TOverlayReader::Declaration);
        XML_SetUnknownEncodingHandler(Parser, &UnknownEncoding, nullptr);
        // A character of UTF-8 cut off by the end of the file is not read:
        // the file ends before it.
        const std::size_t cut = CutCharacterLength(kml);
        bool ok = Feed(kml.substr(0, kml.size() - cut), false);
        if (ok) ok = Feed(IsUtf8() ? std::string_view() : kml.substr(kml.size() - cut), true);
        if (Found) {
            overlay = Candidate;
            return TKmlProblem::None;
        }
        return ok && !Failed ? TKmlProblem::NoOverlay : TKmlProblem::Damaged;
    }

private:
    void Fail() {
        Failed = true;
        XML_StopParser(Parser, XML_FALSE);
    }
    // Expat may report the rest of a token after being stopped.
    bool Stopped() const { return Failed || Found; }

    bool Feed(std::string_view text, bool last) {
        std::size_t done = 0;
        do {
            const std::size_t piece = std::min(text.size() - done, kParsePiece);
            const bool final = last && done + piece == text.size();
            if (XML_Parse(Parser, text.data() + done, static_cast<int>(piece), final ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK) {
                return false;
            }
            done += piece;
        } while (done < text.size());
        return true;
    }

    bool IsUtf8() const {
        return !LooksLikeUtf16(Kml) && (!DeclaredEncoding || IsUtf8Name(*DeclaredEncoding));
    }

    // Text in UTF-8 is taken whole or not at all: a wrong byte anywhere, also
    // after the overlay, damages the file before its first element is read.
    bool WholeUtf8() const { return !IsUtf8() || IsWholeUtf8(Kml); }

    void Open(std::string_view name) {
        if (Places.empty() && !WholeUtf8()) {
            Fail();
            return;
        }
        TPlace place = TPlace::Skip;
        switch (Places.empty() ? TPlace::Outside : Places.back()) {
            case TPlace::Outside:
                place = name == "GroundOverlay" ? TPlace::Overlay : TPlace::Outside;
                if (place == TPlace::Overlay) {
                    Candidate = TKmlOverlay();
                    BoxValues = 0;
                }
                break;
            case TPlace::Overlay:
                place = name == "Icon"         ? TPlace::Icon
                        : name == "LatLonBox"  ? TPlace::Box
                        : name == "LatLonQuad" ? TPlace::Quad
                                               : TPlace::Skip;
                break;
            case TPlace::Icon:
                if (name == "href") ReadText(TTextOf::Href, place);
                break;
            case TPlace::Box:
                if (name == "north") ReadText(TTextOf::North, place);
                else if (name == "south") ReadText(TTextOf::South, place);
                else if (name == "east") ReadText(TTextOf::East, place);
                else if (name == "west") ReadText(TTextOf::West, place);
                else if (name == "rotation") ReadText(TTextOf::Rotation, place);
                break;
            case TPlace::Quad:
                if (name == "coordinates") ReadText(TTextOf::Coordinates, place);
                break;
            case TPlace::Text:
                // The text of an element read may hold no element.
                Fail();
                return;
            case TPlace::Skip: break;
        }
        Places.push_back(place);
    }

    void ReadText(TTextOf of, TPlace& place) {
        TextOf = of;
        Text.clear();
        place = TPlace::Text;
    }

    void Close() {
        const TPlace place = Places.back();
        Places.pop_back();
        if (place == TPlace::Text) TakeText();
        if (place != TPlace::Overlay) return;
        const bool complete = Candidate.Quad || BoxValues == 4;
        if (complete && IsPicture(HrefFileName(Candidate.Href))) {
            Found = true;
            XML_StopParser(Parser, XML_FALSE);
        }
    }

    void TakeText() {
        TKmlOverlay& o = Candidate;
        switch (TextOf) {
            case TTextOf::Href: o.Href = Text; return;
            case TTextOf::Rotation: ReadKmlNumber(Text, o.Rotation); return;
            case TTextOf::North:
            case TTextOf::South:
            case TTextOf::East:
            case TTextOf::West: {
                double& edge = TextOf == TTextOf::North   ? o.North
                               : TextOf == TTextOf::South ? o.South
                               : TextOf == TTextOf::East  ? o.East
                                                          : o.West;
                // Each edge read counts, also one given twice.
                if (ReadKmlNumber(Text, edge)) ++BoxValues;
                return;
            }
            case TTextOf::Coordinates: TakeCorners(); return;
        }
    }

    // Four "longitude,latitude[,height]" tuples; the corners read so far stay when one is no number.
    void TakeCorners() {
        std::string_view tuples[4];
        if (SplitWords(Text, tuples, 4) != 4) return;
        int good = 0;
        for (int i = 0; i < 4; ++i) {
            const std::string_view tuple = tuples[i];
            const std::size_t comma = tuple.find(',');
            if (comma == std::string_view::npos) continue;
            const std::string_view lon = tuple.substr(0, comma);
            const std::string_view rest = tuple.substr(comma + 1);
            const std::string_view lat = rest.substr(0, rest.find(','));
            if (ReadKmlNumber(lon, Candidate.QuadLon[i]) && ReadKmlNumber(lat, Candidate.QuadLat[i])) ++good;
        }
        if (good == 4) Candidate.Quad = true;
    }

    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char**) {
        auto* reader = static_cast<TOverlayReader*>(data);
        if (!reader->Stopped()) reader->Open(LocalName(name));
    }
    static void XMLCALL End(void* data, const XML_Char*) {
        auto* reader = static_cast<TOverlayReader*>(data);
        if (!reader->Stopped()) reader->Close();
    }
    static void XMLCALL Characters(void* data, const XML_Char* text, int length) {
        auto* reader = static_cast<TOverlayReader*>(data);
        if (reader->Stopped() || reader->Places.empty() || reader->Places.back() != TPlace::Text) return;
        reader->Text.append(text, static_cast<std::size_t>(length));
    }
    static void XMLCALL Declaration(void* data, const XML_Char* version, const XML_Char* encoding, int) {
        auto* reader = static_cast<TOverlayReader*>(data);
        if (reader->Stopped()) return;
        if (encoding != nullptr) reader->DeclaredEncoding = encoding;
        // XML 1.0 only.
        if (version != nullptr && std::strcmp(version, "1.0") != 0) reader->Fail();
    }

    const TPictureNameTest& IsPicture;
    XML_Parser Parser = nullptr;
    std::string_view Kml;
    std::vector<TPlace> Places;
    TKmlOverlay Candidate;
    int BoxValues = 0;  // edges of the box read
    TTextOf TextOf = TTextOf::Href;
    std::string Text;
    std::optional<std::string> DeclaredEncoding;
    bool Found = false;
    bool Failed = false;
};

}  // namespace

std::string HrefFileName(std::string_view href) {
    href = TrimmedText(href);
    href = href.substr(0, href.find('?'));
    // A "%" with two characters after it is an escape. Its two characters are
    // taken as hexadecimal digits without checking them: one that is none
    // stands for its own byte, and the escape is the lower byte of the first
    // times 16 or'ed with the second.
    const auto digit = [](unsigned char c) -> unsigned {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return c;
    };
    std::string name;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size()) {
            const unsigned high = digit(static_cast<unsigned char>(href[i + 1]));
            const unsigned low = digit(static_cast<unsigned char>(href[i + 2]));
            name += static_cast<char>(((high << 4) | low) & 0xFF);
            i += 2;
        } else {
            name += href[i];
        }
    }
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

TKmlProblem FindGroundOverlay(std::string_view kml, const TPictureNameTest& isPicture, TKmlOverlay& overlay) {
    TOverlayReader reader(isPicture);
    return reader.Read(kml, overlay);
}

bool OverlayAffine(const TKmlOverlay& o, int width, int height, TAffine& affine) {
    if (width <= 0 || height <= 0) return false;
    if (o.Quad) {
        // The corners are the picture's outer corners.
        const double left = -0.5, right = width - 0.5, top = -0.5, bottom = height - 0.5;
        const std::vector<TReferencePoint> corners = {{left, bottom, o.QuadLon[0], o.QuadLat[0]},
                                                      {right, bottom, o.QuadLon[1], o.QuadLat[1]},
                                                      {right, top, o.QuadLon[2], o.QuadLat[2]},
                                                      {left, top, o.QuadLon[3], o.QuadLat[3]}};
        return FitAffine(corners, affine);
    }
    if (!(o.East > o.West) || !(o.North > o.South)) return false;
    // The box holds the picture's outer edges; pixel centres lie half a pixel inside.
    const double a0 = (o.East - o.West) / width;
    const double e0 = -(o.North - o.South) / height;
    const double c0 = o.West + a0 / 2;
    const double f0 = o.North + e0 / 2;
    if (o.Rotation == 0) {
        affine = {a0, 0, c0, 0, e0, f0};
        return true;
    }
    // Turned about the box's centre, counter-clockwise, on the ground (a degree
    // of longitude is cos(latitude) times as long as one of latitude).
    const double cx = (o.East + o.West) / 2;
    const double cy = (o.North + o.South) / 2;
    const double k = std::cos(cy * M_PI / 180);
    const double r = o.Rotation * M_PI / 180;
    const double cr = std::cos(r), sr = std::sin(r);
    if (!(k > 0)) return false;
    affine.A = a0 * cr;
    affine.B = -e0 * sr / k;
    affine.C = cx + (c0 - cx) * cr - (f0 - cy) * sr / k;
    affine.D = a0 * k * sr;
    affine.E = e0 * cr;
    affine.F = cy + (c0 - cx) * k * sr + (f0 - cy) * cr;
    return true;
}

}  // namespace velomar
