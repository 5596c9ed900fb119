/*
 * Moves each vehicle's shield reserve toward the level its shield setting asks for and derives the
 * shield strength from that reserve. Vehicles on the shared pool post a request and later move by
 * a part of the grant, while the command craft moves its reserve directly from system health and
 * power. Either move can leave the reserve out of range, so craft_settle_levels has to run after
 * them.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "objects/craft_control.h"
#include "objects/craft_power.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

constexpr int shields_system = 64;
constexpr int shields_power_consumer = 8;

// The reserve the shield setting asks for; a vehicle without shields asks for none.
int32_t shields_target(const dynamic& craft, const craft_control& control)
{
    // With a shield_max of 100, a setting of 50 asks for 25000 of the 50000 reserve. The zero test
    // also keeps muldiv from dividing by 0.
    return craft.shield_max == 0 ? 0 : muldiv(control.shield_setting, craft_shield_reserve_full, craft.shield_max);
}

}  // namespace

void craft_shield_request(dynamic& craft, craft_control& control)
{
    control.shield_reserve = std::max(control.shield_reserve, 0);
    // The request is the size of the gap in either direction, so lowering the reserve posts one
    // too.
    craft.charge_meter(consumer_shields, std::abs(shields_target(craft, control) - control.shield_reserve));
}

void craft_shield_response(const dynamic& craft, craft_control& control)
{
    // A fifth of the grant, rounded up: 1 gives 1, 10 gives 2 and 0 gives 0.
    const int32_t step = (control.consumers[consumer_shields].grant + 4) / 5;
    if (control.shield_reserve < shields_target(craft, control))
        control.shield_reserve += step;
    else
        control.shield_reserve -= step;
}

void command_craft_shields(dynamic& craft, craft_control& control)
{
    // Switching the power off empties the reserve at once instead of letting it drain.
    if (control.shield_power < 1) {
        control.shield_reserve = 0;
        craft.shield = 0;
        return;
    }
    const int32_t power =
        craft_system_percent(craft.slot, shields_system) * (gamer != nullptr ? gamer->powerFor(shields_power_consumer) : 0);
    if (power == 0 || craft.shield_max == 0)
        return;
    // The step is in thousandths of the gap: health 100, power 10 and a 50 ms frame give 1000 * 50
    // / 5000 = 10, or one percent.
    const int32_t step = power * frame_ms / 5000;
    const int32_t target = muldiv(craft_shield_reserve_full, control.shield_setting, craft.shield_max);
    // The added 1 keeps the reserve rising when the share of a small gap comes to 0.
    control.shield_reserve += muldiv(target - control.shield_reserve, step, 1000) + 1;
}

void craft_settle_levels(dynamic& craft, craft_control& control)
{
    control.weapon_charge = std::clamp(control.weapon_charge, 0, craft_weapon_charge_full);
    control.shield_reserve = std::clamp(control.shield_reserve, 0, craft_shield_reserve_full);
    // With a shield_max of 100, a reserve of 25000 gives 25000 * 201 / 100000, or 50. A full
    // reserve comes to half a point above shield_max, which the last line caps.
    int32_t shield = std::max(muldiv(control.shield_reserve, 2 * craft.shield_max + 1, 100000), 0);
    if (control.is_command_craft != 0)
        shield = muldiv(craft_system_percent(craft.slot, shields_system), shield, 100);
    craft.shield = std::min(shield, craft.shield_max);
}
