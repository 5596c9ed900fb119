/*
 * Keeps pending events in lists sorted by due time, so that firing needs to look only at the head.
 * Nodes are made by event_create, filled by event_add or event_add_generator and linked by
 * event_insert. events_fire_due takes each due node off the list, passes it to event_fire and then
 * releases it. A queue owns its nodes and their sound names, while objects and generators are
 * merely pointed at.
 */
#include "world/event_queue.h"

#include <cassert>
#include <cstdio>
#include <new>
#include <string>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/game_clock_text.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/event_kinds.h"

event* minute_events = nullptr;
event* ms_events = nullptr;
region* event_region = nullptr;

namespace {

void event_log_adding(int32_t kind, const dynamic* object, int32_t due)
{
    const std::string due_text = format_game_datetime(static_cast<uint32_t>(due));
    const std::string now_text = format_game_datetime(static_cast<uint32_t>(game_minute));
    std::fprintf(debug_log, "Adding %s event for %s at %s,(%s)\n", event_kind_name(kind), due_text.c_str(),
                 now_text.c_str(), object != nullptr ? object_display_name(object) : "");
}

}  // namespace

event* event_create(int32_t kind, int32_t due)
{
    event* const node = new (std::nothrow) event;
    if (node == nullptr)
        alloc_failed("Event.cpp", __LINE__);
    node->kind = kind;
    node->due = due;
    return node;
}

void event_insert(event* node, event** queue)
{
    // The pointer to change is either the head or some node's next, so inserting at the front
    // needs no special case. In a queue due at 10, 20, 20, a new event due at 20 lands right after
    // the 10.
    event** link = queue;
    while (*link != nullptr && (*link)->due < node->due)
        link = &(*link)->next;
    node->next = *link;
    *link = node;
}

event* event_add(int32_t kind, dynamic* object, int32_t due, event** queue, int32_t value, int16_t key,
                 int32_t resupply_flags)
{
    assert(kind != EVENT_AG && kind != EVENT_SET_SOUND && "their payload is no object");
    if (debug_log != nullptr)
        event_log_adding(kind, object, due);
    event* const node = event_create(kind, due);
    node->payload.object = object;
    node->key = key;
    node->value = kind == EVENT_RESUPPLY ? resupply_flags : value;
    event_insert(node, queue);
    return node;
}

event* event_add_generator(const wing_generator* generator, int32_t due, event** queue)
{
    if (debug_log != nullptr)
        event_log_adding(EVENT_AG, nullptr, due);
    event* const node = event_create(EVENT_AG, due);
    node->payload.generator = generator;
    event_insert(node, queue);
    return node;
}

void events_fire_due(event** queue, int32_t now)
{
    event_region = player_craft != nullptr ? player_craft->region : nullptr;
    int fired = 0;
    // Compared signed like the insertion: an overdue event saved as a negative time still fires.
    while (*queue != nullptr && (*queue)->due <= now) {
        // Unlinked before it fires, because event_fire may insert into this same queue. The loop
        // rereads the head each time, so an event added meanwhile that is already due fires in the
        // same walk.
        event* const node = *queue;
        *queue = node->next;
        node->next = nullptr;
        event_fire(node);
        event_release(node);
        ++fired;
    }
    if (*queue != nullptr && fired > 0 && debug_log != nullptr)
        std::fprintf(debug_log, "Events fired this frame %d\n", fired);
}

bool events_has_user_event(const event* queue, int16_t key)
{
    for (const event* node = queue; node != nullptr; node = node->next) {
        if (node->key == key)
            return true;
    }
    return false;
}

void event_release(event* node)
{
    // The kind decides whether the payload is owned memory, so it must not change once a sound
    // name is set.
    if (node->kind == EVENT_SET_SOUND)
        delete[] node->payload.sound_name;
    delete node;
}

void events_free(event** queue)
{
    while (*queue != nullptr) {
        // The head moves on before the release, since the node's next pointer is gone with it.
        event* const node = *queue;
        *queue = node->next;
        event_release(node);
    }
}
