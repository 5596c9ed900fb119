/*
 * Checks for a craft control, no anomaly and a targeted gate item, then hands the jump to
 * transit_hyper_jump.
 */
#include "world/gate_jump.h"

#include "objects/craft_slots.h"
#include "world/transitions.h"

void transit_gate_jump()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || player_craft->anomaly != nullptr)
        return;
    dynamic* const target = control->target;
    if (target != nullptr && target->is_gate_item())
        transit_hyper_jump(player_craft, target->region_item(), nullptr);
}
