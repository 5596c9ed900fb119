#include "world/slot_launch.h"

#include "objects/craft_slots.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): the launch transition of the player's craft is not built yet; each request is
// recorded with the slot it names.
void launch_fighter_slot(int n)
{
    record_call({"launch_fighter_slot", &craft_slots[n + 1], nullptr, n, nullptr, {}});
}

void launch_shuttle_slot(int n)
{
    record_call({"launch_shuttle_slot", &craft_slots[n + 17], nullptr, n, nullptr, {}});
}
