#include "objects/player_craft_setup.h"

#include <climits>

#include "objects/craft_slots.h"
#include "objects/dynamic.h"

// TODO(stand-in): the player's start set-up is not built yet; the craft only gets its speed, full
// identification, no selected target and the deployed state.
void prepare_player_craft(dynamic* craft, region* where)
{
    (void)where;
    craft->speed = 100.0f;
    craft->ident = INT_MAX;
    if (craft->slot >= 0 && craft->slot < craft_slot_count) {
        craft_control& control = craft_slots[craft->slot];
        control.target = nullptr;
        control.deploy_state = 1;
    }
}
