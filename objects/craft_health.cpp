/*
 * Sums up a craft's condition in percent for its systems as a whole and for its guns. Both figures
 * rest on the ship-system lists, read directly for the mean and through craft_system_percent() for
 * the guns. They differ when there is nothing to measure: systems_health() then answers 100,
 * gun_health() 0.
 */
#include "objects/craft_control.h"
#include "objects/craft_power.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

namespace {

// The gun systems of each vehicle kind, in the vehicle's own system list.
constexpr int health_fighter_gun = 2;
constexpr int health_command_craft_guns[2] = {12, 13};
constexpr int health_shuttle_gun = 8;
constexpr int health_atv_guns[2] = {11, 4};

int health_mean_of_two(int slot, const int (&systems)[2])
{
    return (craft_system_percent(slot, systems[0]) + craft_system_percent(slot, systems[1])) / 2;
}

}  // namespace

int dynamic::systems_health() const
{
    constexpr int whole = 100;
    int count = 0;
    if (const ship_system* const systems = craft_systems_of(slot, count)) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += ship_system_health(systems[i]);
        // An empty list counts as whole and keeps the division off zero. The mean is cut down:
        // 100, 100 and 0 give 66.
        return count > 0 ? sum / count : whole;
    }
    if (is_person()) {
        // A negative crew_index is no crew member, so such a person counts as whole.
        const PERSON_CLASS* const member = crew_index >= 0 ? crew_member(crew_index) : nullptr;
        return member != nullptr ? member->getHealth() : whole;
    }
    return whole;
}

int dynamic::gun_health() const
{
    // The range test must come before craft_slots is indexed, since this can be asked of an object
    // outside the craft slots.
    if (!primary_weapon_ready() || slot < 0 || slot >= craft_slot_count)
        return 0;
    const craft_control& control = craft_slots[slot];
    if (control.is_fighter != 0)
        return craft_system_percent(slot, health_fighter_gun);
    if (control.is_command_craft != 0)
        return health_mean_of_two(slot, health_command_craft_guns);
    if (control.is_shuttle != 0)
        return craft_system_percent(slot, health_shuttle_gun);
    if (control.is_atv != 0)
        return health_mean_of_two(slot, health_atv_guns);
    return 0;
}
