// The log of the game calls tests check without a state of their own to read back: the comm
// messages asked for (spoken, logged or held back), the screen's damage pulses and the craters
// cut into planets' terrain.
#pragma once

#include "core/vec3d.h"

struct dynamic;

struct recorded_call {
    const char* what = nullptr;       // the operation, a literal, e.g. "comm_message"
    const dynamic* object = nullptr;  // the object it was called on
    const dynamic* other = nullptr;   // attacker or killer
    int amount = 0;
    // The caller's text; once kept, a copy in the log (cut to recorded_reason_capacity - 1 chars),
    // since callers pass texts built in their own buffers.
    const char* reason = nullptr;
    vec3d at{};
};

inline constexpr int recorded_call_capacity = 64;
inline constexpr int recorded_reason_capacity = 512;
extern recorded_call recorded_calls[recorded_call_capacity];
// Calls since the log was cleared; only the first recorded_call_capacity are kept.
extern int recorded_call_count;

void record_call(const recorded_call& call);
void clear_recorded_calls();
// Calls of the operation kept in the log, on the object (any object when null).
int recorded_count(const char* what, const dynamic* object = nullptr);
// The first kept call of the operation on the object (any object when null), or null.
const recorded_call* find_recorded(const char* what, const dynamic* object = nullptr);
