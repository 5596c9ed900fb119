#include "objects/approach_speed.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "ship/pilot_chatter.h"
#include "terrain/ground_probe.h"
#include "world/anomalies.h"
#include "world/jump_checks.h"
#include "world/world_tick.h"

namespace {

// Objects of this type code stand still unless they belong to the player's fleet.
constexpr int16_t approach_fixed_type = 14;

// Closer than this to its goal the object asks for no speed at all.
constexpr float approach_arrived_range = 4.0f;
// Jumps are tried beyond 320000 m plus 50 m for each unit of the pair's size (at most 2000).
constexpr float approach_jump_size_cap = 2000.0f;
constexpr float approach_jump_base_range = 320000.0f;
constexpr float approach_jump_range_per_size = 50.0f;
constexpr int approach_jump_min_level = 75;
// The weakest drive level a jump is timed by: four times the full-level duration.
constexpr int32_t approach_jump_level_floor = 25;
constexpr int32_t approach_refused_jump_wait_ms = 1000;

constexpr int approach_min_engine_level = 25;
// Near the ground fast objects slow down in proportion to their height below this.
constexpr float approach_low_flight_cruise = 500.0f;
constexpr float approach_low_flight_floor = 500.0f;
constexpr float approach_low_flight_ceiling = 1500.0f;
// A moving goal is approached a fifth faster than it moves.
constexpr float approach_goal_speed_margin = 1.2f;
// Slowing starts this many arrival ranges from the goal.
constexpr float approach_slowing_ranges_space = 10.0f;
constexpr float approach_slowing_ranges_surface = 100.0f;

bool approach_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

bool approach_type_jumps(int16_t type)
{
    return type == OBJTYPE_PROBE || type >= OBJTYPE_SHUTTLE;
}

bool approach_may_try_jump(const dynamic& object, const dynamic& goal, int level)
{
    const ::objdef& type = *object.objdef;
    const int size = static_cast<int>(std::min(5.0f * object.radius + 2.0f * goal.radius, approach_jump_size_cap));
    const float jump_range = static_cast<float>(size) * approach_jump_range_per_size + approach_jump_base_range;
    return object.disabled == 0 && object.goal_range > jump_range && !approach_on_surface(object) &&
           object.jump_recharge == 0 && type.jump_time != 0 && level >= approach_jump_min_level &&
           approach_type_jumps(type.type);
}

void approach_open_jump(dynamic& object, int level)
{
    if (const int watcher = fighter_watching_jump(&object); watcher != 0)
        pilot_chatter(watcher, text_lookup("PILOT_TARGET_JUMPING"));
    // Towing stretches the jump as it slows the drive.
    const int32_t jump_level = std::max(muldiv(level, object.tow_speed_percent(), 100), approach_jump_level_floor);
    object.anomaly = anomaly_create(object.region, muldiv(object.objdef->jump_time, 100, jump_level));
    pilot_chatter(object.slot, text_lookup("PILOT_JUMPING"));
    object.jump_recharge = 0;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s entered hyperspace\n", object_display_name(&object));
}

// The point steered for lies behind the nose.
bool approach_heading_away(const dynamic& object)
{
    vec3d ahead;
    vec3d_normalize(ahead, vec3d_sub(ahead, motion_vec_b, motion_vec_a));
    vec3d nose;
    return vec3d_dot_negative(ahead, frame3d_get_column(nose, object.orient, 0));
}

// Full speed while far, slowing to cruise (or a little over a moving goal's speed) within the
// stopping distance, slower still near the ground.
float approach_target_speed(const dynamic& object, const dynamic* goal, int level, int tow)
{
    const ::objdef& type = *object.objdef;
    const bool surface = approach_on_surface(object);
    float vmax = static_cast<float>(muldiv(type.vmax, tow * level, 10000));
    float vcruise = static_cast<float>(muldiv(type.vcruise, level, 100));
    if (surface && vcruise > approach_low_flight_cruise) {
        const float height = std::max(static_cast<float>(object.pos.z) - pte_height_at(object.pos), approach_low_flight_floor);
        if (height < approach_low_flight_ceiling) {
            vmax *= height / approach_low_flight_ceiling;
            vcruise *= height / approach_low_flight_ceiling;
        }
    }
    const bool goal_moves = goal != nullptr && (goal->flags & DYN_FLAG_LIVE) != 0 && vec3d_length(goal->vel) > 0.0f;
    const float goal_pace = goal_moves ? vec3d_length(goal->vel) * approach_goal_speed_margin : 0.0f;
    if (vcruise <= goal_pace)
        vcruise = goal_pace;
    if (vmax < vcruise)
        vcruise = vmax;
    const float slowing_ranges = surface ? approach_slowing_ranges_surface : approach_slowing_ranges_space;
    // A drive without top speed (type or tow) has no slowing distance to scale by.
    const float far = vmax > 0.0f ? std::clamp((object.goal_range - type.arrive_range * slowing_ranges) / vmax, 0.0f, 1.0f)
                                  : 0.0f;
    return vcruise + (vmax - vcruise) * far;
}

}  // namespace

int fighter_watching_jump(const dynamic* jumper)
{
    for (int slot = 1; slot <= 16; ++slot) {
        const craft_slot& fighter = craft_slots[slot];
        if (fighter.deploy_state == 1 && (fighter.craft_control::target == jumper || fighter.get_target() == jumper))
            return slot;
    }
    return 0;
}

void dynamic::hyperspace_jump(dynamic* goal)
{
    if (transit_state != 0 || objdef->accel == 0.0f || (move_mode != MOVE_NONE && move_mode != MOVE_FOLLOW))
        return;
    if (objdef->type == approach_fixed_type && !in_player_fleet()) {
        vec3d_clear(vel);
        return;
    }
    const int level = engine_level();
    if (goal_range != 0.0f && goal != nullptr) {
        if (goal_range < approach_arrived_range)
            return;
        if (approach_may_try_jump(*this, *goal, level)) {
            if (jump_check(this)) {
                approach_open_jump(*this, level);
                return;
            }
            jump_recharge += approach_refused_jump_wait_ms;
        }
        if (approach_heading_away(*this))
            return;
    }
    const int tow = tow_speed_percent();
    const float gain = static_cast<float>(level * tow) * objdef->accel * 0.0001f;
    // The mode filter above leaves neither collision turns nor yaw alignment to slow for here.
    const float target = level >= approach_min_engine_level ? approach_target_speed(*this, goal, level, tow) : 0.0f;
    if (speed < target && move_mode == MOVE_FOLLOW)
        effects_start();
    speed = (target - speed) * gain;
    coll_flags = static_cast<uint8_t>(coll_flags & ~COLL_TOWED);
}
