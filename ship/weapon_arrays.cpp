#include "ship/weapon_arrays.h"

#include "core/recorded_calls.h"

namespace {

constexpr int turret_full_efficiency = 100;

}  // namespace

// TODO(stand-in): turret array damage and power are not built yet; every array works fully.
int cc_turret_efficiency(int n)
{
    (void)n;
    return turret_full_efficiency;
}

// TODO(stand-in): the player record's weapon slots are not built yet; the call is recorded.
void craft_empty_weapon_slots(int slot)
{
    record_call({.what = "craft_empty_weapon_slots", .amount = slot});
}
