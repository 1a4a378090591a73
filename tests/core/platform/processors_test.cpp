// The processors this program may use: as many as its affinity allows, and
// the threads for large work one a processor, within bounds.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace velomar {
namespace {

TEST(Processors, AsManyAsTheAffinityAllows) {
    cpu_set_t was;
    CPU_ZERO(&was);
    ASSERT_EQ(::sched_getaffinity(0, sizeof was, &was), 0);
    EXPECT_EQ(UsableProcessors(), CPU_COUNT(&was));
    // Allowed one processor, the thread counts one.
    int first = 0;
    while (!CPU_ISSET(first, &was)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableProcessors(), 1);
    EXPECT_EQ(WorkThreads(), 1);
    ASSERT_EQ(::sched_setaffinity(0, sizeof was, &was), 0);
    EXPECT_GE(WorkThreads(), 1);
    EXPECT_LE(WorkThreads(), kMostWorkThreads);
}

}  // namespace
}  // namespace velomar
