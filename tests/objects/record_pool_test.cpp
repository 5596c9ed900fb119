#include "objects/record_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sys/large_pages.h"

namespace {

uintptr_t pool_address(const void* slot)
{
    return reinterpret_cast<uintptr_t>(slot);
}

// A record size off the cache line: its slots take a whole line more.
constexpr std::size_t pool_test_record_bytes = 1000;
constexpr std::size_t pool_test_slot_bytes = 1024;
constexpr std::size_t pool_test_slots_per_block = platform::large_page_bytes / pool_test_slot_bytes;

// A new block's slots come one after another from its start, aligned to a large page; the slot
// after the last of a block is the first of another.
TEST(RecordPoolTest, SlotsFillEachBlockInAddressOrder)
{
    record_pool pool(pool_test_record_bytes);
    std::vector<uintptr_t> slots;
    for (std::size_t k = 0; k <= pool_test_slots_per_block; ++k)
        slots.push_back(pool_address(pool.take()));

    const uintptr_t first = slots.front();
    EXPECT_EQ(first % platform::large_page_bytes, 0u);
    for (std::size_t k = 0; k < pool_test_slots_per_block; ++k)
        ASSERT_EQ(slots[k], first + k * pool_test_slot_bytes) << k;
    const uintptr_t next_block = slots.back();
    EXPECT_EQ(next_block % platform::large_page_bytes, 0u);
    EXPECT_TRUE(next_block >= first + platform::large_page_bytes || next_block + platform::large_page_bytes <= first);
}

// Released slots are taken again, the last released first, before any fresh one.
TEST(RecordPoolTest, TheSlotGivenBackLastIsTakenFirst)
{
    record_pool pool(pool_test_record_bytes);
    void* const a = pool.take();
    void* const b = pool.take();
    void* const c = pool.take();
    pool.give_back(b);
    pool.give_back(a);

    EXPECT_EQ(pool.take(), a);
    EXPECT_EQ(pool.take(), b);
    EXPECT_EQ(pool_address(pool.take()), pool_address(c) + pool_test_slot_bytes);
}

}  // namespace
