#include "ship/crew_chatter.h"

#include "core/recorded_calls.h"

// TODO(stand-in): the crews' radio messages are not built yet; the call is recorded.
int crew_chatter(int slot, const char* key)
{
    record_call({.what = "crew_chatter", .amount = slot, .reason = key});
    return 1;
}
