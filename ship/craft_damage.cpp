/*
 * Applies hits to the systems of fighters, vehicles and shuttles. Each method drops a call with a
 * bad index, limits the amount to 0-100 and damages the one system. A hull hit spreads further: to
 * the craft's room, for vehicles and shuttles to the cargo, and for shuttles also to the vehicle
 * and team aboard. The carried vehicle is hit through damageVehicleSystem, so its own hull rules
 * apply in turn.
 */
#include <algorithm>

#include "core/random_float.h"
#include "ship/gamer.h"
#include "ship/ship_damage.h"

namespace {

constexpr int craft_fighter_hull = 15;
constexpr int craft_shuttle_hull = 11;
constexpr int craft_vehicle_hull = 13;

int craft_amount(int amount)
{
    return std::clamp(amount, 0, 100);
}

// The share of a count a hull hit of that amount destroys: (g + random(g)) percent, g = amount / 3.
int craft_count_lost(int count, int amount)
{
    // For amount 60, g is 20; a draw of 10.7 makes 30 whole percent, because the cast comes before
    // the multiplication. A count of 50 then loses 15, while a count of 3 loses 90 / 100 = 0.
    const int g = amount / 3;
    return static_cast<int>(static_cast<float>(g) + random_float(static_cast<float>(g))) * count / 100;
}

// The share is drawn anew for each item, so equal counts can lose different numbers.
void craft_lose_cargo(int16_t (&cargo)[item_def_count], int amount)
{
    for (int16_t& count : cargo) {
        if (count > 0)
            count = static_cast<int16_t>(count - craft_count_lost(count, amount));
    }
}

void craft_lose_team_units(TEAM_CLASS& team, int amount)
{
    if (team.state == CRAFT_DESTROYED)
        return;
    for (int slot = 0; slot < team_slot_count; ++slot) {
        int16_t& count = team.unit_counts[slot];
        if (team.unit_kinds[slot] == team_slot_empty || count <= 0)
            continue;
        count = static_cast<int16_t>(count - craft_count_lost(count, amount));
        if (count == 0)
            team.unit_kinds[slot] = team_slot_empty;
    }
}

// The craft limit is common to the three kinds, but the system limit differs, so each caller
// passes its own.
bool craft_valid(int craft, int system, int systems)
{
    return craft >= 0 && craft < craft_records_per_kind && system >= 0 && system < systems;
}

}  // namespace

void GAMER_CLASS::damageFighterSystem(int fighter, int system, int amount)
{
    if (!craft_valid(fighter, system, fighter_system_count))
        return;
    amount = craft_amount(amount);
    ship_system_apply_damage(fighters[fighter].systems[system], amount);
    if (system == craft_fighter_hull)
        damage_room(*this, room_first_fighter + fighter, amount);
}

void GAMER_CLASS::damageVehicleSystem(int vehicle, int system, int amount)
{
    if (!craft_valid(vehicle, system, vehicle_system_count))
        return;
    amount = craft_amount(amount);
    OC_CLASS& craft = vehicles[vehicle];
    ship_system_apply_damage(craft.systems[system], amount);
    if (system != craft_vehicle_hull)
        return;
    damage_room(*this, room_first_vehicle + vehicle, amount);
    craft_lose_cargo(craft.cargo, amount);
}

void GAMER_CLASS::damageShuttleSystem(int shuttle, int system, int amount)
{
    if (!craft_valid(shuttle, system, shuttle_system_count))
        return;
    amount = craft_amount(amount);
    SC_CLASS& craft = shuttles[shuttle];
    ship_system_apply_damage(craft.systems[system], amount);
    if (system != craft_shuttle_hull)
        return;
    damage_room(*this, room_first_shuttle + shuttle, amount);
    craft_lose_cargo(craft.cargo, amount);
    if (craft.vehicle < craft_records_per_kind) {
        // The system is drawn before the amount.
        const int hit = draw_below(vehicle_system_count);
        // The drawn system sits in its own variable because C++ leaves the order of argument
        // evaluation open, and two draws inside one call could swap. If the draw gives 13, the
        // vehicle's hull, its room and cargo suffer as well.
        damageVehicleSystem(craft.vehicle, hit, draw_below(amount) + 1);
    }
    if (craft.team < gamer_team_count)
        craft_lose_team_units(teams[craft.team], amount);
}
