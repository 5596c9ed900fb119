#include "mission/script_triggers.h"

#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): mission-script triggers are not built yet; each trigger is only recorded.
void script_fire_left_map(dynamic* object, int16_t key)
{
    record_call({"script_fire_left_map", object, nullptr, key, nullptr, {}});
}

void script_fire_destroyed(dynamic* object, dynamic* killer)
{
    record_call({"script_fire_destroyed", object, killer, 0, nullptr, {}});
}

void script_fire_removed(dynamic* object)
{
    record_call({"script_fire_removed", object, nullptr, 0, nullptr, {}});
}

void script_fire_under_attack(dynamic* object)
{
    record_call({"script_fire_under_attack", object, nullptr, 0, nullptr, {}});
}

// The new level is kept as the amount.
void script_fire_damage_level(dynamic* object, int old_level, int new_level)
{
    (void)old_level;
    record_call({"script_fire_damage_level", object, nullptr, new_level, nullptr, {}});
}

void script_fire_disabled(dynamic* object)
{
    record_call({"script_fire_disabled", object, nullptr, 0, nullptr, {}});
}

void script_fire_first_update(dynamic* object)
{
    record_call({"script_fire_first_update", object, nullptr, 0, nullptr, {}});
}

void script_fire_activated(dynamic* object)
{
    record_call({"script_fire_activated", object, nullptr, 0, nullptr, {}});
}

void script_next_movement(dynamic* object)
{
    record_call({"script_next_movement", object, nullptr, 0, nullptr, {}});
}

void script_fire_docked(dynamic* object, int16_t dock_target_id)
{
    record_call({"script_fire_docked", object, nullptr, dock_target_id, nullptr, {}});
}

// The flag is kept as the reason: "1" or "0".
void script_fire_reach(dynamic* object, int reach_id, int flag)
{
    record_call({"script_fire_reach", object, nullptr, reach_id, flag != 0 ? "1" : "0", {}});
}

// TODO(stand-in): the regions' script tables are not read yet; an object's own script id
// answers.
void script_fire_target_reached(dynamic* target, dynamic* arriving)
{
    record_call({"script_fire_target_reached", target, arriving, 0, nullptr, {}});
}

void script_fire_region_clear()
{
    record_call({"script_fire_region_clear", nullptr, nullptr, 0, nullptr, {}});
}

void script_fire_region_change(dynamic* object, int region_index)
{
    record_call({"script_fire_region_change", object, nullptr, region_index, nullptr, {}});
}
