#include "world/slot_launch.h"

#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/caste_picks.h"
#include "world/craft_transit.h"
#include "world/launch_readiness.h"
#include "world/transit_craft.h"

namespace {

constexpr int slot_first_fighter = 1;
constexpr int slot_first_shuttle = 17;
// A defector flies for the rebels once it is out.
constexpr uint16_t slot_defector_race = 17;
constexpr uint16_t slot_defector_caste = 21;

bool slot_carrier_in_hyperspace()
{
    return craft_slots[0].anomaly != nullptr;
}

// A defecting craft launches even in hyperspace, where it does not live long.
void slot_launch_defector(craft_slot& craft)
{
    transit_launch(craft, &craft_slots[0], nullptr);
    if (craft.deploy_state != DEPLOY_DEFECTED)
        return;
    craft.launcher = nullptr;
    assign_race_and_caste(&craft, slot_defector_race, slot_defector_caste);
    craft.return_to_base();
    if (slot_carrier_in_hyperspace())
        craft.kill(nullptr, false, "Launch in Hyperspace");
}

}  // namespace

void launch_fighter_slot(int n)
{
    craft_slot& craft = craft_slots[n + slot_first_fighter];
    if (craft.deploy_state == DEPLOY_DEFECTING) {
        slot_launch_defector(craft);
        return;
    }
    if (craft.deploy_state != DEPLOY_STOWED || slot_carrier_in_hyperspace() || !fighter_ready(n))
        return;
    transit_launch(craft, &craft_slots[0], nullptr);
    // Search and destroy against any type: the parameter the slot kept from its last order would
    // otherwise allow only targets of that type.
    if (craft.dynamic::target == nullptr)
        craft.order_sad(-1, -1);
    radar_select_target(0);
}

void launch_shuttle_slot(int n)
{
    craft_slot& craft = craft_slots[n + slot_first_shuttle];
    if (craft.deploy_state == DEPLOY_DEFECTING) {
        slot_launch_defector(craft);
        return;
    }
    if (gamer == nullptr || gamer->shuttles[n].state != CRAFT_READY || slot_carrier_in_hyperspace() ||
        !shuttle_ready(n))
        return;
    if (const char* const refusal = gamer->launchShuttle(n))
        comm_message(2, refusal, nullptr, 1000, 15, 0);
    else
        transit_launch(craft, &craft_slots[0], nullptr);
    radar_select_target(0);
}
