/*
 * Turns elevations, azimuths and slot numbers into pixel positions by plain arithmetic, with no
 * state and no drawing, and gathers the systems a legend has to name.
 */
#include "satview/sky_geometry.h"

#include <cmath>
#include <numbers>

namespace velomar {

TSkyPoint SatellitePlace(double elevation, double azimuth, int w, int h) {
    // Angle 0 of cos and sin points right, so a quarter turn is taken off to put north on top. As
    // y grows downwards, angles run clockwise, and azimuth 90 gives a = 0, to the right.
    const double a = azimuth / 180.0 * std::numbers::pi - std::numbers::pi / 2.0;
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double radius = w / 2.0;
    // Linear in elevation: with w = 180, elevation 30 lands at r = 60.
    const double r = radius - radius / 90.0 * elevation;
    return {std::cos(a) * r + cx, std::sin(a) * r + cy};
}

TSkyBox ChartCircleBox(int ring, int w, int h) {
    if (ring <= 0) return {0, 0, w - 1.0, h - 1.0};
    // Each ring steps in by 30 degrees, a third of the radius: w = 300 gives 50 for ring 1.
    const double d = w / 6.0 * ring;
    return {d, d, w - 1.0 - d, w - 1.0 - d};
}

TSkyBox SatelliteBox(TSkyPoint centre) {
    return {centre.X - kDiscRadius, centre.Y - kDiscRadius, centre.X + kDiscRadius,
            centre.Y + kDiscRadius};
}

TSkyPoint LabelOrigin(TSkyPoint centre, int textWidth, int textHeight) {
    return {centre.X - textWidth / 2.0, centre.Y + textHeight / 2.0 - 1.0};
}

TSkyPoint CompassCentre(int point, int margin, int w, int h) {
    // The band between the edge and a horizon disc.
    const double band = margin - kDiscRadius;
    const double inset = band / 2.0;
    switch (point & 3) {
        case 0: return {w / 2.0, inset};
        case 1: return {w - inset, h / 2.0};
        case 2: return {w / 2.0, h - inset};
        default: return {inset, h / 2.0};
    }
}

std::vector<TGnssSystem> LegendSystems(const TSatellitList* sats) {
    if (sats == nullptr) return {};
    TSystemSet present{};
    for (const TSatellit& sat : *sats) present[static_cast<std::size_t>(sat.System)] = true;
    return NamedSystems(present);
}

TSkyPoint LegendOrigin(int slot, int textWidth, int lineHeight, int ascent, int w, int h) {
    constexpr double kMargin = 2.0;
    const int corner = slot % 4;
    const int line = slot / 4;
    const bool right = corner == 1 || corner == 3;
    const bool bottom = corner >= 2;
    const double x = right ? w - kMargin - textWidth : kMargin;
    // Top corners fill downwards, bottom corners upwards.
    const double y = bottom ? h - kMargin - (lineHeight - ascent) - line * lineHeight
                            : kMargin + ascent + line * lineHeight;
    return {x, y};
}

}  // namespace velomar
