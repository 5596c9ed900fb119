// Slots for records of one size, carved from blocks of large pages. The records a frame walks
// then lie together in a few pages, where records allocated one by one spread over thousands of
// small pages and cost each walk an address translation miss per record. The slot given back
// last is the next one taken, and a new block's slots are taken in address order, so that the
// records in use stay packed. Blocks are kept for reuse until the pool goes.
#pragma once

#include <cstddef>
#include <vector>

// Every slot starts on a cache line, so that a record's leading fields take the fewest lines.
inline constexpr std::size_t record_slot_alignment = 64;

class record_pool {
public:
    // Slots of at least `record_bytes` (a block holds many), aligned to record_slot_alignment.
    explicit record_pool(std::size_t record_bytes);
    record_pool(const record_pool&) = delete;
    record_pool& operator=(const record_pool&) = delete;
    ~record_pool();

    // A slot for one record; nullptr when no block could be added for it.
    void* take();
    // Gives back a slot from take(), whose record has been destroyed.
    void give_back(void* slot);

private:
    bool add_block();

    const std::size_t slot_bytes_;
    const std::size_t slots_per_block_;
    std::vector<void*> free_slots_;  // the next one taken last
    std::vector<void*> blocks_;
};
