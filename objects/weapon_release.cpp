#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): the weapon release of the player's vehicles is not built yet; each request is
// recorded with its kind and nothing is launched.
dynamic* dynamic::fire_weapon(int kind)
{
    record_call({"fire_weapon", this, nullptr, kind, nullptr, {}});
    return nullptr;
}
