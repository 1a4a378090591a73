/*
 * Paints the Earth in layers laid one over another: space with stars, the atmosphere's glow, the
 * ocean, then land, clouds and light clipped to the globe. The coasts start as longitude and
 * latitude; Project turns each point into picture pixels and Coast joins the points into a closed
 * curve. The globe's place and size come from kCentreX, kCentreY and kRadius, but the clouds stand
 * at fixed pixels, so moving the globe means moving them too.
 */
#include "satview/earth_picture.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace velomar {

namespace {

// The globe: a little right of and below the middle, so the glow fits.
constexpr double kCentreX = 122.0;
constexpr double kCentreY = 124.0;
constexpr double kRadius = 104.0;
// With the radius this reaches 118 pixels from the centre: 4 to 240 across and 6 to 242 down,
// inside the 244 × 246 picture.
constexpr double kGlow = 14.0;  // width of the atmosphere outside the globe

// Where the globe is seen from: the middle of the Atlantic, a little north.
constexpr double kViewLat = 24.0;
constexpr double kViewLon = -12.0;

using TLonLat = std::pair<double, double>;

// Rough coasts as (longitude, latitude) in degrees.
const std::initializer_list<TLonLat> kAfrica = {
    {-17, 21}, {-16, 12}, {-12, 8},   {-8, 5},   {-3, 5},   {4, 6},    {9, 4},
    {9, -1},   {12, -5},  {13, -12},  {12, -18}, {15, -27}, {18, -34}, {20, -35},
    {26, -34}, {32, -29}, {35, -24},  {40, -16}, {40, -10}, {39, -5},  {42, 0},
    {51, 11},  {44, 11},  {43, 13},   {38, 18},  {35, 24},  {33, 31},  {25, 32},
    {20, 31},  {11, 33},  {10, 37},   {3, 37},   {-5, 36},  {-10, 30}, {-13, 27}};
const std::initializer_list<TLonLat> kEurope = {
    {-9, 37},  {-9, 43},  {-2, 44},  {-4, 48},  {2, 51},   {5, 53},   {8, 55},
    {10, 57},  {12, 56},  {10, 54},  {14, 54},  {20, 55},  {22, 60},  {25, 65},
    {21, 66},  {18, 63},  {17, 60},  {12, 57},  {6, 58},   {5, 62},   {14, 67},
    {20, 70},  {28, 71},  {33, 70},  {41, 67},  {40, 64},  {44, 66},  {50, 68},
    {60, 69},  {60, 55},  {50, 45},  {40, 43},  {37, 45},  {30, 45},  {28, 41},
    {26, 40},  {23, 40},  {24, 38},  {22, 37},  {20, 40},  {19, 42},  {15, 45},
    {13, 45},  {16, 41},  {18, 40},  {16, 38},  {12, 38},  {14, 41},  {10, 44},
    {6, 43},   {3, 43},   {3, 42},   {0, 39},   {-2, 37},  {-6, 36}};
const std::initializer_list<TLonLat> kBritain = {
    {-5, 50}, {1, 51}, {2, 53}, {-3, 56}, {-5, 58}, {-6, 56}, {-3, 54}, {-5, 52}};
const std::initializer_list<TLonLat> kArabia = {
    {35, 29}, {39, 22}, {43, 13}, {45, 13}, {52, 16}, {57, 19},
    {59, 22}, {56, 26}, {51, 24}, {48, 29}, {44, 30}};
const std::initializer_list<TLonLat> kMadagascar = {
    {44, -25}, {47, -25}, {50, -15}, {49, -12}, {44, -17}};
// From the view chosen above, (-68, -52) and (-72, -50) near the southern tip lie just beyond the
// horizon, so Project sets them on the rim.
const std::initializer_list<TLonLat> kSouthAmerica = {
    {-80, 9},   {-75, 11},  {-62, 11},  {-52, 5},   {-50, 0},   {-44, -3},
    {-35, -6},  {-39, -13}, {-40, -22}, {-48, -26}, {-53, -34}, {-58, -38},
    {-65, -42}, {-68, -52}, {-72, -50}, {-74, -42}, {-71, -30}, {-70, -18},
    {-76, -14}, {-81, -5},  {-80, 1},   {-77, 7}};
const std::initializer_list<TLonLat> kNorthAmerica = {
    {-80, 9},   {-83, 11},  {-88, 16},  {-87, 21},  {-92, 19},  {-97, 22},
    {-97, 27},  {-90, 29},  {-85, 30},  {-82, 27},  {-80, 25},  {-81, 31},
    {-76, 35},  {-76, 38},  {-70, 42},  {-65, 45},  {-55, 50},  {-60, 55},
    {-65, 60},  {-80, 65},  {-95, 72},  {-120, 70}, {-125, 49}, {-115, 30},
    {-105, 20}, {-97, 16}};
const std::initializer_list<TLonLat> kGreenland = {
    {-45, 60}, {-42, 65}, {-22, 70}, {-20, 80}, {-40, 83},
    {-60, 80}, {-70, 77}, {-55, 70}, {-50, 65}};

double Rad(double degrees) { return degrees / 180.0 * std::numbers::pi; }

// The orthographic view of a point of the Earth; points on the far side are
// pulled onto the rim, which is enough to cut the coasts there.
QPointF Project(TLonLat p) {
    const double lat = Rad(p.second);
    const double dLon = Rad(p.first - kViewLon);
    const double lat0 = Rad(kViewLat);
    // x points right and y north, in globe radii. The view point itself, (-12, 24), gives 0 and 0
    // and so lands on the globe's centre.
    double x = std::cos(lat) * std::sin(dLon);
    double y = std::cos(lat0) * std::sin(lat) - std::sin(lat0) * std::cos(lat) * std::cos(dLon);
    // The cosine of the angle between the point and the view point: 1 in the middle, 0 on the rim,
    // negative on the far side.
    const double facing = std::sin(lat0) * std::sin(lat) + std::cos(lat0) * std::cos(lat) * std::cos(dLon);
    if (facing < 0) {
        const double len = std::hypot(x, y);
        // The point opposite the view has no direction to be pulled in, and its zero length cannot
        // be divided by.
        if (len > 0) {
            x /= len;
            y /= len;
        }
    }
    // Picture rows grow downwards, so north is subtracted.
    return {kCentreX + kRadius * x, kCentreY - kRadius * y};
}

// A coast as a smooth closed curve through its projected points.
QPainterPath Coast(std::initializer_list<TLonLat> points) {
    std::vector<QPointF> p;
    for (const TLonLat& point : points) p.push_back(Project(point));
    QPainterPath path;
    const std::size_t n = p.size();
    path.moveTo(p[0]);
    // Indices wrap round to close the curve. Adding n first keeps the unsigned i - 1 from going
    // below zero: for i = 0, p0 is the last point.
    for (std::size_t i = 0; i < n; ++i) {
        // Catmull-Rom through the points, as cubic pieces.
        const QPointF& p0 = p[(i + n - 1) % n];
        const QPointF& p1 = p[i];
        const QPointF& p2 = p[(i + 1) % n];
        const QPointF& p3 = p[(i + 2) % n];
        // Each piece arrives at p2 along p3 - p1, and the next piece leaves it in the same
        // direction, so the coast has no corners.
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    path.closeSubpath();
    return path;
}

void DrawSpace(QPainter& painter, int w, int h) {
    QRadialGradient space(QPointF(kCentreX, kCentreY), w * 0.75);
    space.setColorAt(0.0, QColor(22, 30, 64));
    space.setColorAt(0.6, QColor(10, 14, 36));
    space.setColorAt(1.0, QColor(3, 4, 14));
    painter.fillRect(QRectF(0, 0, w, h), space);

    // Stars from a fixed sequence, so the picture is the same every time.
    std::uint32_t seed = 0x2545F491u;
    // The unsigned product wraps at 32 bits. The shift drops the lowest eight bits, which repeat
    // after short periods in such a generator and would spoil the remainders taken below.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        // Four numbers are drawn per star, in this order; one more, one fewer or a swap changes
        // the sky.
        const double x = (next() % 10000) / 10000.0 * w;
        const double y = (next() % 10000) / 10000.0 * h;
        const int brightness = 110 + static_cast<int>(next() % 146);
        const double size = (next() % 8 == 0) ? 1.6 : 0.9;
        painter.setBrush(QColor(brightness, brightness, std::min(255, brightness + 20)));
        painter.drawEllipse(QPointF(x, y), size / 2, size / 2);
    }
}

void DrawGlow(QPainter& painter) {
    const double outer = kRadius + kGlow;
    QRadialGradient glow(QPointF(kCentreX, kCentreY), outer);
    // Stops are shares of the outer radius: the brightest ring lies at 102 / 118, about 0.86, two
    // pixels inside the globe's edge. The ocean later covers that part, so the glow meets the
    // globe without a gap.
    const double inner = (kRadius - 2) / outer;
    glow.setColorAt(0.0, QColor(120, 190, 255, 0));
    glow.setColorAt(inner, QColor(150, 210, 255, 230));
    glow.setColorAt((kRadius + 3) / outer, QColor(90, 160, 255, 120));
    glow.setColorAt(1.0, QColor(40, 80, 200, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(kCentreX, kCentreY), outer, outer);
}

void DrawOcean(QPainter& painter) {
    QRadialGradient ocean(QPointF(kCentreX, kCentreY), kRadius,
                          QPointF(kCentreX - 0.35 * kRadius, kCentreY - 0.4 * kRadius));
    ocean.setColorAt(0.0, QColor(96, 168, 240));
    ocean.setColorAt(0.55, QColor(36, 104, 200));
    ocean.setColorAt(1.0, QColor(14, 52, 130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ocean);
    painter.drawEllipse(QPointF(kCentreX, kCentreY), kRadius, kRadius);
}

void DrawLand(QPainter& painter) {
    // One gradient over the globe's height, y 20 to 228, serves these coasts, so the colour
    // follows the height in the picture and not the latitude: the desert tone is strongest near y
    // 93.
    QLinearGradient land(QPointF(0, kCentreY - kRadius), QPointF(0, kCentreY + kRadius));
    land.setColorAt(0.0, QColor(96, 132, 70));
    land.setColorAt(0.35, QColor(168, 150, 92));  // the deserts
    land.setColorAt(0.55, QColor(120, 150, 70));
    land.setColorAt(1.0, QColor(70, 120, 60));
    painter.setPen(QPen(QColor(60, 90, 50, 160), 0.8));
    painter.setBrush(land);
    for (const auto& coast : {kAfrica, kEurope, kBritain, kArabia, kMadagascar, kSouthAmerica,
                              kNorthAmerica}) {
        painter.drawPath(Coast(coast));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 242, 248));
    painter.drawPath(Coast(kGreenland));
}

// Soft white patches, each a few overlapping puffs.
void DrawClouds(QPainter& painter) {
    struct TPuff {
        double X, Y, Rx, Ry;
    };
    const TPuff puffs[] = {
        {62, 66, 16, 5},   {80, 62, 12, 4},   {98, 70, 14, 4},   {160, 48, 14, 4},
        {176, 54, 10, 3},  {40, 118, 12, 4},  {56, 114, 9, 3},   {92, 150, 15, 4},
        {112, 156, 11, 3}, {150, 112, 10, 3}, {130, 196, 18, 5}, {156, 202, 12, 4},
        {186, 176, 10, 4}, {70, 186, 9, 3},   {196, 92, 7, 6},
    };
    painter.setPen(Qt::NoPen);
    for (const TPuff& p : puffs) {
        // A gradient of radius 1 is stretched with the painter, as the brush follows its
        // transform: the first puff becomes an ellipse 32 wide and 10 high.
        QRadialGradient puff(QPointF(0, 0), 1.0);
        puff.setColorAt(0.0, QColor(255, 255, 255, 150));
        puff.setColorAt(0.5, QColor(255, 255, 255, 90));
        puff.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.save();
        // Moved before scaled; the other way round X and Y would be multiplied by the radii.
        painter.translate(p.X, p.Y);
        painter.scale(p.Rx, p.Ry);
        painter.setBrush(puff);
        painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        painter.restore();
    }
}

// Light from the upper left: a soft highlight there, night towards the lower right.
void DrawLight(QPainter& painter) {
    // Centred at about (75, 72) with radius 208. The globe's lower right rim lies at about 0.84 of
    // that, so the night there stays lighter than the last stop.
    QRadialGradient shade(QPointF(kCentreX - 0.45 * kRadius, kCentreY - 0.5 * kRadius), kRadius * 2.0);
    shade.setColorAt(0.0, QColor(255, 255, 255, 60));
    shade.setColorAt(0.3, QColor(255, 255, 255, 0));
    shade.setColorAt(0.7, QColor(0, 8, 30, 60));
    shade.setColorAt(1.0, QColor(0, 4, 20, 170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(kCentreX, kCentreY), kRadius, kRadius);

    // The atmosphere seen edge-on: a bright thin rim.
    QRadialGradient rim(QPointF(kCentreX, kCentreY), kRadius);
    rim.setColorAt(0.0, QColor(170, 220, 255, 0));
    // Clear out to nine tenths of the radius; the rim brightens over the last 10.4 pixels.
    rim.setColorAt(0.9, QColor(170, 220, 255, 0));
    rim.setColorAt(1.0, QColor(170, 220, 255, 110));
    painter.setBrush(rim);
    painter.drawEllipse(QPointF(kCentreX, kCentreY), kRadius, kRadius);
}

}  // namespace

QImage EarthPicture() {
    QImage picture(kEarthPictureWidth, kEarthPictureHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    {
        // The inner block ends the painter before the picture is converted.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        DrawSpace(painter, picture.width(), picture.height());
        DrawGlow(painter);
        DrawOcean(painter);

        QPainterPath globe;
        globe.addEllipse(QPointF(kCentreX, kCentreY), kRadius, kRadius);
        // From here on painting stops at the globe's edge. Space and glow come before, as they
        // belong outside it too; the coasts' outlines could otherwise stick out over the rim.
        painter.setClipPath(globe);
        DrawLand(painter);
        DrawClouds(painter);
        DrawLight(painter);
    }
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // Every layer lies over opaque space; make sure no rounding left a gap.
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) line[x] |= 0xFF000000u;
    }
    return result;
}

}  // namespace velomar
