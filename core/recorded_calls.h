// TODO(stand-in): operations that are not built yet (the AI's orders and steps, people on foot,
// the command menus, the tactical map and the like) record each call here so that their callers
// can be checked.
#pragma once

#include "core/vec3d.h"

struct dynamic;

struct recorded_call {
    const char* what = nullptr;       // the operation, e.g. "take_damage"
    const dynamic* object = nullptr;  // the object it was called on
    const dynamic* other = nullptr;   // attacker or killer
    int amount = 0;
    const char* reason = nullptr;
    vec3d at{};
};

inline constexpr int recorded_call_capacity = 64;
extern recorded_call recorded_calls[recorded_call_capacity];
// Calls since the log was cleared; only the first recorded_call_capacity are kept.
extern int recorded_call_count;

void record_call(const recorded_call& call);
void clear_recorded_calls();
// Calls of the operation kept in the log, on the object (any object when null).
int recorded_count(const char* what, const dynamic* object = nullptr);
// The first kept call of the operation on the object (any object when null), or null.
const recorded_call* find_recorded(const char* what, const dynamic* object = nullptr);
