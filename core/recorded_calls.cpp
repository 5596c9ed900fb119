/*
 * Logs calls into fixed static arrays, without allocating. Recording stays off until
 * clear_recorded_calls raises the start flag; from then on record_call fills the slots in order,
 * and the two lookups compare operation names over the filled part.
 */
#include "core/recorded_calls.h"

#include <cstdio>
#include <cstring>

recorded_call recorded_calls[recorded_call_capacity];
int recorded_call_count = 0;

namespace {

// Text storage paired with recorded_calls by index; a kept call's reason points into its own row.
char recorded_reasons[recorded_call_capacity][recorded_reason_capacity];
bool recorded_calls_started = false;

}  // namespace

void record_call(const recorded_call& call)
{
    if (!recorded_calls_started)
        return;
    // The count goes on rising once the slots are full: after 70 calls it is 70 with 64 kept, so
    // readers must clamp it before indexing.
    if (recorded_call_count < recorded_call_capacity) {
        recorded_call& kept = recorded_calls[recorded_call_count];
        kept = call;
        if (call.reason != nullptr) {
            char* const text = recorded_reasons[recorded_call_count];
            std::snprintf(text, recorded_reason_capacity, "%s", call.reason);
            kept.reason = text;
        }
    }
    ++recorded_call_count;
}

void clear_recorded_calls()
{
    recorded_call_count = 0;
    recorded_calls_started = true;
}

const recorded_call* find_recorded(const char* what)
{
    const int kept = recorded_call_count < recorded_call_capacity ? recorded_call_count : recorded_call_capacity;
    for (int i = 0; i < kept; ++i) {
        const recorded_call& call = recorded_calls[i];
        if (std::strcmp(call.what, what) == 0)
            return &call;
    }
    return nullptr;
}

int recorded_count(const char* what)
{
    const int kept = recorded_call_count < recorded_call_capacity ? recorded_call_count : recorded_call_capacity;
    int count = 0;
    for (int i = 0; i < kept; ++i) {
        const recorded_call& call = recorded_calls[i];
        if (std::strcmp(call.what, what) == 0)
            ++count;
    }
    return count;
}
