/*
 * Describes the segment as start plus t times (dx, dy) for t from 0 to 1 and lets each edge of the
 * box narrow the interval t0 to t1, giving up once it is empty.
 */
#include "platform/segment_clip.h"

#include <algorithm>
#include <cmath>

namespace velomar {

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xMin, double yMin, double xMax,
                 double yMax) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xMin, xMax - x1, y1 - yMin, yMax - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, so the division below would fail; a line on the edge itself
        // counts as inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    const double sx = x1;
    const double sy = y1;
    // From x = 0 to 10 in a box from 2 to 6, t1 = 0.6 and t0 = 0.2.
    if (t1 < 1.0) {
        x2 = sx + t1 * dx;
        y2 = sy + t1 * dy;
    }
    if (t0 > 0.0) {
        x1 = sx + t0 * dx;
        y1 = sy + t0 * dy;
    }
    return true;
}

}  // namespace velomar
