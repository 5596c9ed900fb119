#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): damage is not built yet; the hit is only recorded.
void dynamic::take_damage(int amount, dynamic* attacker, const char* culprit, bool bypass_shield, bool from_player)
{
    (void)bypass_shield;
    (void)from_player;
    record_call({"take_damage", this, attacker, amount, culprit, {}});
}
