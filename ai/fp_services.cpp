#include "ai/fp_services.h"

#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): the walking model of the player's person is not built yet; the call is recorded.
void fp_move(dynamic* person, int ms)
{
    record_call({"fp_move", person, nullptr, ms, nullptr, {}});
}

// TODO(stand-in): the display device has no displays or sounds yet; only its raised state is kept.
void fp_set_die(dynamic* person, int raised)
{
    person->fp_byte_a = static_cast<uint8_t>(raised != 0 ? 1 : 0);
    record_call({"fp_set_die", person, nullptr, raised, nullptr, {}});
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

// TODO(stand-in): the medkit is not built yet; the call is recorded.
void fp_use_medkit(dynamic* person)
{
    record_call({"fp_use_medkit", person, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): the toolkit is not built yet; the call is recorded.
void fp_use_toolkit(dynamic* person)
{
    record_call({"fp_use_toolkit", person, nullptr, 0, nullptr, {}});
}
