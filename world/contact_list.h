// The sensor contact list: what the radar scopes, the target display, the real-time map and
// target cycling show. It is rebuilt lazily: code that changes the objects sets contact_count to
// -1 and the next reader rebuilds it.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;

struct contact_record {
    dynamic* object = nullptr;
    uint16_t colour = 0;      // palette index the object is drawn in
    vec3d position{};         // a person raised by its stance height
    int16_t screen_x = -1;    // where the last display drew the entry
    int16_t screen_y = -1;
};

inline constexpr int contact_capacity = 250;

extern contact_record contact_list[contact_capacity];
// Entries of the contact list, never above contact_capacity; -1 makes the next reader rebuild it.
extern int contact_count;
// The region the list was last built for.
extern region* contacts_region;

// The palette index the object is shown in, for its display flags.
uint16_t contact_colour(dynamic* object, uint32_t display_flags);
// Recomputes the colour of the object's contact entry; nothing when it is not listed.
void contact_refresh_colour(const dynamic* object);
// Adds the object at its frame origin turned by `frame` and moved by its origin, unless the list
// is full or the display filters refuse it (take_all skips them and leaves the colour to the
// caller). Returns the entry's index or -1.
int contact_add(dynamic* object, const frame3d& frame, bool take_all);
// Refills the list for the region (the map's region while one is shown) when it is stale or the
// region changed. True when rebuilt completely; false when current, or when the list filled up.
bool contacts_rebuild(region* where);

// Moves the position of contact entry `slot` (0 to contact_count - 1).
void contact_set_position(int slot, const vec3d& position);
// Marks every entry as not placed on screen this frame.
void contact_list_unplace();
