// The run's new objects: a formation launched from the running object, with an order for its
// leader, and hostiles sent against an anchor (the player's craft by default).
#include <algorithm>
#include <cmath>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_run_state.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/random_directions.h"

namespace {

constexpr uint8_t launch_op_launch = 63;
constexpr uint8_t launch_op_create_hostile = 114;

constexpr double launch_near_min = 2.0;
constexpr double launch_near_max = 5.0;
constexpr int launch_near_steps = 10;
constexpr double launch_hostile_min = 50.0;
constexpr double launch_hostile_max = 500.0;
constexpr int launch_hostile_steps = 100;
// Over a planet surface a launched formation starts at least 500 ft up.
constexpr double launch_surface_floor = 152.4;

// The type of a concrete class of the class at the registry position; -1 when the position is
// outside the registry or the class has no object type.
int launch_pick_class(int position)
{
    if (position < 0 || position >= class_count)
        return -1;
    const int type = class_pick_concrete(position);
    return type < object_type_count ? type : -1;
}

// Launch's class operand: a concrete class itself when not negative, else a concrete class of
// class -operand - 1.
int launch_class(int operand)
{
    if (operand < 0)
        return launch_pick_class(-operand - 1);
    return operand < object_type_count ? operand : -1;
}

// The leader's first order, given by the opcode of the order it stands for.
void launch_leader_order(const script_run_state& run, dynamic& leader, const uint8_t* instr)
{
    const int a = script_int16(instr, 8);
    const int b = script_int16(instr, 10);
    switch (instr[7]) {
    case 17: leader.order_dock(script_run_find(run, a), b, 0); break;
    case 84: leader.hold(); break;
    case 62: leader.flee(nullptr); break;
    case 18: leader.leave_to_region(a); break;
    case 78: leader.order_sad(a, b); break;
    case 79: leader.order_sead(a, b); break;
    case 74: leader.order_patrol(a); break;
    case 75: leader.order_lay(a, b); break;
    case 77: leader.order_sweep(a, static_cast<int16_t>(b)); break;
    case 76: leader.order_sar(a, b); break;
    case 80: leader.order_cap(a, b); break;
    case 12: leader.escort(script_run_find(run, a)); break;
    case 83: leader.order_escort(script_run_find(run, a)); break;
    case 82: leader.order_strike(script_run_find(run, a)); break;
    case 130: leader.order_attack(script_run_find(run, a)); break;
    case 128: leader.order_recover(script_run_find(run, a), b); break;
    case 10: case 14: leader.move_to_object(script_run_find(run, a)); break;
    case 73:
        leader.tow(script_run_find(run, a), static_cast<int16_t>(script_tow_mode(static_cast<uint8_t>(b))),
                   script_run_find(run, script_int16(instr, 12)),
                   static_cast<int16_t>(script_tow_follow_up(static_cast<uint8_t>(script_int16(instr, 14)))));
        break;
    default: break;
    }
}

void launch_formation(const script_run_state& run, const uint8_t* instr)
{
    dynamic& self = *run.self;
    const int type = launch_class(script_int16(instr, 3));
    if (self.region == nullptr || type < 0) {
        script_log("SCRIPT ERROR: Launch of class %d\n", script_int16(instr, 3));
        return;
    }
    vec3d at = random_offset(launch_near_min * self.radius, launch_near_max * self.radius, launch_near_steps);
    vec3d_add_assign(at, self.pos);
    if (self.region->surface_kind != 0)
        at.z = std::max(std::fabs(at.z), launch_surface_floor);
    const int caste_operand = script_int16(instr, 1);
    const uint8_t caste = caste_operand >= 0 ? static_cast<uint8_t>(caste_operand) : self.side;
    dynamic* const leader = self.region->create_formation(self.race, caste, script_int16(instr, 5), at, self.pos, type,
                                                          nullptr, &self, true, false);
    if (leader != nullptr)
        launch_leader_order(run, *leader, instr);
}

void launch_hostiles(const script_run_state& run, const uint8_t* instr)
{
    const int anchor_id = script_int16(instr, 9);
    dynamic* const anchor = anchor_id >= 0 ? script_run_find(run, anchor_id) : player_craft;
    if (anchor == nullptr || player_craft == nullptr || player_craft->region == nullptr)
        return;
    const int type = launch_pick_class(script_int16(instr, 5));
    if (type < 0) {
        script_log("SCRIPT ERROR: create_hostile of class %d\n", script_int16(instr, 5));
        return;
    }
    vec3d at = random_offset(launch_hostile_min * anchor->radius, launch_hostile_max * anchor->radius, launch_hostile_steps);
    vec3d_add_assign(at, anchor->pos);
    player_craft->region->create_formation(static_cast<uint8_t>(script_int16(instr, 1)),
                                           static_cast<uint8_t>(script_int16(instr, 3)), script_int16(instr, 7), at,
                                           anchor->pos, type, nullptr, nullptr, false, false);
}

}  // namespace

bool script_launch_action(const script_run_state& run, const uint8_t* instr)
{
    switch (instr[0]) {
    case launch_op_launch: launch_formation(run, instr); return true;
    case launch_op_create_hostile: launch_hostiles(run, instr); return true;
    default: return false;
    }
}
