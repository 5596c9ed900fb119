#include "mission/script_triggers.h"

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
