#include "objects/record_pool.h"

#include <new>

#include "platform/sys/large_pages.h"

namespace {

constexpr std::size_t pool_block_bytes = platform::large_page_bytes;

constexpr std::size_t pool_slot_bytes(std::size_t record_bytes)
{
    return (record_bytes + record_slot_alignment - 1) / record_slot_alignment * record_slot_alignment;
}

}  // namespace

record_pool::record_pool(std::size_t record_bytes)
    : slot_bytes_(pool_slot_bytes(record_bytes)), slots_per_block_(pool_block_bytes / slot_bytes_)
{
}

record_pool::~record_pool()
{
    for (void* const block : blocks_)
        platform::free_large_pages(block);
}

void* record_pool::take()
{
    if (free_slots_.empty() && !add_block())
        return nullptr;
    void* const slot = free_slots_.back();
    free_slots_.pop_back();
    return slot;
}

void record_pool::give_back(void* slot)
{
    // Never past its capacity: the list holds at most every slot of the blocks it was sized for.
    free_slots_.push_back(slot);
}

bool record_pool::add_block()
{
    // The lists grow first, so that a block, once added, never needs an allocation to be used.
    try {
        blocks_.reserve(blocks_.size() + 1);
        free_slots_.reserve((blocks_.size() + 1) * slots_per_block_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    char* const block = static_cast<char*>(platform::allocate_large_pages(pool_block_bytes));
    if (block == nullptr)
        return false;
    blocks_.push_back(block);
    // Taken from the back: the block's first slot goes first.
    for (std::size_t k = slots_per_block_; k-- > 0;)
        free_slots_.push_back(block + k * slot_bytes_);
    return true;
}
