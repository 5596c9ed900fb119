#include "world/transitions.h"

#include "core/region_table.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): docking transitions are not built yet; the request is ignored.
void transit_dock_player()
{
}

// TODO(stand-in): the planetfall transition is not built yet; the request is only recorded.
void transit_planetfall(const vec3d& planet_position)
{
    record_call({"transit_planetfall", nullptr, nullptr, 0, nullptr, planet_position});
}

// TODO(stand-in): the transitions after a loss are not built yet; each start is only recorded.
void transit_craft_destroyed()
{
    record_call({"transit_craft_destroyed", nullptr, nullptr, 0, nullptr, {}});
}

void transit_player_destroyed()
{
    record_call({"transit_player_destroyed", nullptr, nullptr, 0, nullptr, {}});
}

void transit_to_command_craft()
{
    record_call({"transit_to_command_craft", nullptr, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): jumps are not built yet; the jump is only recorded (the item's type as amount,
// -1 without an item).
void transit_hyper_jump(dynamic* object, region_item* item, const char* region_name)
{
    record_call({"transit_hyper_jump", object, nullptr, item != nullptr ? item->type : -1, region_name, {}});
}

// TODO(stand-in): the climb out of a planet is not built yet; the start is only recorded.
void transit_leave_planet()
{
    record_call({"transit_leave_planet", nullptr, nullptr, 0, nullptr, {}});
}
