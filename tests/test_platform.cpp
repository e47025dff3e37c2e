/*
 * Tests the allocator-backed GrowableArray and the contract-stop reporters. The array tests run
 * against LeakCheckResource, whose allocations() and bytesInUse() counters show how many blocks
 * growth asked for and whether any remain; FailingResource sits between the array and that
 * resource so a chosen allocation fails. The death tests run contractStop and indexOutOfBounds in
 * a child process and match what they write to stderr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

#include "test_resources.hpp"
#include "zelvo_ui_platform.hpp"

namespace zelvo::ui {
namespace {

using test::FailingResource;
using test::LeakCheckResource;

// A 32-byte element whose value field lets each test read back what was stored where, and in what
// order.
struct Record {
    std::uint64_t value;
    char padding[24];
};

TEST(GrowableArray, CapacityGrowsByHalfPlusOne) {
    LeakCheckResource mem;
    GrowableArray<Record> array(&mem);
    EXPECT_EQ(array.capacity(), 0U);
    EXPECT_EQ(mem.allocations(), 0U);

    // Each capacity is n + n/2 + 1 of the one before: 0→1, 1→2, 2→4, 4→7, 7→11 and so on up to
    // 26→40.
    const std::uint64_t expected[] = {1, 2, 4, 7, 11, 17, 26, 40};
    std::uint64_t pushed = 0;
    for (std::uint64_t capacity : expected) {
        while (array.size() < capacity) {
            ASSERT_TRUE(array.append(Record{pushed++, {}}));
            EXPECT_EQ(array.capacity(), capacity);
        }
    }
    // Eight capacities mean eight allocations, so appends that fit the current capacity never
    // allocate.
    EXPECT_EQ(mem.allocations(), std::size(expected));
    for (std::uint64_t i = 0; i < array.size(); ++i) {
        EXPECT_EQ(array[i].value, i);
    }
}

TEST(GrowableArray, GrownCapacitySaturates) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    static_assert(GrowableArray<Record>::grownCapacity(0) == 1);
    static_assert(GrowableArray<Record>::grownCapacity(3) == 5);
    static_assert(GrowableArray<Record>::grownCapacity(max - 1) == max);
    static_assert(GrowableArray<Record>::grownCapacity(max) == max);
    // max/3*2 is 12297829382473034410; adding its half gives exactly max, so the +1 would wrap and
    // the result saturates instead.
    static_assert(GrowableArray<Record>::grownCapacity(max / 3 * 2) == max);
    // The same rule at run time, where the saturation is a real branch.
    volatile std::uint64_t near_max = max - 1;
    EXPECT_EQ(GrowableArray<Record>::grownCapacity(near_max), max);
}

TEST(GrowableArray, FailedGrowthLeavesEverythingAsItWas) {
    LeakCheckResource mem;
    FailingResource failing(&mem);
    GrowableArray<Record> array(&failing);
    for (std::uint64_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(array.append(Record{i, {}}));
    }
    ASSERT_EQ(array.capacity(), 4U);
    const Record* storage = array.data();

    // The next append needs to grow 4 to 7; with failAt(1) that growth fails, and the checks below
    // require the error, size, capacity, block address and contents to be untouched.
    failing.failAt(1);
    const auto result = array.append(Record{99, {}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), std::errc::not_enough_memory);
    EXPECT_EQ(array.size(), 4U);
    EXPECT_EQ(array.capacity(), 4U);
    EXPECT_EQ(array.data(), storage);
    for (std::uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(array[i].value, i);
    }

    // The retry grows to 7 as usual, so the failed append left nothing behind that blocks later
    // growth.
    ASSERT_TRUE(array.append(Record{4, {}}));
    EXPECT_EQ(array.size(), 5U);
    EXPECT_EQ(array.capacity(), 7U);
    EXPECT_EQ(array[4].value, 4U);
}

TEST(GrowableArray, ClearKeepsStorage) {
    LeakCheckResource mem;
    GrowableArray<Record> array(&mem);
    ASSERT_TRUE(array.append(Record{1, {}}));
    const Record* storage = array.data();
    // clear empties the array but keeps its block: the next append reuses the same address with no
    // second allocation.
    array.clear();
    EXPECT_EQ(array.size(), 0U);
    EXPECT_EQ(array.capacity(), 1U);
    ASSERT_TRUE(array.append(Record{2, {}}));
    EXPECT_EQ(array.data(), storage);
    EXPECT_EQ(mem.allocations(), 1U);
}

TEST(GrowableArray, AppendOfOwnElementSurvivesGrowth) {
    LeakCheckResource mem;
    GrowableArray<Record> array(&mem);
    ASSERT_TRUE(array.append(Record{7, {}}));
    ASSERT_EQ(array.size(), array.capacity());
    // The array is full, so this append must grow while its argument refers into the block being
    // replaced; the new element must still read 7.
    ASSERT_TRUE(array.append(array[0]));
    EXPECT_EQ(array[1].value, 7U);
}

TEST(GrowableArray, MoveHandsOverTheBlock) {
    LeakCheckResource mem;
    GrowableArray<Record> a(&mem);
    ASSERT_TRUE(a.append(Record{1, {}}));
    GrowableArray<Record> b = std::move(a);
    EXPECT_EQ(b.size(), 1U);
    EXPECT_EQ(a.size(), 0U);  // NOLINT(bugprone-use-after-move): the moved-from state is specified
    EXPECT_EQ(a.data(), nullptr);
    // After release no bytes are in use, so b alone held the block the move took from a.
    b.release();
    EXPECT_EQ(mem.bytesInUse(), 0U);
}

TEST(GrowableArray, SelfMoveAssignmentKeepsTheBlock) {
    LeakCheckResource mem;
    GrowableArray<Record> a(&mem);
    ASSERT_TRUE(a.append(Record{1, {}}));
    const Record* storage = a.data();
    GrowableArray<Record>& alias = a;
    a = std::move(alias);
    EXPECT_EQ(a.size(), 1U);  // NOLINT(bugprone-use-after-move): a self-move leaves the array as it was
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(a[0].value, 1U);
}

TEST(ContractStopDeathTest, PrintsMessageAndStackTrace) {
    EXPECT_DEATH(contractStop("integer overflow"), "integer overflow\nstack trace:\n");
    EXPECT_DEATH(indexOutOfBounds(9, 8), "index out of bounds: index 9, len 8");
    // The index prints as the full unsigned 64-bit value.
    EXPECT_DEATH(indexOutOfBounds(std::numeric_limits<std::uint64_t>::max(), 8),
                 "index out of bounds: index 18446744073709551615, len 8");
}

// The empty pattern matches any output, so this only requires the process to die once stderr is
// closed.
TEST(ContractStopDeathTest, StopsEvenWhenStderrIsClosed) {
    // Nothing can be printed, but the stop must still abort rather than spin
    // on the failing write.
    EXPECT_DEATH(
        {
            ::close(STDERR_FILENO);
            contractStop("integer overflow");
        },
        "");
}

}  // namespace
}  // namespace zelvo::ui
