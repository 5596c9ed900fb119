#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "ship/gamer.h"

namespace {

// A vehicle without running engines draws on its reserve, counted in these units.
constexpr int power_reserve_unit = 5000;
// The ion disruptor array is weapon-systems consumer 7 and fires at level 5.
constexpr int power_iod_consumer = 7;
constexpr int power_iod_level = 5;
constexpr int power_iod_cost_base = 10;
constexpr int power_iod_cost_unit = 30000 / 20;
// A round type whose gun must finish its recharge before the array fires again.
constexpr uint32_t power_recharged_round = 0x20000;

// The command craft takes what it lacks from the ship's free power.
bool power_command_craft(const craft_control& control, int consumer, int level)
{
    if (control.reactor_on == 0 || gamer == nullptr)
        return false;
    const int missing = level - gamer->powerFor(consumer);
    if (missing <= 0)
        return true;
    if (gamer->powerBalance() < missing)
        return false;
    gamer->setPower(gamer->powerIndex(consumer), missing);
    return true;
}

// The first gun fires a round that waits for its recharge, and the recharge still runs.
bool power_gun_recharging(const dynamic& craft)
{
    if (craft.guns == nullptr)
        return false;
    const gun& first = craft.guns[0];
    const bool waits = first.ammo >= 0 && first.ammo < object_type_count &&
                       (object_type_files[first.ammo].type_flags & power_recharged_round) != 0;
    return waits && first.recharge > 0;
}

}  // namespace

bool dynamic::power_available(int system, int level) const
{
    // Objects outside the player's fleet draw on no managed power.
    if (player_craft == nullptr || slot < 0 || slot >= craft_slot_count)
        return true;
    const craft_control& control = craft_slots[slot];
    if (control.is_command_craft != 0)
        return power_command_craft(control, system, level);
    if (control.engine_on != 0)
        return true;
    return system * level < control.system_level_b / power_reserve_unit;
}

int dynamic::iod_charge_cost() const
{
    if (!power_available(power_iod_consumer, power_iod_level) || slot < 0 || slot >= craft_slot_count)
        return 0;
    const craft_control& control = craft_slots[slot];
    if (control.iod_level == 0 || power_gun_recharging(*this))
        return 0;
    const int cost = (control.iod_level + power_iod_cost_base) * power_iod_cost_unit;
    return control.weapon_charge >= cost ? cost : 0;
}
