#include "ship/craft_system_health.h"

#include "ship/gamer.h"

// TODO(stand-in): the player record keeps no ship or craft systems yet; every system is whole.
int craft_engine_system_health(int slot)
{
    (void)slot;
    return 100;
}

int craft_gun_system_health(int slot)
{
    (void)slot;
    return 100;
}
