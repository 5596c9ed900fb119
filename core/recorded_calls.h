// The log of the game calls tests check without a state of their own to read back: the comm
// messages asked for (spoken, logged or held back), the screen's damage pulses and the craters
// cut into planets' terrain. It keeps nothing until a test starts it by clearing it; the game
// never does, so there it neither copies nor counts a call.
#pragma once

#include "core/vec3d.h"

struct recorded_call {
    const char* what = nullptr;  // the operation, a literal, e.g. "comm_message"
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

// Keeps the call once the log is started; otherwise nothing.
void record_call(const recorded_call& call);
// Empties the log and starts it.
void clear_recorded_calls();
// Calls of the operation kept in the log.
int recorded_count(const char* what);
// The first kept call of the operation, or null.
const recorded_call* find_recorded(const char* what);
