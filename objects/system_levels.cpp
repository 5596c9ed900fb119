#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_system_health.h"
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

bool levels_is_player_craft_slot(int16_t slot, int first, int last)
{
    return slot >= first && slot <= last;
}

int levels_command_craft_engine()
{
    if (gamer == nullptr || gamer->powerFor(levels_propulsion_consumer) < levels_propulsion_minimum)
        return 0;
    return craft_engine_system_health(0);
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
            return craft_engine_system_health(slot);
    }
    const ::objdef* const type = type_record();
    return type != nullptr && (type->flags & levels_engine_in_level_a) != 0 ? level_a : 0;
}

int dynamic::weapons_level()
{
    if (disabled != 0)
        return 0;
    if (is_fighter_slot() || levels_is_player_craft_slot(slot, 33, 48))
        return craft_gun_system_health(slot);
    if (is_shuttle_slot())
        return 0;
    if (is_command_craft())
        return has_gun() ? craft_gun_system_health(0) : 0;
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
