/*
 * Finds the link nearest to x by walking until the distance grows, which relies on the links being
 * sorted by X.
 */
#include "graph/point_links.h"

#include <cmath>

namespace velomar {

int TMesspunktLinkList::NearestIndex(double x) const {
    const int count = Count();
    if (count == 0) return -1;
    double best = std::fabs(x - links_[0].X);
    for (int i = 0; i < count; ++i) {
        const double d = std::fabs(x - links_[static_cast<std::size_t>(i)].X);
        // On equal distances the walk goes on, so the later link wins.
        if (d > best) return i - 1;
        best = d;
    }
    return count - 1;
}

}  // namespace velomar
