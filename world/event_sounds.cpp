/*
 * Queues, updates and stops repeating sounds. event_set_sound rewrites the queued sound event of
 * the same key in place, or creates and links a new one. Stopping just marks the events, and
 * event_fire lets them lapse when they come due.
 */
#include "world/event_sounds.h"

#include <cstring>
#include <new>

#include "core/diagnostics.h"
#include "world/event_queue.h"

namespace {

constexpr int16_t sound_stopped = -1;

event* event_find_sound(event* queue, int16_t key)
{
    for (event* node = queue; node != nullptr; node = node->next) {
        if (node->kind == EVENT_SET_SOUND && node->key == key)
            return node;
    }
    return nullptr;
}

void event_fill_sound(event& node, const char* name, int16_t repeats, int32_t period, int16_t volume)
{
    // Copied before the old name is freed, so the call still works when name points at the event's
    // own string.
    char* const copy = event_copy_sound_name(name);
    delete[] node.payload.sound_name;
    node.payload.sound_name = copy;
    node.value = period;
    node.repeats = repeats;
    node.volume = volume;
}

}  // namespace

char* event_copy_sound_name(const char* name)
{
    const size_t size = std::strlen(name) + 1;
    char* const copy = new (std::nothrow) char[size];
    if (copy == nullptr)
        alloc_failed("Event.cpp", __LINE__);
    std::memcpy(copy, name, size);
    return copy;
}

bool event_set_sound(const char* name, int32_t due, event** queue, int16_t repeats, int32_t period, int16_t volume,
                     int16_t key)
{
    // Sounds with key 0 do not replace each other, so several can wait side by side.
    if (key != 0) {
        if (event* const queued = event_find_sound(*queue, key)) {
            // As the due time is left alone, the queue stays sorted without relinking. A new
            // repeats value of 0 or more also revives a stopped sound that is still queued.
            event_fill_sound(*queued, name, repeats, period, volume);
            return true;
        }
    }
    event* const node = event_create(EVENT_SET_SOUND, due);
    node->key = key;
    event_fill_sound(*node, name, repeats, period, volume);
    event_insert(node, queue);
    return false;
}

void events_stop_sounds(event* queue)
{
    for (event* node = queue; node != nullptr; node = node->next) {
        if (node->kind == EVENT_SET_SOUND)
            node->repeats = sound_stopped;
    }
}
