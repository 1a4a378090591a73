// Which position each picture column shows, for any points: the bytes are the
// first column, the number of columns, the widest gap and the points' x
// pixels (numbers that are no numbers, infinite or huge included).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graph/plot_columns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    std::int32_t first = 0;
    std::uint16_t count = 0;
    float gap = 0;
    std::memcpy(&first, data, 4);
    std::memcpy(&count, data + 4, 2);
    std::memcpy(&gap, data + 6, 4);
    first %= 100000;
    std::vector<double> xs;
    for (std::size_t at = 10; at + 4 <= size; at += 4) {
        float x = 0;
        std::memcpy(&x, data + at, 4);
        xs.push_back(x);
    }
    const double limit = (data[0] & 1) ? velomar::ColumnGapLimit(velomar::vk::DateTime, xs) : double(gap);
    const std::vector<int> shown = velomar::PlotColumns(xs, first, count, limit);
    if (shown.size() != count) __builtin_trap();
    bool rising = true;
    for (std::size_t i = 1; i < xs.size(); ++i) rising = rising && std::isfinite(xs[i]) && xs[i] >= xs[i - 1];
    rising = rising && !xs.empty() && std::isfinite(xs[0]);
    int previous = -1;
    for (int index : shown) {
        if (index < -1 || index >= static_cast<int>(xs.size())) __builtin_trap();
        if (index >= 0 && !std::isfinite(xs[static_cast<std::size_t>(index)])) __builtin_trap();
        // Over rising points the columns never go back.
        if (rising && index >= 0) {
            if (index < previous) __builtin_trap();
            previous = index;
        }
    }
    return 0;
}
