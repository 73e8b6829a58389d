/*
 * Checks that a handle finds its object only while it is allocated. The first tests take handles
 * through Allocate, Lookup and Free on a small table, with altered and stale handles, a full table
 * and slot reuse. The last one lets four threads work on one shared table and counts mismatches.
 */
#include "platform/common/handletable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Item {
    int value = 0;
};

using SmallTable = tsr::HandleTable<Item, 8>;

TEST(HandleTable, LiveHandlesFindTheirObjects) {
    SmallTable table;
    Item* a = nullptr;
    Item* b = nullptr;
    uint32_t ha = table.Allocate(&a);
    uint32_t hb = table.Allocate(&b);
    ASSERT_NE(ha, 0u);
    ASSERT_NE(hb, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(table.Lookup(ha), a);
    EXPECT_EQ(table.Lookup(hb), b);
    // Live handles keep the top bit clear; the next test sets it to forge one.
    EXPECT_EQ(ha >> 31, 0u);
}

TEST(HandleTable, RefusesZeroForgedFreedAndStaleHandles) {
    SmallTable table;
    Item* item = nullptr;
    uint32_t first = table.Allocate(&item);
    EXPECT_EQ(table.Lookup(0), nullptr);
    EXPECT_EQ(table.Lookup(first | 0x80000000u), nullptr);
    EXPECT_EQ(table.Lookup(first + 1), nullptr);          // index never handed out
    EXPECT_EQ(table.Lookup(first ^ (1u << 8)), nullptr);  // another generation
    ASSERT_TRUE(table.Free(first));
    EXPECT_FALSE(table.Free(first));
    EXPECT_EQ(table.Lookup(first), nullptr);
    // Reusing every slot hands out new generations: the old handle stays dead.
    for (uint32_t i = 0; i < SmallTable::kCapacity; ++i) ASSERT_NE(table.Allocate(&item), 0u);
    EXPECT_EQ(table.Lookup(first), nullptr);
}

TEST(HandleTable, AnswersZeroWhenFullAndReusesFreedSlots) {
    SmallTable table;
    Item* item = nullptr;
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < SmallTable::kCapacity; ++i) handles.push_back(table.Allocate(&item));
    EXPECT_EQ(table.Allocate(&item), 0u);
    ASSERT_TRUE(table.Free(handles[3]));
    uint32_t again = table.Allocate(&item);
    EXPECT_NE(again, 0u);
    // The freed slot is the only one available, so it is reused, and the new handle must still
    // differ from the old one.
    EXPECT_NE(again, handles[3]);
    EXPECT_EQ(table.Lookup(again), item);
}

TEST(HandleTable, ConcurrentAllocateAndFreeKeepHandlesDistinct) {
    tsr::HandleTable<Item, 16> table;
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&table, &failures, t] {
            for (int i = 0; i < kRounds; ++i) {
                Item* item = nullptr;
                uint32_t h = table.Allocate(&item);
                // Values never repeat between threads: thread 1 in round 5 writes 2005. Two
                // threads given the same item could overwrite each other's value, which the check
                // below would count.
                item->value = t * kRounds + i;
                if (table.Lookup(h) != item || item->value != t * kRounds + i) failures++;
                if (!table.Free(h)) failures++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
