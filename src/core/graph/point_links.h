#pragma once
// Which position the graph drew at which picture column: one link per drawn
// point, in drawing order, for the last track drawn.

#include <cstdint>
#include <vector>

namespace velomar {

struct TMesspunktLink {
    std::int32_t Index = 0;  // the position's index in its track
    double X = 0;            // the point's x pixel in the picture
};

class TMesspunktLinkList {
public:
    void Add(std::int32_t index, double x) { links_.push_back({index, x}); }
    // Null when I is outside the list.
    const TMesspunktLink* Get(int i) const {
        return i < 0 || i >= Count() ? nullptr : &links_[static_cast<std::size_t>(i)];
    }
    void Clear() { links_.clear(); }  // keeps the memory for the next drawing
    void Reserve(int count) { links_.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
    int Count() const { return static_cast<int>(links_.size()); }

    // List position of the link nearest to X, walking from the first link and
    // stopping where the distance starts to grow; of equally near links the
    // later one. -1 for an empty list.
    int NearestIndex(double x) const;

    // The list position Steps positions on from Current (back when negative),
    // for moving the cursor by keys: links drawn at the same X count as one
    // position, and of those the last is taken, as NearestIndex takes it. Stops
    // at either end; -1 for an empty list.
    int Step(int current, int steps) const;

private:
    std::vector<TMesspunktLink> links_;
};

}  // namespace velomar
