/*
 * Paints the about box's picture in code, from back to front: sky, Earth, radio waves, satellite,
 * lettering. Each step paints over the earlier ones, so the order of the calls in AboutPicture
 * decides what hides what. The steps share one painter; those that clip, move or turn it save and
 * restore its state, so the next step starts again in picture coordinates. Pen and brush may be
 * left changed, and each step sets its own.
 */
#include "app/about_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/ui_fonts.h"

namespace velomar {

namespace {

// The Earth: a large disc whose top shows along the bottom of the picture.
constexpr QPointF EarthCentre(120, 505);
// The top of the disc lies at y = 505 - 372 = 133.
constexpr double EarthRadius = 372;

// Where the satellite sits and how far it is turned.
constexpr QPointF SatelliteCentre(184, 72);
// Degrees, clockwise on the screen, so the satellite's underside points down and to the left.
constexpr double SatelliteTilt = 16;

void DrawSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, AboutPictureHeight);
    sky.setColorAt(0.0, QColor(2, 4, 16));
    sky.setColorAt(0.7, QColor(8, 18, 52));
    sky.setColorAt(1.0, QColor(14, 32, 78));
    p.fillRect(QRect(0, 0, AboutPictureWidth, AboutPictureHeight), sky);

    // Stars from a fixed sequence, so the picture is the same on every run.
    std::uint32_t seed = 20240611u;
    // A linear congruential generator that wraps at 32 bits and returns 0 to range - 1. The lowest
    // 8 bits are dropped because they repeat after short periods. Range must be above 0.
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 110; ++i) {
        // Drawn in quarter pixels, so that stars do not all sit on whole pixels.
        const QPointF at(next(AboutPictureWidth * 4) / 4.0, next(AboutPictureHeight * 4) / 4.0);
        const int brightness = 90 + next(166);
        // A radius: every ninth star can reach about 1.6 pixels, the others stay below 1.
        const double size = 0.5 + next(100) / 100.0 * (i % 9 == 0 ? 1.1 : 0.5);
        // Skipped only after its numbers are drawn, so a change of the text area leaves the other
        // stars where they are.
        if (AboutTextArea.adjusted(-2, -2, 2, 2).contains(at.toPoint())) continue;
        p.setBrush(QColor(brightness, brightness, std::min(255, brightness + 25)));
        p.drawEllipse(at, size, size);
    }
}

// The points are control points and the curves meet halfway between them: (-10, 150) and (30, 136)
// make the outline start at (10, 143). Neighbouring curves share their tangent there, which avoids
// corners. The last round, i = n, bends around point 0 and ends at the start. The list must not be
// empty.
QPainterPath Land(std::initializer_list<QPointF> points) {
    // A smooth closed outline through the points.
    QPainterPath path;
    const std::vector<QPointF> pts(points);
    const std::size_t n = pts.size();
    auto mid = [&](std::size_t i) { return (pts[i % n] + pts[(i + 1) % n]) / 2; };
    path.moveTo(mid(0));
    for (std::size_t i = 1; i <= n; ++i) path.quadTo(pts[i % n], mid(i));
    path.closeSubpath();
    return path;
}

void DrawEarth(QPainter& p) {
    const double r = EarthRadius;

    // The atmosphere's glow around the rim.
    QRadialGradient glow(EarthCentre, r + 16);
    // The rim lies at 372 / 388, about 0.959 of the gradient's radius. The glow is strongest just
    // inside it and fades to nothing 16 pixels outside; the disc painted next covers the inner
    // part.
    glow.setColorAt(r / (r + 16) - 0.002, QColor(120, 190, 255, 210));
    glow.setColorAt(r / (r + 16) + 0.012, QColor(70, 140, 255, 90));
    glow.setColorAt(1.0, QColor(40, 90, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(EarthCentre, r + 16, r + 16);

    QPainterPath disc;
    disc.addEllipse(EarthCentre, r, r);
    p.save();
    // Cuts land, clouds and shading off at the rim; the first land's outline, for one, starts
    // outside the disc.
    p.setClipPath(disc);

    QRadialGradient ocean(QPointF(70, 120), 260);
    ocean.setColorAt(0.0, QColor(46, 120, 200));
    ocean.setColorAt(0.6, QColor(20, 70, 150));
    ocean.setColorAt(1.0, QColor(8, 34, 90));
    p.fillPath(disc, ocean);

    const QColor green(62, 122, 58);
    const QColor brown(132, 116, 66);
    p.setBrush(green);
    p.drawPath(Land({{-10, 150}, {30, 136}, {62, 141}, {78, 156}, {60, 170}, {72, 190}, {20, 195}, {-10, 180}}));
    p.drawPath(Land({{118, 132}, {150, 130}, {178, 138}, {196, 150}, {170, 158}, {150, 176}, {128, 170}, {112, 150}}));
    p.setBrush(brown);
    p.drawPath(Land({{130, 140}, {152, 137}, {168, 145}, {150, 152}, {134, 150}}));
    p.drawPath(Land({{10, 158}, {34, 152}, {48, 162}, {28, 172}}));

    // Clouds: thin white streaks.
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(44, 148), 22, 3.5);
    p.drawEllipse(QPointF(98, 141), 16, 3);
    p.drawEllipse(QPointF(182, 160), 26, 4);
    p.drawEllipse(QPointF(150, 172), 14, 3);

    // Daylight from the upper left, night towards the right.
    QLinearGradient shade(QPointF(40, 0), QPointF(240, 0));
    shade.setColorAt(0.0, QColor(255, 255, 255, 30));
    shade.setColorAt(0.55, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 20, 150));
    // Comes after land and clouds so that it tints them too. It is clear at x = 40 + 0.55 * 200 =
    // 150, lighter to the left and darker to the right.
    p.fillPath(disc, shade);
    p.restore();
}

void DrawSignal(QPainter& p) {
    // Radio waves from the dish down to the Earth.
    p.save();
    p.translate(SatelliteCentre);
    p.rotate(SatelliteTilt);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double radius = 10 + 6 * i;
        p.setPen(QPen(QColor(255, 220, 120, 200 - 55 * i), 1.3));
        // Angles count in sixteenths of a degree, counterclockwise from three o'clock: from -60 to
        // -120 the arc is centred on straight down. The circles share the centre (0, 14), the
        // middle of the dish's upper edge, with radii 10, 16 and 22.
        p.drawArc(QRectF(-radius, 14 - radius, 2 * radius, 2 * radius), -60 * 16, -60 * 16);
    }
    p.restore();
}

void DrawPanel(QPainter& p, const QRectF& panel) {
    QLinearGradient cells(panel.topLeft(), panel.bottomRight());
    cells.setColorAt(0.0, QColor(52, 92, 190));
    cells.setColorAt(1.0, QColor(18, 40, 118));
    p.setPen(QPen(QColor(190, 200, 220), 0.8));
    p.setBrush(cells);
    p.drawRect(panel);
    p.setPen(QPen(QColor(150, 175, 230, 170), 0.5));
    // Four upright lines and one across divide the panel into 5 by 2 cells.
    for (int i = 1; i < 5; ++i) {
        const double x = panel.left() + panel.width() * i / 5;
        p.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
    }
    const double y = panel.center().y();
    p.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
}

void DrawSatellite(QPainter& p) {
    p.save();
    p.translate(SatelliteCentre);
    p.rotate(SatelliteTilt);

    // Struts and wings.
    p.setPen(QPen(QColor(200, 200, 210), 1.2));
    // Drawn first, so that panels and body cover it and it shows only in the gaps, from 9 to 14 on
    // either side.
    p.drawLine(QPointF(-40, 0), QPointF(40, 0));
    DrawPanel(p, QRectF(-50, -8, 36, 16));
    DrawPanel(p, QRectF(14, -8, 36, 16));

    // The body in gold foil.
    QLinearGradient foil(QPointF(-9, -11), QPointF(9, 11));
    foil.setColorAt(0.0, QColor(250, 222, 120));
    foil.setColorAt(0.5, QColor(212, 160, 50));
    foil.setColorAt(1.0, QColor(140, 96, 24));
    p.setPen(QPen(QColor(90, 64, 20), 0.8));
    p.setBrush(foil);
    p.drawRoundedRect(QRectF(-9, -11, 18, 22), 2, 2);
    p.setPen(QPen(QColor(120, 84, 24, 160), 0.6));
    p.drawLine(QPointF(-9, -3), QPointF(9, -3));
    p.drawLine(QPointF(-9, 4), QPointF(9, 4));

    // Antenna rod on top, dish below facing the Earth.
    p.setPen(QPen(QColor(210, 210, 220), 1.0));
    p.drawLine(QPointF(0, -11), QPointF(0, -19));
    p.setBrush(QColor(230, 60, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, -20), 1.6, 1.6);
    p.setPen(QPen(QColor(170, 170, 180), 0.8));
    p.setBrush(QColor(236, 238, 244));
    QPainterPath dish;
    dish.moveTo(-8, 14);
    // The control point at y = 22 pulls the curve down to y = 18, its lowest point; closing the
    // path draws the flat upper edge.
    dish.quadTo(0, 22, 8, 14);
    dish.closeSubpath();
    p.drawLine(QPointF(0, 11), QPointF(0, 14));
    p.drawPath(dish);
    p.restore();
}

void DrawLettering(QPainter& p) {
    QFont font = UiFontPixels(29, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QPainterPath text;
    // Turned into a path, the text can take an outline and a gradient. The point is the left end
    // of the baseline, not a top corner.
    text.addText(QPointF(10, 111), font, QStringLiteral("Velomar"));

    // A soft dark halo keeps the lettering clear of the stars behind it.
    p.setBrush(Qt::NoBrush);
    // The pen reaches 2 pixels to either side of the outline; the filled letters drawn next cover
    // the inner half.
    p.setPen(QPen(QColor(0, 0, 20, 150), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);

    const QRectF box = text.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 255, 255));
    fill.setColorAt(0.55, QColor(200, 226, 255));
    fill.setColorAt(1.0, QColor(120, 180, 255));
    p.setPen(QPen(QColor(30, 60, 130), 0.8));
    p.setBrush(fill);
    p.drawPath(text);

    // An orbit line beneath the name.
    p.setPen(QPen(QColor(255, 210, 110, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Placed from the text's own box, so it follows the size of the font in use.
    p.drawLine(QPointF(box.left() + 2, box.bottom() + 5), QPointF(box.right(), box.bottom() + 5));
}

}  // namespace

QImage AboutPicture() {
    // The new image's pixels are uninitialised; DrawSky must come first, as it fills the whole
    // area.
    QImage image(AboutPictureWidth, AboutPictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSky(p);
    DrawEarth(p);
    DrawSignal(p);
    DrawSatellite(p);
    DrawLettering(p);
    // The painter has to let go of the image before it is returned.
    p.end();
    return image;
}

}  // namespace velomar
