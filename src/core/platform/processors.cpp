/*
 * Counts the processors in the calling thread's affinity mask, falling back to the C++ library's
 * figure and then to 1, and caps the work threads.
 */
#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace velomar {

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned known = std::thread::hardware_concurrency();
    return known > 0 ? static_cast<int>(known) : 1;
}

int WorkThreads() { return std::min(UsableProcessors(), kMostWorkThreads); }

}  // namespace velomar
