/*
 * Keeps one linked list per visitor type and ties each node to a crew place held in the player
 * record. visitor_add takes the place through visitor_take_place and puts a node at the front;
 * visitor_remove finds a node, gives its place back through visitor_free_place and unlinks it.
 * Clearing the lists only deletes nodes and does not touch the record.
 */
#include "ship/visitors.h"

#include <strings.h>

#include <new>

#include "core/diagnostics.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"

std::unique_ptr<visitor_node> visitor_lists[visitor_type_count];

namespace {

bool visitor_guest_aboard(const GAMER_CLASS& record, const char* name)
{
    for (int i = 0; i < crew_guests.size; ++i) {
        const PERSON_CLASS* const guest = record.crewMember(crew_guests.first_slot + i);
        if (guest != nullptr && strcasecmp(guest->nameBuffer(), name) == 0)
            return true;
    }
    return false;
}

int visitor_take_place(GAMER_CLASS& record, int type, int place, const char* name)
{
    switch (type) {
    case visitor_guests:
        return record.addGuest(name, place);
    case visitor_prisoners:
        return record.addPrisoner(place);
    default:
        return record.addIntruder(place);
    }
}

void visitor_free_place(GAMER_CLASS& record, int type, int slot)
{
    if (type == visitor_guests)
        record.clearGuest(slot);
    else
        record.vacateCaptive(slot);
}

}  // namespace

int visitor_add(int type, int key, int place, const char* name)
{
    if (type < 0 || type >= visitor_type_count || gamer == nullptr)
        return 0;
    // Checked before the removal below, so a refused name leaves the lists untouched. Case is
    // ignored, and a null or empty name skips the check.
    if (type == visitor_guests && name != nullptr && name[0] != '\0' && visitor_guest_aboard(*gamer, name))
        return 0;
    // Slot ids are unsigned 16-bit, so -1 equals none of them and only the key decides. The old
    // place is freed before a new one is sought.
    visitor_remove(type, key, -1);
    const int slot = visitor_take_place(*gamer, type, place, name);
    if (slot == crew_slot_nobody)
        return 0;
    auto node = visitor_make_node(static_cast<int16_t>(key), static_cast<uint16_t>(slot));
    node->next = std::move(visitor_lists[type]);
    visitor_lists[type] = std::move(node);
    return 1;
}

int visitor_remove(int type, int key, int slot)
{
    if (type < 0 || type >= visitor_type_count)
        return 0;
    // The loop holds the address of the pointer that owns the node, either the list head or a
    // predecessor's next, so unlinking is the same move for both.
    for (std::unique_ptr<visitor_node>* at = &visitor_lists[type]; *at != nullptr; at = &(*at)->next) {
        visitor_node& node = **at;
        if (node.key != key && node.slot != slot)
            continue;
        if (gamer != nullptr)
            visitor_free_place(*gamer, type, node.slot);
        *at = std::move(node.next);
        return 1;
    }
    return 0;
}

std::unique_ptr<visitor_node> visitor_make_node(int16_t key, uint16_t slot)
{
    auto* const node = new (std::nothrow) visitor_node;
    if (node == nullptr)
        alloc_failed(".\\VISITOR", __LINE__);
    node->key = key;
    node->slot = slot;
    return std::unique_ptr<visitor_node>(node);
}

void visitor_list_clear(std::unique_ptr<visitor_node>& list)
{
    // The move assignment detaches next before it deletes the old node, so each deletion finds an
    // empty next.
    while (list != nullptr)
        list = std::move(list->next);
}

void visitor_free_all()
{
    for (std::unique_ptr<visitor_node>& list : visitor_lists)
        visitor_list_clear(list);
}

void visitor_lists_free()
{
    visitor_free_all();
}
