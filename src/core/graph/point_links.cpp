/*
 * Turns a picture column or a number of key steps into a list position by walking the links in
 * drawing order, comparing x values between neighbours.
 */
#include "graph/point_links.h"

#include <algorithm>
#include <cmath>

namespace velomar {

int TMesspunktLinkList::NearestIndex(double x) const {
    const int count = Count();
    if (count == 0) return -1;
    double best = std::fabs(x - links_[0].X);
    for (int i = 0; i < count; ++i) {
        const double d = std::fabs(x - links_[static_cast<std::size_t>(i)].X);
        // At i = 0 the distance equals best, so this never returns -1.
        if (d > best) return i - 1;
        best = d;
    }
    return count - 1;
}

int TMesspunktLinkList::Step(int current, int steps) const {
    const int count = Count();
    if (count == 0) return -1;
    const auto x = [this](int i) { return links_[static_cast<std::size_t>(i)].X; };
    int i = std::clamp(current, 0, count - 1);
    for (; steps > 0; --steps) {
        int next = i + 1;
        while (next < count && x(next) == x(i)) ++next;
        if (next == count) break;
        while (next + 1 < count && x(next + 1) == x(next)) ++next;
        // With x values 1, 2, 2, 3, one step on from position 0 lands on 2, and one step back from
        // 3 does too.
        i = next;
    }
    for (; steps < 0; ++steps) {
        // The link before the run of I is the last of its own run.
        int previous = i - 1;
        while (previous >= 0 && x(previous) == x(i)) --previous;
        if (previous < 0) break;
        i = previous;
    }
    return i;
}

}  // namespace velomar
