#include "sample_map.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/ui_fonts.h"

namespace velomar {

namespace {

constexpr int W = SampleMapWidth;
constexpr int H = SampleMapHeight;

// Metres on the ground per pixel, north-south.
constexpr double MetresPerPixel = 111195.0 / SampleMapCalibration.ScaleY;

const QColor LandLow(231, 238, 211);
const QColor LandHigh(239, 226, 196);
const QColor Contour(168, 122, 78);
const QColor Forest(189, 220, 166);
const QColor ForestEdge(132, 180, 112);
const QColor Water(152, 201, 236);
const QColor WaterEdge(92, 148, 204);
const QColor Town(237, 216, 208);
const QColor Building(112, 96, 92);
const QColor Casing(72, 72, 72);
const QColor RoadFill(255, 255, 255);
const QColor MainRoadFill(238, 128, 66);
const QColor MainRoadCasing(128, 62, 30);
const QColor Graticule(64, 86, 150, 105);
const QColor Lettering(36, 36, 40);

// A fixed sequence of numbers, so the picture is the same on every run.
class TRandom {
public:
    explicit TRandom(std::uint32_t seed) : seed_(seed) {}
    double Next() {  // 0 <= Next < 1
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) / 16777216.0;
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint32_t seed_;
};

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A smooth curve through the points (Catmull-Rom, as cubic Bezier pieces).
QPainterPath SmoothPath(const std::vector<QPointF>& pts, bool closed = false) {
    QPainterPath path;
    const int n = static_cast<int>(pts.size());
    if (n == 0) return path;
    auto at = [&](int i) {
        if (closed) return pts[static_cast<std::size_t>(((i % n) + n) % n)];
        return pts[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    path.moveTo(at(0));
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0;
        path.cubicTo(c1, c2, at(i + 1));
    }
    if (closed) path.closeSubpath();
    return path;
}

// An irregular roundish patch (a wood, a lake, a village's built-up area).
QPainterPath Blob(QPointF centre, double rx, double ry, std::uint32_t seed, int corners = 16) {
    TRandom random(seed);
    const double phase1 = random.Between(0, 2 * M_PI);
    const double phase2 = random.Between(0, 2 * M_PI);
    std::vector<QPointF> pts;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        const double wobble = 1 + 0.12 * std::sin(2 * a + phase1) + 0.08 * std::sin(3 * a + phase2) +
                              random.Between(-0.09, 0.09);
        pts.emplace_back(centre.x() + rx * wobble * std::cos(a), centre.y() + ry * wobble * std::sin(a));
    }
    return SmoothPath(pts, true);
}

// The points of a path with curves flattened, about Step pixels apart.
std::vector<QPointF> Sample(const QPainterPath& path, double step) {
    std::vector<QPointF> out;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        if (poly.isEmpty()) continue;
        out.push_back(poly.first());
        double carried = 0;
        for (int i = 1; i < poly.size(); ++i) {
            const QPointF a = poly[i - 1];
            const QPointF b = poly[i];
            const double length = Distance(a, b);
            double along = step - carried;
            while (along <= length) {
                out.push_back(a + (b - a) * (along / length));
                along += step;
            }
            carried = length - (along - step);
        }
    }
    return out;
}

double DistanceToPoints(QPointF p, const std::vector<QPointF>& pts) {
    double best = 1e18;
    for (const QPointF& q : pts) best = std::min(best, (p.x() - q.x()) * (p.x() - q.x()) + (p.y() - q.y()) * (p.y() - q.y()));
    return std::sqrt(best);
}

// ---------------------------------------------------------------------------
// The landscape
//
// The sample log runs from Eichenbach in the north-west of the map down to
// Tannhofen, over the Brunnach between the Hohe Eck and the Eichwald: all of it
// in the top-left corner, which is what the map view shows first. South of it
// the Eschach flows west through a broad valley with the railway and the main
// road; in the east the land rises to the wooded Kälberkopf and Rappenfels.

// The Brunnach leaves the Krebsweiher to the west, passes under the road of the
// track and Oberweiler, and turns south into the Eschach.
const std::vector<QPointF> BrunnachPoints = {
    {752, 236}, {706, 246}, {648, 246}, {590, 238}, {530, 230}, {470, 226}, {410, 234}, {350, 252},
    {290, 274}, {232, 296}, {186, 330}, {154, 390}, {132, 460}, {114, 530}, {98, 590}, {84, 632},
};
// The Eschach comes out of the eastern hills and leaves the map in the west.
const std::vector<QPointF> EschachPoints = {
    {1620, 846}, {1510, 832}, {1390, 800}, {1270, 764}, {1150, 738}, {1030, 726}, {910, 708}, {790, 694},
    {700, 688},  {610, 676},  {500, 660},  {390, 650},  {280, 646},  {180, 640},  {84, 632},  {-20, 648},
};
// Brooks: into the lake from the north-east, to Oberweiler from the north, to
// the Eschach from the south through Steinach.
const std::vector<QPointF> MuehlbachPoints = {
    {1060, -20}, {1010, 60}, {950, 120}, {890, 168}, {842, 204}, {818, 220},
};
const std::vector<QPointF> RoetenbachPoints = {
    {120, -20}, {140, 60}, {160, 140}, {184, 218}, {212, 282}, {228, 296},
};
const std::vector<QPointF> SteinbachPoints = {
    {520, 1120}, {536, 1040}, {556, 960}, {584, 900}, {612, 840}, {640, 770}, {668, 712}, {684, 690},
};
constexpr QPointF LakeCentre(790, 230);
constexpr double LakeRx = 52;
constexpr double LakeRy = 30;

struct THill {
    double X, Y, Height, Sigma;
};
// The Hohe Eck rises east of the road of the track; the Kälberkopf and the
// Rappenfels are the tops of the eastern hills.
const THill Hills[] = {
    {590, 112, 330, 100},  {700, 56, 150, 100},   {1290, 290, 440, 160}, {1500, 120, 360, 190},
    {1460, 560, 340, 160}, {1290, 890, 430, 180}, {1570, 1060, 220, 150}, {130, 160, 130, 140},
    {960, 330, 140, 120},  {840, 470, 90, 110},   {320, 860, 200, 160},   {720, 970, 240, 170},
    {1010, 1070, 160, 170}, {570, 330, 60, 70},   {300, 420, 70, 120},    {1120, 520, 110, 120},
    {40, 860, 120, 150},   {1000, 150, 120, 90},  {1520, 380, 120, 100},  {1560, 720, 200, 130},
    {1130, 880, 160, 130}, {900, 820, 90, 100},
};
constexpr QPointF HoheEck(590, 112);
constexpr QPointF Kaelberkopf(1290, 290);
constexpr QPointF Rappenfels(1290, 890);

// Height in metres without the valleys.
double HillHeight(double x, double y) {
    const double east = std::clamp((x - 650) / 850, 0.0, 1.0);
    double h = 190 + 0.04 * x + 170 * east * east * (3 - 2 * east);
    for (const THill& hill : Hills) {
        const double d2 = (x - hill.X) * (x - hill.X) + (y - hill.Y) * (y - hill.Y);
        h += hill.Height * std::exp(-d2 / (2 * hill.Sigma * hill.Sigma));
    }
    return h;
}

struct TValley {
    const std::vector<QPointF>& Points;
    double Depth, Sigma;
};

// The height of every pixel: hills, cut by the valleys and the lake's hollow.
std::vector<float> HeightField() {
    // The valleys change slowly, so they are worked out on a coarse grid and interpolated.
    constexpr int Cell = 4;
    const int gw = W / Cell + 2;
    const int gh = H / Cell + 2;
    const TValley valleys[] = {
        {BrunnachPoints, 45, 70},   {EschachPoints, 80, 140},  {MuehlbachPoints, 30, 50},
        {RoetenbachPoints, 25, 45}, {SteinbachPoints, 35, 60},
    };
    std::vector<std::vector<QPointF>> sampled;
    for (const TValley& v : valleys) sampled.push_back(Sample(SmoothPath(v.Points), 4));
    std::vector<float> valley(static_cast<std::size_t>(gw) * gh);
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            const QPointF p(gx * Cell, gy * Cell);
            const double lx = (p.x() - LakeCentre.x()) / (LakeRx * 2.2);
            const double ly = (p.y() - LakeCentre.y()) / (LakeRy * 2.2);
            double v = -30 * std::exp(-(lx * lx + ly * ly));
            for (std::size_t i = 0; i < sampled.size(); ++i) {
                const double d = DistanceToPoints(p, sampled[i]);
                const double s = valleys[i].Sigma;
                v = std::min(v, -valleys[i].Depth * std::exp(-d * d / (2 * s * s)));
            }
            valley[static_cast<std::size_t>(gy) * gw + gx] = static_cast<float>(v);
        }
    }
    std::vector<float> height(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        const int gy = y / Cell;
        const double fy = (y % Cell) / double(Cell);
        for (int x = 0; x < W; ++x) {
            const int gx = x / Cell;
            const double fx = (x % Cell) / double(Cell);
            const float* row0 = &valley[static_cast<std::size_t>(gy) * gw + gx];
            const float* row1 = row0 + gw;
            const double v = (row0[0] * (1 - fx) + row0[1] * fx) * (1 - fy) + (row1[0] * (1 - fx) + row1[1] * fx) * fy;
            height[static_cast<std::size_t>(y) * W + x] = static_cast<float>(HillHeight(x, y) + v);
        }
    }
    return height;
}

double HeightAt(const std::vector<float>& h, int x, int y) {
    x = std::clamp(x, 0, W - 1);
    y = std::clamp(y, 0, H - 1);
    return h[static_cast<std::size_t>(y) * W + x];
}

// The top of the hill that rises around Near: uphill from there until no neighbour is higher.
QPoint Summit(const std::vector<float>& h, QPointF near) {
    QPoint at = near.toPoint();
    for (;;) {
        QPoint next = at;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (HeightAt(h, at.x() + dx, at.y() + dy) > HeightAt(h, next.x(), next.y()))
                    next = QPoint(at.x() + dx, at.y() + dy);
        if (next == at) return at;
        at = next;
    }
}

QRgb Mix(QRgb a, QColor b, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    return qRgb(static_cast<int>(qRed(a) + (b.red() - qRed(a)) * amount + 0.5),
                static_cast<int>(qGreen(a) + (b.green() - qGreen(a)) * amount + 0.5),
                static_cast<int>(qBlue(a) + (b.blue() - qBlue(a)) * amount + 0.5));
}

// The ground: a height tint, shading from the north-west and contour lines every 20 m.
void PaintTerrain(QImage& image, const std::vector<float>& h) {
    auto at = [&](int x, int y) { return HeightAt(h, x, y); };
    const double lx = -0.5;
    const double ly = -0.5;
    const double lz = std::sqrt(0.5);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double here = at(x, y);
            const double dx = (at(x + 1, y) - at(x - 1, y)) / 2;  // metres per pixel
            const double dy = (at(x, y + 1) - at(x, y - 1)) / 2;

            const double t = std::clamp((here - 170) / 780, 0.0, 1.0);
            QRgb colour = Mix(LandLow.rgb(), LandHigh, t);

            // Slopes exaggerated, so the gentle hills show.
            const double sx = -2.5 * dx / MetresPerPixel;
            const double sy = -2.5 * dy / MetresPerPixel;
            const double n = std::sqrt(sx * sx + sy * sy + 1);
            const double light = (sx * lx + sy * ly + lz) / n;
            const double shade = std::clamp(1 + 0.7 * (light - lz), 0.86, 1.05);
            colour = qRgb(std::min(255, static_cast<int>(qRed(colour) * shade)),
                          std::min(255, static_cast<int>(qGreen(colour) * shade)),
                          std::min(255, static_cast<int>(qBlue(colour) * shade)));

            const double gradient = std::sqrt(dx * dx + dy * dy);
            if (gradient > 1e-3) {
                const double level = std::round(here / 20);
                const double gap = std::abs(here - level * 20) / gradient;  // pixels to the line
                const bool index = static_cast<long>(level) % 5 == 0;
                const double halfWidth = index ? 0.7 : 0.4;
                const double cover = std::clamp(halfWidth + 0.5 - gap, 0.0, 1.0);
                if (cover > 0) colour = Mix(colour, Contour, cover * (index ? 0.7 : 0.42));
            }
            line[x] = colour;
        }
    }
}

struct TForest {
    QPointF Centre;
    double Rx, Ry;
    std::uint32_t Seed;
};
const TForest Forests[] = {
    // Near the road of the track: the Hardtwald on the Hohe Eck, the Eichwald
    // in the west and small woods between.
    {{596, 118}, 96, 62, 11},   {{150, 176}, 86, 62, 12},  {{560, 318}, 44, 30, 13},
    {{330, 172}, 36, 26, 14},   {{880, 120}, 52, 40, 15},  {{40, 420}, 60, 88, 16},
    // The Hochwald over the Kälberkopf and the woods of the eastern hills.
    {{1290, 300}, 190, 124, 17}, {{1500, 120}, 110, 96, 18}, {{1470, 570}, 110, 136, 19},
    {{1280, 900}, 176, 118, 20}, {{1560, 1040}, 64, 76, 21}, {{1010, 236}, 64, 44, 22},
    // South of the Eschach.
    {{330, 866}, 118, 72, 23},  {{730, 984}, 112, 66, 24}, {{880, 520}, 66, 46, 25},
    {{1110, 1060}, 90, 50, 26}, {{100, 980}, 80, 56, 27},
};

void PaintForests(QPainter& p) {
    for (const TForest& f : Forests) {
        const QPainterPath wood = Blob(f.Centre, f.Rx, f.Ry, f.Seed);
        p.setPen(QPen(ForestEdge, 1.4));
        p.setBrush(Forest);
        p.drawPath(wood);
        // A sprinkle of tree marks inside.
        TRandom random(f.Seed * 7919u);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 172, 100, 120));
        const int count = static_cast<int>(f.Rx * f.Ry / 500);
        for (int i = 0; i < count; ++i) {
            const QPointF at(f.Centre.x() + random.Between(-f.Rx, f.Rx), f.Centre.y() + random.Between(-f.Ry, f.Ry));
            if (!wood.contains(at)) continue;
            p.drawEllipse(at, 1.8, 1.8);
        }
    }
}

struct TStream {
    const std::vector<QPointF>& Points;
    double Width;
};
const TStream Streams[] = {
    {EschachPoints, 8},     {BrunnachPoints, 6},   {MuehlbachPoints, 3},
    {RoetenbachPoints, 3},  {SteinbachPoints, 3},
};

void PaintWater(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    for (const TStream& s : Streams) {
        p.setPen(QPen(WaterEdge, s.Width + 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(SmoothPath(s.Points));
    }

    const QPainterPath lake = Blob(LakeCentre, LakeRx, LakeRy, 5, 12);
    p.setPen(QPen(WaterEdge, 1.4));
    p.setBrush(Water);
    p.drawPath(lake);

    p.setBrush(Qt::NoBrush);
    for (const TStream& s : Streams) {
        p.setPen(QPen(Water, s.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(SmoothPath(s.Points));
    }
}

// Meridians every 4 minutes and parallels every 2, labelled at the top and left edges.
void PaintGraticule(QPainter& p, bool labels) {
    const TMapCalibration& c = SampleMapCalibration;
    const double lonMin = c.OffLaenge;
    const double lonMax = PixelToGeo(c, H, W - 1, 0).X;
    const double latMin = c.OffBreite;
    const double latMax = PixelToGeo(c, H, 0, 0).Y;
    constexpr int LonStep = 4;  // minutes
    constexpr int LatStep = 2;

    auto text = [](int minutes) {
        return QString::fromUtf8("%1\u00B0%2\u2032").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    const QFont font = UiFontPixels(12);
    const QFontMetricsF metrics(font);
    auto label = [&](double x, double y, int minutes) {
        QPainterPath path;
        path.addText(x, y, font, text(minutes));
        p.strokePath(path, QPen(QColor(255, 255, 255, 210), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, QColor(44, 62, 118));
    };
    for (int m = static_cast<int>(std::ceil(lonMin * 60 / LonStep)) * LonStep; m / 60.0 <= lonMax; m += LonStep) {
        const double x = GeoToPixel(c, H, m / 60.0, latMin).X;
        if (!labels) {
            p.setPen(QPen(Graticule, 1));
            p.drawLine(QPointF(x, 0), QPointF(x, H));
        } else if (x + 4 + metrics.horizontalAdvance(text(m)) < W - 4) {
            label(x + 4, 6 + metrics.ascent(), m);
        }
    }
    for (int m = static_cast<int>(std::ceil(latMin * 60 / LatStep)) * LatStep; m / 60.0 <= latMax; m += LatStep) {
        const double y = GeoToPixel(c, H, lonMin, m / 60.0).Y;
        if (!labels) {
            p.setPen(QPen(Graticule, 1));
            p.drawLine(QPointF(0, y), QPointF(W, y));
        } else if (y - 4 - metrics.ascent() > 4) {
            // A parallel close to the top edge goes without its label.
            label(6, y - 4, m);
        }
    }
}

// ---------------------------------------------------------------------------
// Roads and places

struct TRoad {
    QPainterPath Path;
    double Width;
    QColor Fill;
    QColor Edge;
};

constexpr double MainRoadWidth = 7;
constexpr double RoadWidth = 5;
constexpr double StreetWidth = 3.5;

struct TVillage {
    QPointF Centre;
    double Rx, Ry;
    std::uint32_t Seed;
    std::vector<std::vector<QPointF>> Streets;
};

// Every street starts on a road.
const TVillage Villages[] = {
    // Eichenbach, where the road of the track meets the main road in the north.
    {{352, 44}, 64, 36, 31,
     {{{352, 44}, {326, 66}, {316, 88}}, {{320, 50}, {304, 28}, {298, 4}}, {{404, 43}, {416, 64}, {426, 84}},
      {{326, 66}, {360, 72}, {392, 66}}}},
    // Tannhofen, at the southern end.
    {{505, 378}, 58, 36, 32,
     {{{489, 382}, {524, 376}, {556, 366}}, {{524, 376}, {536, 352}, {544, 336}},
      {{492, 396}, {520, 404}, {548, 404}}, {{482, 370}, {462, 356}, {452, 340}}}},
    // Oberweiler, on the Brunnach in the west.
    {{222, 292}, 56, 40, 33,
     {{{222, 292}, {250, 262}, {272, 252}}, {{204, 294}, {186, 316}, {176, 330}},
      {{226, 320}, {250, 322}, {270, 330}}}},
    // Muehlried, by the lake.
    {{714, 290}, 46, 32, 34,
     {{{714, 290}, {700, 262}, {706, 246}}, {{690, 281}, {676, 300}, {664, 320}},
      {{760, 286}, {770, 306}, {766, 326}}}},
    // Kappelried, the market town in the Eschach valley.
    {{706, 666}, 86, 54, 35,
     {{{706, 666}, {736, 630}, {760, 612}}, {{684, 645}, {660, 624}, {650, 604}},
      {{660, 624}, {700, 616}, {736, 630}}, {{740, 670}, {750, 688}, {764, 698}},
      {{650, 658}, {640, 690}, {630, 712}}}},
    // Hausen, Wolfsried, Steinach, Bergheim and Altenweg.
    {{276, 604}, 58, 40, 36,
     {{{276, 604}, {300, 576}, {316, 560}}, {{252, 601}, {236, 576}, {230, 560}},
      {{300, 607}, {306, 628}, {330, 640}}}},
    {{1124, 700}, 60, 40, 37,
     {{{1124, 700}, {1150, 670}, {1170, 656}}, {{1090, 699}, {1080, 676}, {1070, 660}},
      {{1146, 704}, {1150, 716}, {1160, 724}}}},
    {{628, 880}, 46, 34, 38, {{{628, 880}, {604, 860}, {590, 850}}, {{650, 886}, {656, 906}, {672, 916}}}},
    {{1026, 962}, 48, 34, 39, {{{1026, 962}, {1050, 936}}, {{1004, 960}, {996, 984}, {984, 1000}}}},
    {{1424, 444}, 42, 30, 40, {{{1424, 444}, {1440, 420}}, {{1404, 460}, {1392, 478}}}},
    // Farms: the Lindenhof, the Seehof, the Brandhof, the Rappenhof and the Schwarzhof.
    {{396, 176}, 16, 12, 41, {{{396, 176}, {384, 194}}}},
    {{852, 272}, 16, 12, 42, {{{852, 272}, {862, 256}}}},
    {{920, 430}, 16, 12, 43, {{{920, 430}, {934, 446}}}},
    {{1300, 560}, 16, 12, 44, {{{1300, 560}, {1286, 576}}}},
    {{178, 884}, 16, 12, 45, {{{178, 884}, {196, 896}}}},
};

// The roads other than the one under the track.
std::vector<TRoad> OtherRoads(const std::vector<TVillage>& villages) {
    std::vector<TRoad> roads;
    // The main road in the north: from the plain through Eichenbach over the hills to the east.
    roads.push_back({SmoothPath({{-20, 118}, {90, 104}, {200, 80}, {290, 56}, {352, 44}, {420, 42}, {520, 38},
                                 {640, 40}, {760, 56}, {880, 74}, {1000, 96}, {1110, 136}, {1200, 172},
                                 {1330, 184}, {1450, 230}, {1620, 262}}),
                     MainRoadWidth, MainRoadFill, MainRoadCasing});
    // The main road through the Eschach valley.
    roads.push_back({SmoothPath({{-20, 604}, {120, 600}, {276, 604}, {440, 628}, {600, 650}, {706, 666},
                                 {860, 684}, {1000, 698}, {1124, 700}, {1260, 724}, {1400, 760}, {1520, 796},
                                 {1620, 818}}),
                     MainRoadWidth, MainRoadFill, MainRoadCasing});
    // From the road of the track west to Oberweiler and on to the plain.
    roads.push_back({SmoothPath({{469, 260}, {400, 270}, {330, 284}, {272, 290}, {222, 292}, {140, 300},
                                 {60, 312}, {-20, 320}}),
                     RoadWidth, RoadFill, Casing});
    // From Oberweiler south to Hausen, and on to the Schwarzhof and the southern edge.
    roads.push_back({SmoothPath({{222, 292}, {232, 360}, {240, 440}, {256, 520}, {276, 604}, {250, 700},
                                 {210, 800}, {178, 884}, {166, 1000}, {160, 1120}}),
                     RoadWidth, RoadFill, Casing});
    // From the road of the track past the Hohe Eck to Muehlried, along the lake and into the eastern hills.
    roads.push_back({SmoothPath({{446, 152}, {500, 172}, {570, 204}, {640, 252}, {714, 290}, {780, 282},
                                 {852, 272}, {940, 300}, {1040, 350}, {1140, 400}, {1260, 420}, {1424, 444},
                                 {1520, 460}, {1620, 468}}),
                     RoadWidth, RoadFill, Casing});
    // From Tannhofen west to the Oberweiler road.
    roads.push_back({SmoothPath({{489, 382}, {440, 384}, {370, 400}, {310, 428}, {244, 470}}), RoadWidth,
                     RoadFill, Casing});
    // From Muehlried over the Brandhof to Wolfsried.
    roads.push_back({SmoothPath({{714, 290}, {760, 340}, {840, 390}, {920, 430}, {990, 520}, {1050, 610},
                                 {1124, 700}}),
                     RoadWidth, RoadFill, Casing});
    // From Wolfsried south through Bergheim.
    roads.push_back({SmoothPath({{1124, 700}, {1090, 800}, {1050, 900}, {1026, 962}, {1004, 1040}, {996, 1120}}),
                     RoadWidth, RoadFill, Casing});
    // From Steinach east through Bergheim to the south-east.
    roads.push_back({SmoothPath({{628, 880}, {740, 912}, {880, 944}, {1026, 962}, {1180, 990}, {1320, 1050},
                                 {1400, 1120}}),
                     RoadWidth, RoadFill, Casing});
    // From Altenweg over the Rappenhof down to Wolfsried.
    roads.push_back({SmoothPath({{1424, 444}, {1350, 510}, {1300, 560}, {1230, 620}, {1170, 670}, {1124, 700}}),
                     StreetWidth, RoadFill, Casing});
    // Lanes: from Eichenbach over the hill to Oberweiler, and to the Lindenhof.
    roads.push_back({SmoothPath({{316, 88}, {290, 140}, {256, 200}, {236, 250}, {222, 292}}), StreetWidth,
                     RoadFill, Casing});
    roads.push_back({SmoothPath({{438, 128}, {410, 150}, {396, 176}}), StreetWidth, RoadFill, Casing});
    for (const TVillage& v : villages)
        for (const auto& street : v.Streets) roads.push_back({SmoothPath(street), StreetWidth, RoadFill, Casing});
    return roads;
}

// Carries Path on from its current point, Points.front(), smoothly through the
// rest of Points; Before and After lie beyond the two ends and set the directions there.
void SmoothOn(QPainterPath& path, QPointF before, const std::vector<QPointF>& points, QPointF after) {
    std::vector<QPointF> all = {before};
    all.insert(all.end(), points.begin(), points.end());
    all.push_back(after);
    for (std::size_t i = 1; i + 2 < all.size(); ++i) {
        const QPointF c1 = all[i] + (all[i + 1] - all[i - 1]) / 6.0;
        const QPointF c2 = all[i + 1] - (all[i + 2] - all[i]) / 6.0;
        path.cubicTo(c1, c2, all[i + 1]);
    }
}

// The road under the track: through every position, and on from both ends to the edge of the map.
TRoad TrackRoad(const TGPSPosList& track) {
    std::vector<QPointF> pts;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos* pos = track.Get(i);
        const TPointD p = GeoToPixel(SampleMapCalibration, H, pos->Lon, pos->Lat);
        // The viewer centres pixel (x, y) on the whole numbers, the painter on the halves.
        pts.emplace_back(p.X + 0.5, p.Y + 0.5);
    }
    QPainterPath path;
    if (pts.empty()) return {path, 8, RoadFill, Casing};

    // A position a few pixels into the track from one end, for the direction the road leaves in.
    auto inwards = [&](bool fromFront) {
        const QPointF end = fromFront ? pts.front() : pts.back();
        for (std::size_t k = 1; k < pts.size(); ++k) {
            const QPointF q = fromFront ? pts[k] : pts[pts.size() - 1 - k];
            if (Distance(q, end) >= 6) return q;
        }
        return end + QPointF(fromFront ? 1 : -1, fromFront ? 1 : -1);
    };

    // From the northern edge through Eichenbach to the first position.
    const QPointF edge(356, -20);
    const QPointF village(362, 8);
    path.moveTo(edge);
    SmoothOn(path, edge + (edge - village), {edge, village, pts.front()}, inwards(true));
    for (const QPointF& p : pts) path.lineTo(p);
    // South to the edge, through Tannhofen, Kappelried and Steinach.
    std::vector<QPointF> south = {pts.back(), {496, 404}, {514, 456}, {550, 516}, {606, 574}, {662, 626},
                                  {706, 666}, {690, 740}, {656, 810}, {628, 880}, {606, 960}, {588, 1040},
                                  {580, 1120}};
    SmoothOn(path, inwards(false), south, south.back() + (south.back() - south[south.size() - 2]));
    return {path, 8, RoadFill, Casing};
}

const std::vector<QPointF> RailwayPoints = {
    {-20, 574}, {120, 568}, {260, 570}, {400, 590}, {540, 616}, {660, 636}, {760, 646}, {880, 662},
    {1000, 676}, {1130, 690}, {1260, 706}, {1400, 740}, {1520, 776}, {1620, 800},
};
void PaintRailway(QPainter& p) {
    const QPainterPath rail = SmoothPath(RailwayPoints);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(50, 50, 50), 4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(rail);
    QPen dashes(QColor(250, 250, 250), 2, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    dashes.setDashPattern({5, 5});
    p.setPen(dashes);
    p.drawPath(rail);
}

void PaintVillageGround(QPainter& p, const TVillage& v) {
    p.setPen(Qt::NoPen);
    p.setBrush(Town);
    p.drawPath(Blob(v.Centre, v.Rx, v.Ry, v.Seed, 12));
}

struct TLine {
    std::vector<QPointF> Points;
    double Clearance;
};

// Houses along the roads of a village, each turned to its road, none on a road or in the water.
void PaintHouses(QPainter& p, const TVillage& v, const std::vector<TRoad>& roads, const std::vector<TLine>& keepClear) {
    TRandom random(v.Seed * 104729u);
    std::vector<QPointF> placed;
    const QPainterPath area = Blob(v.Centre, v.Rx, v.Ry, v.Seed, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Building);
    for (const TRoad& road : roads) {
        const std::vector<QPointF> along = Sample(road.Path, 1);
        for (std::size_t i = 5; i + 5 < along.size(); i += 7) {
            const QPointF at = along[i];
            if (!area.contains(at)) continue;
            QPointF d = along[i + 2] - along[i - 2];
            d /= std::max(1e-9, std::hypot(d.x(), d.y()));
            const QPointF normal(-d.y(), d.x());
            for (int side = -1; side <= 1; side += 2) {
                if (random.Next() < 0.15) continue;
                const double length = random.Between(4, 6.5);
                const double depth = random.Between(3, 4.5);
                const QPointF centre = at + normal * side * (road.Width / 2 + 2.5 + depth / 2);
                if (!area.contains(centre)) continue;
                bool free = true;
                for (const QPointF& q : placed) free = free && Distance(q, centre) > 6.5;
                // Every corner off the roads, the railway and the water.
                const QPointF corners[] = {
                    centre + d * length / 2 + normal * depth / 2, centre + d * length / 2 - normal * depth / 2,
                    centre - d * length / 2 + normal * depth / 2, centre - d * length / 2 - normal * depth / 2};
                for (const TLine& line : keepClear)
                    for (const QPointF& corner : corners)
                        free = free && DistanceToPoints(corner, line.Points) > line.Clearance;
                if (!free) continue;
                placed.push_back(centre);
                p.save();
                p.translate(centre);
                p.rotate(std::atan2(d.y(), d.x()) * 180 / M_PI);
                p.drawRect(QRectF(-length / 2, -depth / 2, length, depth));
                p.restore();
            }
        }
    }
}

void PaintRoads(QPainter& p, const std::vector<TRoad>& roads) {
    p.setBrush(Qt::NoBrush);
    for (const TRoad& r : roads) {
        p.setPen(QPen(r.Edge, r.Width + 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(r.Path);
    }
    // At a junction the wider road runs through: the streets, then the roads,
    // the main roads and last the road of the track.
    std::vector<const TRoad*> byWidth;
    for (const TRoad& r : roads) byWidth.push_back(&r);
    std::stable_sort(byWidth.begin(), byWidth.end(), [](const TRoad* a, const TRoad* b) { return a->Width < b->Width; });
    for (const TRoad* r : byWidth) {
        p.setPen(QPen(r->Fill, r->Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(r->Path);
    }
}

// ---------------------------------------------------------------------------
// Lettering

void Letter(QPainter& p, const QString& text, QPointF at, const QFont& font, QColor colour, double angle = 0,
            Qt::Alignment align = Qt::AlignLeft) {
    const QFontMetricsF metrics(font);
    double x = 0;
    if (align & Qt::AlignHCenter) x = -metrics.horizontalAdvance(text) / 2;
    if (align & Qt::AlignRight) x = -metrics.horizontalAdvance(text);
    QPainterPath path;
    path.addText(x, metrics.ascent() / 2 - 1, font, text);
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.strokePath(path, QPen(QColor(255, 255, 255, 220), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, colour);
    p.restore();
}

QFont Italic(int pixels, bool bold = false) {
    QFont font = UiFontPixels(pixels, bold);
    font.setItalic(true);
    return font;
}

// A summit: a triangle, the name and the height above the sea.
void PaintSummit(QPainter& p, const std::vector<float>& heights, QPointF near, const QString& name) {
    const QPoint top = Summit(heights, near);
    const QPointF at(top);
    const QColor brown(90, 60, 40);
    QPainterPath peak;
    peak.moveTo(at + QPointF(0, -7));
    peak.lineTo(at + QPointF(6.5, 5));
    peak.lineTo(at + QPointF(-6.5, 5));
    peak.closeSubpath();
    p.fillPath(peak, brown);
    const QString height = QString::number(std::lround(HeightAt(heights, top.x(), top.y())));
    Letter(p, name, at + QPointF(12, -10), UiFontPixels(15, true), brown);
    Letter(p, height, at + QPointF(12, 9), UiFontPixels(12), brown);
}

void PaintNames(QPainter& p, const std::vector<float>& heights) {
    const QFont town = UiFontPixels(22, true);
    const QFont village = UiFontPixels(18, true);
    Letter(p, QStringLiteral("Eichenbach"), {284, 30}, town, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Tannhofen"), {568, 368}, town, Lettering);
    Letter(p, QStringLiteral("Kappelried"), {800, 632}, town, Lettering);
    Letter(p, QStringLiteral("Oberweiler"), {164, 268}, village, Lettering, 0, Qt::AlignRight);
    Letter(p, QString::fromUtf8("M\u00FChlried"), {662, 316}, village, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Hausen"), {250, 544}, village, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Wolfsried"), {1196, 680}, village, Lettering);
    Letter(p, QStringLiteral("Steinach"), {684, 874}, village, Lettering);
    Letter(p, QStringLiteral("Bergheim"), {1026, 1010}, village, Lettering, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Altenweg"), {1424, 396}, village, Lettering, 0, Qt::AlignHCenter);
    const QFont farm = UiFontPixels(12);
    Letter(p, QStringLiteral("Lindenhof"), {380, 176}, farm, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Seehof"), {872, 268}, farm, Lettering);
    Letter(p, QStringLiteral("Brandhof"), {940, 430}, farm, Lettering);
    Letter(p, QStringLiteral("Rappenhof"), {1320, 566}, farm, Lettering);
    Letter(p, QStringLiteral("Schwarzhof"), {200, 880}, farm, Lettering);

    const QColor waterText(32, 88, 156);
    Letter(p, QStringLiteral("Brunnach"), {600, 250}, Italic(16), waterText, 4, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Brunnach"), {336, 246}, Italic(16), waterText, -17, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Brunnach"), {118, 462}, Italic(16), waterText, -75, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Eschach"), {440, 668}, Italic(16), waterText, 6, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Eschach"), {1330, 800}, Italic(16), waterText, 17, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Krebsweiher"), LakeCentre + QPointF(0, 1), Italic(15), waterText, 0, Qt::AlignHCenter);
    Letter(p, QString::fromUtf8("R\u00F6tenbach"), {178, 152}, Italic(13), waterText, 76, Qt::AlignHCenter);
    Letter(p, QString::fromUtf8("M\u00FChlbach"), {938, 116}, Italic(13), waterText, -42, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Steinbach"), {548, 1000}, Italic(13), waterText, -76, Qt::AlignHCenter);

    const QColor woodText(38, 100, 42);
    Letter(p, QStringLiteral("Hardtwald"), {604, 150}, Italic(18), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Eichwald"), {140, 186}, Italic(15), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Hochwald"), {1236, 260}, Italic(18), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Buchenschlag"), {356, 866}, Italic(15), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Tannenwald"), {1240, 940}, Italic(18), woodText, 0, Qt::AlignHCenter);

    PaintSummit(p, heights, HoheEck, QStringLiteral("Hohe Eck"));
    PaintSummit(p, heights, Kaelberkopf, QString::fromUtf8("K\u00E4lberkopf"));
    PaintSummit(p, heights, Rappenfels, QStringLiteral("Rappenfels"));
}

void PaintNorthArrow(QPainter& p, QPointF centre) {
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre, 30, 30);
    QPainterPath left, right;
    left.moveTo(centre + QPointF(0, -24));
    left.lineTo(centre + QPointF(-10, 16));
    left.lineTo(centre + QPointF(0, 9));
    left.closeSubpath();
    right.moveTo(centre + QPointF(0, -24));
    right.lineTo(centre + QPointF(10, 16));
    right.lineTo(centre + QPointF(0, 9));
    right.closeSubpath();
    p.setBrush(QColor(40, 40, 40));
    p.drawPath(left);
    p.setBrush(Qt::white);
    p.drawPath(right);
    Letter(p, QStringLiteral("N"), centre + QPointF(0, -44), UiFontPixels(16, true), Lettering, 0, Qt::AlignHCenter);
}

void PaintScaleBar(QPainter& p, QPointF origin) {
    const double perKm = 1000 / MetresPerPixel;
    constexpr int Km = 5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRoundedRect(QRectF(origin.x() - 16, origin.y() - 30, Km * perKm + 66, 50), 6, 6);
    for (int i = 0; i < Km; ++i) {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(i % 2 == 0 ? QColor(30, 30, 30) : QColor(255, 255, 255));
        p.drawRect(QRectF(origin.x() + i * perKm, origin.y(), perKm, 7));
    }
    const QFont font = UiFontPixels(12);
    for (int km = 0; km <= Km; ++km)
        Letter(p, QString::number(km), origin + QPointF(km * perKm, -12), font, Lettering, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("km"), origin + QPointF(Km * perKm + 10, 4), font, Lettering);
}

void PaintTitle(QPainter& p, QRectF box) {
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(box, 6, 6);
    Letter(p, QStringLiteral("Brunnachtal"), QPointF(box.center().x(), box.top() + 22), UiFontPixels(20, true),
           Lettering, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Beispielkarte \u2013 frei erfunden"), QPointF(box.center().x(), box.top() + 48),
           UiFontPixels(12), QColor(70, 70, 70), 0, Qt::AlignHCenter);
}

}  // namespace

QImage DrawSampleMap(const TGPSPosList& track) {
    QImage image(W, H, QImage::Format_RGB32);
    const std::vector<float> heights = HeightField();
    PaintTerrain(image, heights);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<TVillage> villages(std::begin(Villages), std::end(Villages));
    PaintForests(p);
    for (const TVillage& v : villages) PaintVillageGround(p, v);
    PaintWater(p);
    PaintGraticule(p, false);

    const TRoad trackRoad = TrackRoad(track);
    std::vector<TRoad> roads = OtherRoads(villages);
    roads.push_back(trackRoad);

    // Houses keep off every road, the railway and the water.
    std::vector<TLine> keepClear;
    for (const TRoad& r : roads) keepClear.push_back({Sample(r.Path, 1), r.Width / 2 + 2});
    keepClear.push_back({Sample(SmoothPath(RailwayPoints), 2), 4});
    for (const TStream& s : Streams) keepClear.push_back({Sample(SmoothPath(s.Points), 2), s.Width / 2 + 2.5});
    for (const TVillage& v : villages) PaintHouses(p, v, roads, keepClear);

    PaintRailway(p);
    PaintRoads(p, roads);

    PaintGraticule(p, true);
    PaintNames(p, heights);
    PaintNorthArrow(p, {W - 52, 100});
    PaintScaleBar(p, {44, H - 44});
    PaintTitle(p, QRectF(W - 278, H - 88, 256, 68));

    // A thin frame.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, W - 2, H - 2));
    p.end();
    return image;
}

}  // namespace velomar
