#pragma once
// How much of a mapping of this process is in its memory, as the system counts it.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace velomar::test {

// The resident size (KiB) of the mapping of this process that holds Address; -1 for none.
inline long ResidentKiBAround(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    return -1;
}

}  // namespace velomar::test
