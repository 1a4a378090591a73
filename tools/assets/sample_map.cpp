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

// The river Brunnach leaves the lake in the east and runs out of the map in the west.
const std::vector<QPointF> RiverPoints = {
    {1676, 446}, {1640, 490}, {1600, 560}, {1520, 650}, {1420, 735}, {1290, 812}, {1170, 842}, {1060, 866},
    {940, 888},  {820, 925},  {700, 968},  {580, 1012}, {470, 1028}, {360, 1000}, {240, 982},
    {120, 1000}, {-20, 1012},
};
// A brook from the northern hills joins it.
const std::vector<QPointF> BrookPoints = {
    {322, -20}, {300, 140}, {304, 300}, {350, 470}, {372, 620}, {410, 760}, {446, 880}, {470, 1000}, {472, 1026},
};
constexpr QPointF LakeCentre(1742, 420);
constexpr double LakeRx = 112;
constexpr double LakeRy = 66;

struct THill {
    double X, Y, Height, Sigma;
};
// The Hohe Eck (612 m) rises north-east of the road; lower hills around.
const THill Hills[] = {
    {1400, 300, 372, 210}, {1790, 980, 250, 300}, {260, 380, 190, 250}, {680, 1330, 120, 190},
    {1230, 560, 70, 140},  {60, 1300, 90, 180},   {1960, 120, 160, 220}, {760, 560, 60, 160},
};
constexpr QPointF Summit(1400, 300);

// Height in metres without the valleys.
double HillHeight(double x, double y) {
    double h = 176 + 0.045 * x - 0.012 * y;
    for (const THill& hill : Hills) {
        const double d2 = (x - hill.X) * (x - hill.X) + (y - hill.Y) * (y - hill.Y);
        h += hill.Height * std::exp(-d2 / (2 * hill.Sigma * hill.Sigma));
    }
    return h;
}

// The height of every pixel: hills, cut by the river's valley and the lake's hollow.
std::vector<float> HeightField() {
    // The valley changes slowly, so it is worked out on a coarse grid and interpolated.
    constexpr int Cell = 4;
    const int gw = W / Cell + 2;
    const int gh = H / Cell + 2;
    const std::vector<QPointF> river = Sample(SmoothPath(RiverPoints), 4);
    const std::vector<QPointF> brook = Sample(SmoothPath(BrookPoints), 4);
    std::vector<float> valley(static_cast<std::size_t>(gw) * gh);
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            const QPointF p(gx * Cell, gy * Cell);
            const double dr = DistanceToPoints(p, river);
            const double db = DistanceToPoints(p, brook);
            const double lx = (p.x() - LakeCentre.x()) / (LakeRx * 2.2);
            const double ly = (p.y() - LakeCentre.y()) / (LakeRy * 2.2);
            double v = -60 * std::exp(-dr * dr / (2 * 120.0 * 120.0)) - 30 * std::exp(-db * db / (2 * 60.0 * 60.0));
            v = std::min(v, -40 * std::exp(-(lx * lx + ly * ly)));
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

QRgb Mix(QRgb a, QColor b, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    return qRgb(static_cast<int>(qRed(a) + (b.red() - qRed(a)) * amount + 0.5),
                static_cast<int>(qGreen(a) + (b.green() - qGreen(a)) * amount + 0.5),
                static_cast<int>(qBlue(a) + (b.blue() - qBlue(a)) * amount + 0.5));
}

// The ground: a height tint, shading from the north-west and contour lines every 20 m.
void PaintTerrain(QImage& image) {
    const std::vector<float> h = HeightField();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        return static_cast<double>(h[static_cast<std::size_t>(y) * W + x]);
    };
    const double lx = -0.5;
    const double ly = -0.5;
    const double lz = std::sqrt(0.5);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double here = at(x, y);
            const double dx = (at(x + 1, y) - at(x - 1, y)) / 2;  // metres per pixel
            const double dy = (at(x, y + 1) - at(x, y - 1)) / 2;

            const double t = std::clamp((here - 175) / 430, 0.0, 1.0);
            QRgb colour = Mix(LandLow.rgb(), LandHigh, t);

            // Slopes exaggerated threefold, so the gentle hills show.
            const double sx = -3 * dx / MetresPerPixel;
            const double sy = -3 * dy / MetresPerPixel;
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
                const double halfWidth = index ? 0.8 : 0.45;
                const double cover = std::clamp(halfWidth + 0.5 - gap, 0.0, 1.0);
                if (cover > 0) colour = Mix(colour, Contour, cover * (index ? 0.75 : 0.5));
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
    {{1560, 975}, 270, 165, 11}, {{575, 480}, 165, 105, 12}, {{1830, 215}, 190, 120, 13},
    {{300, 1275}, 220, 105, 14}, {{1250, 675}, 80, 58, 15},  {{1395, 345}, 150, 100, 16},
    {{110, 610}, 120, 165, 17},  {{1470, 1320}, 130, 62, 18}, {{880, 1245}, 95, 60, 19},
    {{1930, 760}, 110, 140, 20},
};

void PaintForests(QPainter& p) {
    for (const TForest& f : Forests) {
        const QPainterPath wood = Blob(f.Centre, f.Rx, f.Ry, f.Seed);
        p.setPen(QPen(ForestEdge, 1.6));
        p.setBrush(Forest);
        p.drawPath(wood);
        // A sprinkle of tree marks inside.
        TRandom random(f.Seed * 7919u);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 172, 100, 120));
        const int count = static_cast<int>(f.Rx * f.Ry / 900);
        for (int i = 0; i < count; ++i) {
            const QPointF at(f.Centre.x() + random.Between(-f.Rx, f.Rx), f.Centre.y() + random.Between(-f.Ry, f.Ry));
            if (!wood.contains(at)) continue;
            p.drawEllipse(at, 2.2, 2.2);
        }
    }
}

void PaintWater(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    const QPainterPath river = SmoothPath(RiverPoints);
    const QPainterPath brook = SmoothPath(BrookPoints);
    p.setPen(QPen(WaterEdge, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(river);
    p.setPen(QPen(WaterEdge, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(brook);

    const QPainterPath lake = Blob(LakeCentre, LakeRx, LakeRy, 5, 12);
    p.setPen(QPen(WaterEdge, 1.6));
    p.setBrush(Water);
    p.drawPath(lake);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Water, 6.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(river);
    p.setPen(QPen(Water, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(brook);
}

// Meridians every 2 minutes and parallels every minute, labelled at the top and left edges.
void PaintGraticule(QPainter& p, bool labels) {
    const TMapCalibration& c = SampleMapCalibration;
    const double lonMin = c.OffLaenge;
    const double lonMax = PixelToGeo(c, H, W - 1, 0).X;
    const double latMin = c.OffBreite;
    const double latMax = PixelToGeo(c, H, 0, 0).Y;

    auto text = [](int minutes) {
        return QString::fromUtf8("%1\u00B0%2\u2032").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    const QFont font = UiFontPixels(12);
    const QFontMetricsF metrics(font);
    for (int m = static_cast<int>(std::ceil(lonMin * 30)) * 2; m / 60.0 <= lonMax; m += 2) {
        const double x = GeoToPixel(c, H, m / 60.0, latMin).X;
        if (!labels) {
            p.setPen(QPen(Graticule, 1));
            p.drawLine(QPointF(x, 0), QPointF(x, H));
            continue;
        }
        const QString label = text(m);
        QPainterPath path;
        path.addText(x + 4, 6 + metrics.ascent(), font, label);
        p.strokePath(path, QPen(QColor(255, 255, 255, 210), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, QColor(44, 62, 118));
    }
    for (int m = static_cast<int>(std::ceil(latMin * 60)); m / 60.0 <= latMax; ++m) {
        const double y = GeoToPixel(c, H, lonMin, m / 60.0).Y;
        if (!labels) {
            p.setPen(QPen(Graticule, 1));
            p.drawLine(QPointF(0, y), QPointF(W, y));
            continue;
        }
        QPainterPath path;
        path.addText(6, y - 4, font, text(m));
        p.strokePath(path, QPen(QColor(255, 255, 255, 210), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(path, QColor(44, 62, 118));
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

struct TVillage {
    QPointF Centre;
    double Rx, Ry;
    std::uint32_t Seed;
    std::vector<std::vector<QPointF>> Streets;
};

const TVillage Villages[] = {
    // Eichenbach, where the road meets the main road in the north.
    {{782, 246}, 128, 92, 31,
     {{{748, 236}, {712, 190}, {694, 136}}, {{806, 226}, {858, 190}, {926, 184}},
      {{742, 270}, {712, 316}, {706, 366}}, {{712, 190}, {760, 170}, {812, 176}},
      {{836, 268}, {868, 230}, {900, 220}}, {{680, 272}, {650, 230}}}},
    // Tannhofen, at the southern end.
    {{1168, 1182}, 118, 88, 32,
     {{{1146, 1146}, {1078, 1164}, {1012, 1198}}, {{1182, 1196}, {1250, 1176}, {1318, 1186}},
      {{1196, 1244}, {1140, 1284}, {1104, 1320}}, {{1078, 1164}, {1090, 1214}, {1140, 1230}},
      {{1250, 1176}, {1240, 1234}, {1196, 1244}}}},
    // Oberweiler, on the brook in the west.
    {{426, 774}, 104, 78, 33,
     {{{436, 764}, {452, 700}, {474, 640}}, {{418, 780}, {392, 846}, {378, 900}}, {{404, 776}, {344, 740}},
      {{452, 700}, {500, 722}, {520, 770}}, {{392, 846}, {450, 832}, {500, 800}}}},
    // Muehlried, by the lake.
    {{1556, 512}, 84, 62, 34,
     {{{1560, 506}, {1586, 452}, {1616, 418}}, {{1538, 520}, {1516, 586}}, {{1500, 526}, {1520, 470}, {1560, 470}}}},
    // Farms: the Lindenhof, the Seehof and the Rappenhof.
    {{862, 706}, 30, 24, 35, {{{862, 700}, {846, 740}}}},
    {{1872, 540}, 30, 24, 36, {{{1870, 560}, {1896, 520}}}},
    {{1700, 1198}, 34, 26, 37, {{{1700, 1186}, {1712, 1226}}}},
};

// The roads other than the one under the track.
std::vector<TRoad> OtherRoads(const std::vector<TVillage>& villages) {
    std::vector<TRoad> roads;
    // The main road across the north.
    roads.push_back({SmoothPath({{-20, 344}, {200, 332}, {420, 306}, {620, 284}, {788, 248}, {960, 214},
                                 {1160, 190}, {1380, 168}, {1580, 128}, {1800, 102}, {2020, 74}}),
                     9, MainRoadFill, MainRoadCasing});
    // To Oberweiler in the west.
    roads.push_back({SmoothPath({{1060, 721}, {960, 700}, {860, 694}, {740, 724}, {620, 760}, {500, 774},
                                 {426, 774}, {300, 790}, {140, 818}, {-20, 836}}),
                     6, RoadFill, Casing});
    // To Muehlried and on along the lake.
    roads.push_back({SmoothPath({{1036, 587}, {1140, 582}, {1260, 566}, {1380, 552}, {1470, 530}, {1556, 512},
                                 {1640, 520}, {1740, 524}, {1860, 556}, {2020, 600}}),
                     6, RoadFill, Casing});
    // A lane from Oberweiler over the hill to the main road.
    roads.push_back({SmoothPath({{474, 640}, {500, 560}, {470, 460}, {420, 370}, {410, 308}}), 4.5, RoadFill,
                     Casing});
    // From Tannhofen to the east.
    roads.push_back({SmoothPath({{1318, 1186}, {1420, 1190}, {1560, 1170}, {1700, 1186}, {1860, 1230}, {2020, 1250}}),
                     6, RoadFill, Casing});
    // From Tannhofen to the west along the railway.
    roads.push_back({SmoothPath({{1012, 1198}, {900, 1190}, {760, 1164}, {600, 1166}, {440, 1150}, {240, 1170},
                                 {-20, 1160}}),
                     5, RoadFill, Casing});
    for (const TVillage& v : villages)
        for (const auto& street : v.Streets) roads.push_back({SmoothPath(street), 4.5, RoadFill, Casing});
    return roads;
}

// The road under the track: through every position, and on from both ends to the edge of the map.
TRoad TrackRoad(const TGPSPosList& track) {
    std::vector<QPointF> pts;
    for (int i = 0; i < track.Count(); ++i) {
        const TGPSPos* pos = track.Get(i);
        const TPointD p = GeoToPixel(SampleMapCalibration, H, pos->Lon, pos->Lat);
        pts.emplace_back(p.X, p.Y);
    }
    QPainterPath path;
    if (pts.empty()) return {path, 8, RoadFill, Casing};

    auto direction = [&](std::size_t from, std::size_t to) {
        const QPointF d = pts[to] - pts[from];
        const double length = std::max(1e-9, std::hypot(d.x(), d.y()));
        return d / length;
    };
    const std::size_t last = pts.size() - 1;
    const std::size_t reach = std::min<std::size_t>(8, last);

    // North-west to the edge, through Eichenbach.
    const QPointF backwards = reach > 0 ? direction(reach, 0) : QPointF(-1, -1);
    path.moveTo(640, -20);
    path.cubicTo(QPointF(652, 90), pts.front() + backwards * 140, pts.front());
    for (const QPointF& p : pts) path.lineTo(p);
    // South to the edge, through Tannhofen.
    const QPointF onwards = reach > 0 ? direction(last - reach, last) : QPointF(1, 1);
    path.cubicTo(pts.back() + onwards * 120, QPointF(1236, 1300), QPointF(1250, H + 20));
    return {path, 8, RoadFill, Casing};
}

const std::vector<QPointF> RailwayPoints = {
    {-20, 1120}, {200, 1118}, {420, 1104}, {640, 1118}, {860, 1136}, {1060, 1150}, {1180, 1150},
    {1320, 1134}, {1520, 1110}, {1720, 1072}, {1880, 1030}, {2020, 1000},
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
        for (std::size_t i = 6; i + 6 < along.size(); i += 11) {
            const QPointF at = along[i];
            if (!area.contains(at)) continue;
            QPointF d = along[i + 3] - along[i - 3];
            d /= std::max(1e-9, std::hypot(d.x(), d.y()));
            const QPointF normal(-d.y(), d.x());
            for (int side = -1; side <= 1; side += 2) {
                if (random.Next() < 0.15) continue;
                const double length = random.Between(6, 10);
                const double depth = random.Between(5, 8);
                const QPointF centre = at + normal * side * (road.Width / 2 + 4 + depth / 2);
                if (!area.contains(centre)) continue;
                bool free = true;
                for (const QPointF& q : placed) free = free && Distance(q, centre) > 9;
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
    for (const TRoad& r : roads) {
        p.setPen(QPen(r.Fill, r.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(r.Path);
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

void PaintNames(QPainter& p) {
    const QFont town = UiFontPixels(22, true);
    const QFont village = UiFontPixels(18, true);
    Letter(p, QStringLiteral("Eichenbach"), {676, 150}, town, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Tannhofen"), {1256, 1094}, town, Lettering);
    Letter(p, QStringLiteral("Oberweiler"), {426, 692}, village, Lettering, 0, Qt::AlignRight);
    Letter(p, QString::fromUtf8("M\u00FChlried"), {1486, 470}, village, Lettering, 0, Qt::AlignRight);
    const QFont farm = UiFontPixels(12);
    Letter(p, QStringLiteral("Lindenhof"), {862, 740}, farm, Lettering, 0, Qt::AlignRight);
    Letter(p, QStringLiteral("Seehof"), {1900, 590}, farm, Lettering, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Rappenhof"), {1740, 1236}, farm, Lettering);

    const QColor waterText(32, 88, 156);
    Letter(p, QStringLiteral("Brunnach"), {640, 1012}, Italic(16), waterText, -19, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Brunnach"), {1370, 798}, Italic(16), waterText, -26, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Krebsweiher"), LakeCentre + QPointF(0, 2), Italic(15), waterText, 0, Qt::AlignHCenter);
    Letter(p, QString::fromUtf8("R\u00F6tenbach"), {344, 520}, Italic(13), waterText, 76, Qt::AlignHCenter);

    const QColor woodText(38, 100, 42);
    Letter(p, QStringLiteral("Hardtwald"), {1600, 960}, Italic(18), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Eichwald"), {590, 470}, Italic(15), woodText, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("Buchenschlag"), {300, 1272}, Italic(15), woodText, 0, Qt::AlignHCenter);

    // The summit with its height.
    QPainterPath peak;
    peak.moveTo(Summit + QPointF(0, -7));
    peak.lineTo(Summit + QPointF(6.5, 5));
    peak.lineTo(Summit + QPointF(-6.5, 5));
    peak.closeSubpath();
    p.fillPath(peak, QColor(90, 60, 40));
    Letter(p, QStringLiteral("Hohe Eck"), Summit + QPointF(12, -10), UiFontPixels(15, true), QColor(90, 60, 40));
    Letter(p, QStringLiteral("612"), Summit + QPointF(12, 9), UiFontPixels(12), QColor(90, 60, 40));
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
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawRoundedRect(QRectF(origin.x() - 16, origin.y() - 30, 3 * perKm + 66, 50), 6, 6);
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(i % 2 == 0 ? QColor(30, 30, 30) : QColor(255, 255, 255));
        p.drawRect(QRectF(origin.x() + i * perKm / 2, origin.y(), perKm / 2, 7));
    }
    const QFont font = UiFontPixels(12);
    for (int km = 0; km <= 3; ++km)
        Letter(p, QString::number(km), origin + QPointF(km * perKm, -12), font, Lettering, 0, Qt::AlignHCenter);
    Letter(p, QStringLiteral("km"), origin + QPointF(3 * perKm + 10, 4), font, Lettering);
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
    PaintTerrain(image);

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
    for (const TRoad& r : roads) keepClear.push_back({Sample(r.Path, 1), r.Width / 2 + 2.5});
    keepClear.push_back({Sample(SmoothPath(RailwayPoints), 2), 5});
    keepClear.push_back({Sample(SmoothPath(RiverPoints), 2), 7});
    keepClear.push_back({Sample(SmoothPath(BrookPoints), 2), 4});
    for (const TVillage& v : villages) PaintHouses(p, v, roads, keepClear);

    PaintRailway(p);
    PaintRoads(p, roads);

    PaintGraticule(p, true);
    PaintNames(p);
    PaintNorthArrow(p, {1930, 130});
    PaintScaleBar(p, {44, 1356});
    PaintTitle(p, QRectF(1722, 1312, 256, 68));

    // A thin frame.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, W - 2, H - 2));
    p.end();
    return image;
}

}  // namespace velomar
