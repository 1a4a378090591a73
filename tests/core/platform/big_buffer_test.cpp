// Large blocks: zeroed, content kept when they grow or shrink, blocks of a
// huge page or more begin on a huge page's border, and blocks of small pages
// take only what is touched.
#include "platform/big_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <cstring>
#include <utility>

#include "resident_memory.h"

namespace velomar {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(BigBuffer, LargeBlocksStartOnAHugePageAndAreZeroed) {
    // Sizes on both sides of 2 MiB and ones that are no whole number of pages.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4095}, 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 1,
                              5 * kMiB + 123}) {
        SCOPED_TRACE(bytes);
        TBigBuffer block(bytes);
        ASSERT_NE(block.data(), nullptr);
        ASSERT_EQ(block.size(), bytes);
        if (bytes >= 2 * kMiB) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (2 * kMiB), 0u);
        EXPECT_EQ(block.data()[0], 0);
        EXPECT_EQ(block.data()[bytes - 1], 0);
        // Every byte can be written.
        std::memset(block.data(), 0x5A, bytes);
        EXPECT_EQ(block.data()[bytes - 1], 0x5A);
    }
}

// A block of small pages takes only the pages touched, wherever it was
// touched, and keeps that when it grows or is moved.
TEST(BigBuffer, SmallPagesTakeOnlyWhatIsTouched) {
    TBigBuffer block(8 * kMiB, TPageSize::Small);
    ASSERT_NE(block.data(), nullptr);
    block.data()[3 * kMiB + 5] = 1;
    block.data()[7 * kMiB] = 2;
    EXPECT_LE(test::ResidentKiBAround(block.data()), 8);
    block.Resize(12 * kMiB);
    block.data()[11 * kMiB] = 3;
    TBigBuffer moved(std::move(block));
    EXPECT_EQ(moved.data()[3 * kMiB + 5], 1);
    EXPECT_EQ(moved.data()[7 * kMiB], 2);
    EXPECT_LE(test::ResidentKiBAround(moved.data()), 12);
    // An empty buffer asked for small pages has them once it gets room.
    TBigBuffer later(TPageSize::Small);
    later.Resize(4 * kMiB);
    later.data()[kMiB] = 4;
    EXPECT_LE(test::ResidentKiBAround(later.data()), 4);
}

TEST(BigBuffer, ASizeNoMachineHoldsIsRefused) {
    for (std::size_t bytes : {SIZE_MAX, SIZE_MAX - 4096, SIZE_MAX / 2}) {
        SCOPED_TRACE(bytes);
        EXPECT_THROW(TBigBuffer block(bytes), std::bad_alloc);
    }
}

TEST(BigBuffer, ResizeKeepsTheContentAndMoveHandsItOver) {
    TBigBuffer block(3 * kMiB + 7);
    block.data()[0] = 'a';
    block.data()[3 * kMiB + 6] = 'z';
    block.Resize(9 * kMiB);
    EXPECT_EQ(block.data()[0], 'a');
    EXPECT_EQ(block.data()[3 * kMiB + 6], 'z');
    EXPECT_EQ(block.data()[9 * kMiB - 1], 0);
    block.Resize(100);
    EXPECT_EQ(block.size(), 100u);
    EXPECT_EQ(block.data()[0], 'a');

    TBigBuffer other(std::move(block));
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(other.data()[0], 'a');
    other.Release();
    EXPECT_EQ(other.data(), nullptr);
    EXPECT_EQ(other.size(), 0u);
}

}  // namespace
}  // namespace velomar
