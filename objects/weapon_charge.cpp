#include <algorithm>
#include <cstdint>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/craft_power.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

// The gun among the vehicle's own systems.
constexpr int charge_fighter_gun = 11;
constexpr int charge_vehicle_gun = 8;
constexpr int charge_ion_disruptor = 24;
constexpr int charge_ion_power_consumer = 9;
// Each unit of energy granted to the weapons adds this much charge.
constexpr int32_t charge_per_energy = 3;

int32_t charge_gun_type(const dynamic& craft)
{
    return craft.objdef != nullptr ? craft.objdef->gun_charge : 0;
}

// Charge of one frame at the system's health and power; the gun charge of the type is the time
// scale of a full charge.
int64_t charge_frame_step(int32_t output, int32_t gun_charge, int32_t scale)
{
    return int64_t{muldiv(frame_ms * craft_weapon_charge_full, output, gun_charge * scale)} + 1;
}

}  // namespace

void craft_weapon_request(dynamic& craft, const craft_control& control)
{
    const int32_t gun_charge = charge_gun_type(craft);
    const int gun = craft_system_percent(craft.slot, control.is_fighter != 0 ? charge_fighter_gun : charge_vehicle_gun);
    // A type without a charge time asks for all the energy that fills the charge at once.
    const int64_t energy = gun_charge == 0
                               ? (craft_weapon_charge_full - control.weapon_charge + charge_per_energy - 1) / charge_per_energy
                               : charge_frame_step(gun, gun_charge, 300);
    craft.charge_meter(consumer_weapons, static_cast<int32_t>(std::min<int64_t>(energy, INT32_MAX)));
}

void craft_weapon_grant(craft_control& control)
{
    control.weapon_charge += control.consumers[consumer_weapons].grant * charge_per_energy;
}

void command_craft_weapon_charge(const dynamic& craft, craft_control& control)
{
    const int32_t power = gamer != nullptr ? gamer->powerFor(charge_ion_power_consumer) : 0;
    const int32_t output = craft_system_percent(craft.slot, charge_ion_disruptor) * power;
    // A type without a charge time (muldiv saturates on it) charges fully at once.
    const int64_t charged = control.weapon_charge + charge_frame_step(output, charge_gun_type(craft), 500);
    control.weapon_charge = static_cast<int32_t>(std::min<int64_t>(charged, craft_weapon_charge_full));
}
