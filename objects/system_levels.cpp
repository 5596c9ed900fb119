#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_power.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/world_tick.h"

namespace {

// objdef.flags: the type's engine level is kept in dynamic.level_a.
constexpr int32_t levels_engine_in_level_a = 0x80;
// Power units the command craft's drive needs to run at all.
constexpr int16_t levels_propulsion_minimum = 5;
constexpr int levels_propulsion_consumer = 3;
// Below this share a tow barely moves; the chain never slows its leader further.
constexpr double levels_tow_floor = 25.0;

// The engine and gun systems in each vehicle's own system list: the command craft's ENGINE and
// PRIMARY TURRET ARRAY; the ENGINE and GUN of a fighter, a shuttle (which has no gun) and a
// ground vehicle.
constexpr int levels_command_craft_engine_system = 52;
constexpr int levels_command_craft_gun_system = 27;
constexpr int levels_fighter_engine_system = 7;
constexpr int levels_fighter_gun_system = 11;
constexpr int levels_shuttle_engine_system = 4;
constexpr int levels_vehicle_engine_system = 6;
constexpr int levels_vehicle_gun_system = 8;

bool levels_is_player_craft_slot(int16_t slot, int first, int last)
{
    return slot >= first && slot <= last;
}

int levels_command_craft_engine()
{
    if (gamer == nullptr || gamer->powerFor(levels_propulsion_consumer) < levels_propulsion_minimum)
        return 0;
    return craft_system_percent(0, levels_command_craft_engine_system);
}

// The health of the engine system of the fighter, shuttle or ground vehicle of slot 1-48.
int levels_craft_engine(int16_t slot)
{
    if (levels_is_player_craft_slot(slot, 1, 16))
        return craft_system_percent(slot, levels_fighter_engine_system);
    if (levels_is_player_craft_slot(slot, 17, 32))
        return craft_system_percent(slot, levels_shuttle_engine_system);
    return craft_system_percent(slot, levels_vehicle_engine_system);
}

}  // namespace

int dynamic::engine_level()
{
    if (this == player_craft && transit_state != 0)
        return 100;
    if (disabled != 0)
        return 0;
    if (const craft_control* const control = craft_control_of(this)) {
        if (control->engine_on == 0)
            return 0;
        if (is_command_craft())
            return levels_command_craft_engine();
        if (levels_is_player_craft_slot(slot, 1, 48))
            return levels_craft_engine(slot);
    }
    const ::objdef* const type = type_record();
    return type != nullptr && (type->flags & levels_engine_in_level_a) != 0 ? level_a : 0;
}

int dynamic::weapons_level()
{
    if (disabled != 0)
        return 0;
    if (is_fighter_slot())
        return craft_system_percent(slot, levels_fighter_gun_system);
    if (levels_is_player_craft_slot(slot, 33, 48))
        return craft_system_percent(slot, levels_vehicle_gun_system);
    if (is_shuttle_slot())
        return 0;
    if (is_command_craft())
        return has_gun() ? craft_system_percent(0, levels_command_craft_gun_system) : 0;
    return level_b;
}

int dynamic::tow_speed_percent() const
{
    if (towing == nullptr || towing->towed_by != this || towed_by != nullptr)
        return 100;
    // Only links that agree both ways make the chain, so a broken or looping set of links ends.
    double total = radius;
    for (const dynamic* link = this; link->towing != nullptr && link->towing->towed_by == link; link = link->towing)
        total += link->towing->radius;
    if (total == 0.0)
        return 100;
    const double percent = radius * 100.0 / total;
    if (percent <= levels_tow_floor)
        return static_cast<int>(levels_tow_floor);
    return percent < 100.0 ? static_cast<int>(percent) : 100;
}
