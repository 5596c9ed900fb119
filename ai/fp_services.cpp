#include "ai/fp_services.h"

#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): the walking model of the player's person is not built yet; the call is recorded.
void fp_move(dynamic* person, int ms)
{
    record_call({"fp_move", person, nullptr, ms, nullptr, {}});
}

// TODO(stand-in): on-foot weapons do not fire yet; the shot or throw is recorded, and a throw
// disarms the grenade.
void fp_fire(dynamic* person, int mode)
{
    if (mode == 1)
        person->fp_throw_ms = 0;
    record_call({"fp_fire", person, nullptr, mode, nullptr, {}});
}

// TODO(stand-in): reloading is not built yet; the call is recorded.
void fp_reload(dynamic* person)
{
    record_call({"fp_reload", person, nullptr, 0, nullptr, {}});
}
