// The visitors' section of the world save.
#include <array>

#include "core/table_codec.h"
#include "ship/crew_table.h"
#include "ship/visitors.h"

namespace {

// Indexed by visitor type, so the entries must stay in the order of visitor_guests 0,
// visitor_prisoners 1 and visitor_intruders 2.
constexpr crew_group visitor_groups[visitor_type_count] = {crew_guests, crew_prisoners, crew_intruders};

struct visitor_pair {
    int16_t key;
    int16_t slot;
};

// A list as read, checked before anything is replaced.
struct visitor_read_list {
    int16_t count = 0;
    // Sized by the guest group for all three types, so no other group may have more places:
    // visitor_read accepts a count up to its own group's size.
    std::array<visitor_pair, crew_guests.size> pairs{};
};

bool visitor_slot_in_group(int16_t slot, const crew_group& group)
{
    return slot >= group.first_slot && slot < group.first_slot + group.size;
}

bool visitor_read(table_cursor& in, const crew_group& group, visitor_read_list& list)
{
    list.count = read_i16(in);
    // The count is checked before the loop because it bounds the index into pairs; a negative or
    // oversized one ends the whole load.
    if (in.failed || list.count < 0 || list.count > group.size)
        return false;
    for (int i = 0; i < list.count; ++i) {
        visitor_pair& pair = list.pairs[static_cast<size_t>(i)];
        pair.key = read_i16(in);
        pair.slot = read_i16(in);
        if (in.failed || !visitor_slot_in_group(pair.slot, group))
            return false;
    }
    return true;
}

// Replaces the list by the pairs in order, the first pair at the front.
void visitor_rebuild(std::unique_ptr<visitor_node>& list, const visitor_read_list& read)
{
    visitor_list_clear(list);
    // Each node is pushed onto the front, so the pairs are taken from last to first: A, B, C go in
    // as C, B, A and the list again reads A, B, C.
    for (int i = read.count - 1; i >= 0; --i) {
        const visitor_pair& pair = read.pairs[static_cast<size_t>(i)];
        auto node = visitor_make_node(pair.key, static_cast<uint16_t>(pair.slot));
        node->next = std::move(list);
        list = std::move(node);
    }
}

}  // namespace

void visitor_save(std::vector<uint8_t>& out)
{
    for (const std::unique_ptr<visitor_node>& list : visitor_lists) {
        int16_t count = 0;
        for (const visitor_node* node = list.get(); node != nullptr; node = node->next.get())
            ++count;
        write_i16(out, count);
        for (const visitor_node* node = list.get(); node != nullptr; node = node->next.get()) {
            write_i16(out, node->key);
            write_i16(out, static_cast<int16_t>(node->slot));
        }
    }
}

bool visitor_load(table_cursor& in)
{
    // All three lists are read and checked here before the second loop changes any, so a bad
    // intruder entry cannot leave the guests already replaced.
    std::array<visitor_read_list, visitor_type_count> read;
    for (int type = 0; type < visitor_type_count; ++type) {
        if (!visitor_read(in, visitor_groups[type], read[static_cast<size_t>(type)]))
            return false;
    }
    for (int type = 0; type < visitor_type_count; ++type) {
        if (read[static_cast<size_t>(type)].count != 0)
            visitor_rebuild(visitor_lists[type], read[static_cast<size_t>(type)]);
    }
    return true;
}
