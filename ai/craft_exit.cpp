#include "ai/craft_exit.h"

#include "core/recorded_calls.h"

// TODO(stand-in): getting out of a craft on foot is not built yet; the request is recorded.
void player_exit_craft(::region* where, int flag)
{
    (void)where;
    record_call({"player_exit_craft", nullptr, nullptr, flag, nullptr, {}});
}
