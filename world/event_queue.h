// The two event queues of the world: one keyed by game minutes, one by game milliseconds. A
// queue is a singly linked list of events sorted by due time.
#pragma once

#include <cstdint>

struct dynamic;
struct region;
struct wing_generator;

// event.kind
inline constexpr int32_t EVENT_REGION_UPDATE = 0;
inline constexpr int32_t EVENT_REACH = 1;
inline constexpr int32_t EVENT_AG = 2;
inline constexpr int32_t EVENT_ONE_OFF = 3;
inline constexpr int32_t EVENT_RESUPPLY = 4;
inline constexpr int32_t EVENT_CYCLIC = 5;
inline constexpr int32_t EVENT_RST_DETECT = 6;
inline constexpr int32_t EVENT_SET_SOUND = 7;

// Resupply flags (event.value of a Resupply event).
inline constexpr int32_t RESUPPLY_MISSILES = 0x01;
inline constexpr int32_t RESUPPLY_FIGHTERS = 0x08;
inline constexpr int32_t RESUPPLY_REPAIR = 0x20;

// What an event acts on; the kind tells which member is in use.
union event_payload {
    const wing_generator* generator;  // AG
    dynamic* object;                  // Resupply, RST detect
    char* sound_name;                 // Set Sound: an owned copy
};

struct event {
    event* next = nullptr;
    int32_t kind = EVENT_REGION_UPDATE;
    // A game minute in minute_events, a game millisecond count in ms_events.
    int32_t due = 0;
    // Cyclic and Set Sound: the period; Resupply: the flags; RST detect: the trigger's offset.
    int32_t value = 0;
    // One-off and Cyclic: the user-event number; Set Sound: the key updates find it by (0: none).
    int16_t key = 0;
    event_payload payload{nullptr};
    // Set Sound only: 0 repeats without end, above 0 the plays left, below 0 stopped.
    int16_t repeats = 0;
    // Set Sound only: the volume it plays at, kept apart from the key.
    int16_t volume = 0;
};

// List heads sorted by ascending due time; null when empty.
extern event* minute_events;
extern event* ms_events;
// The region of the player's object while a queue is fired.
extern region* event_region;

// A new unlinked node of the kind, due at due, everything else empty.
event* event_create(int32_t kind, int32_t due);

// Links the node in front of the first node due no earlier (due times compared signed), so among
// events due together the one added last fires first.
void event_insert(event* node, event** queue);

// Allocates and inserts an event with the object (or null) as payload, of any kind but AG and
// Set Sound, which have their own; a Resupply event's value is resupply_flags, any other's is value.
event* event_add(int32_t kind, dynamic* object, int32_t due, event** queue, int32_t value, int16_t key,
                 int32_t resupply_flags);

// Queues an AG event of the generator.
event* event_add_generator(const wing_generator* generator, int32_t due, event** queue);

// Unlinks, fires and frees every event due at or before now (compared signed).
void events_fire_due(event** queue, int32_t now);

// Whether any event of the queue, of any kind, carries the key.
bool events_has_user_event(const event* queue, int16_t key);

// Frees a node that is no longer linked, with the sound name it owns.
void event_release(event* node);

// Frees every event of the queue and empties it.
void events_free(event** queue);
