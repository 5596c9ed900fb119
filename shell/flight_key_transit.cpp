/*
 * Key actions for engines, landing, autopilot, interception and altitude hold, and the transit key
 * that leaves a surface, offers planetfall or jumps. They mostly set state on the craft and its
 * control, chiefly ai_state, the autopilot bits and the points to steer for. Several keys first
 * ask craft_on_surface, because the same key does different work on a surface and in space.
 */
#include "core/command_switches.h"
#include "core/region_table.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "ship/gamer.h"
#include "shell/comm_prompts.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "terrain/ground_probe.h"

namespace {

constexpr uint8_t autopilot_engaged = 1;
constexpr uint8_t autopilot_waypoints = 2;
constexpr int engine_consumer = 3;
constexpr int engine_level_for_transit = 5;
constexpr double landing_reach = 5000.0;
constexpr float orbit_steer_reach = 8000.0f;

bool flies_to_land(const craft_control& control)
{
    return control.is_command_craft != 0 || control.is_fighter != 0 || control.is_shuttle != 0;
}

// Refuses when there is no gamer, and for careers other than 0, 2 and 9.
bool career_may_leave_surface()
{
    return gamer != nullptr && (gamer->career == 0 || gamer->career == 2 || gamer->career == 9);
}

bool surface_may_be_left(const dynamic& craft, const craft_control& control)
{
    if (craft.is_stranded() || control.is_atv != 0 || craft.is_held_by_tow())
        return false;
    // Only a command craft is held to the engine level: 4 refuses, 5 passes.
    if (control.is_command_craft != 0 && control.consumers[engine_consumer].level < engine_level_for_transit)
        return false;
    return career_may_leave_surface();
}

void leave_surface(const dynamic& craft, const craft_control& control)
{
    if (!surface_may_be_left(craft, control))
        return;
    // The altitude limit counts only with cheats off. Below it the pilot gets a message instead of
    // the question.
    if (cheats_enabled == 0 && craft.pos.z < craft.max_altitude())
        crew_show(0, "TRANSIT_RTS_TOO_LOW", 1000);
    else
        ask_question("MAINLOOP_RETURN_TO_SPACE", prompt_return_to_space);
}

void lift_from_ground(flight_key_context& keys)
{
    dynamic& craft = keys.craft;
    craft_control& control = keys.control;
    if (control.engine_on == 0)
        craft.engines_start();
    control.autopilot &= static_cast<uint8_t>(~(autopilot_engaged | autopilot_waypoints));
    // A craft still in AI_STATE_LAND has its landing called off: no lift-off, and both autopilot
    // bits stay clear. Otherwise the lift-off leaves only the engaged bit set.
    if (craft.ai_state != AI_STATE_LAND) {
        craft.lift_off();
        control.autopilot = autopilot_engaged;
    }
    craft.ai_state = AI_STATE_WAYFOLLOW;
}

// The craft lands on the terrain 5000 m ahead.
void land_ahead(flight_key_context& keys)
{
    dynamic& craft = keys.craft;
    craft.order = ORDER_HOLD;
    vec3d ahead;
    frame3d_get_column(ahead, craft.orient, 0);
    vec3d_scale_assign(ahead, static_cast<float>(landing_reach));
    vec3d_add(craft.entry_point, craft.pos, ahead);
    // A pitched nose also moves the point up or down, so its z is replaced by the terrain height
    // there.
    craft.entry_point.z = pte_height_at(craft.entry_point);
    craft.ai_state = AI_STATE_LAND;
    keys.control.autopilot = autopilot_engaged;
}

// Steers to a point 8000 units away along the difference between the nose and the planet's
// direction. With the planet along +x and the nose along +y, the difference (-1, 1, 0) normalizes
// to about (-0.71, 0.71, 0), so the point lies some 5657 units back and 5657 to the side.
void intercept_planet(dynamic& craft)
{
    vec3d goal;
    craft.goal_position(goal, false);
    vec3d toward;
    vec3d_sub(toward, goal, craft.pos);
    vec3d_normalize(toward, toward);
    vec3d forward;
    frame3d_get_column(forward, craft.orient, 0);
    vec3d away;
    vec3d_sub(away, forward, toward);
    vec3d_normalize(away, away);
    vec3d_scale_assign(away, orbit_steer_reach);
    vec3d_add(craft.steer_point, craft.pos, away);
    craft.ai_state = AI_STATE_ENTER_ORBIT;
}

}  // namespace

// True only when the planetfall question was asked, and the callers then end the frame's key
// handling.
bool flight_transit_key(flight_key_context& keys)
{
    const dynamic& craft = keys.craft;
    if (craft_on_surface(&craft)) {
        leave_surface(craft, keys.control);
        return false;
    }
    const dynamic* const target = keys.control.target;
    if (target != nullptr && craft.anomaly == nullptr && target->is_planet_item()) {
        ask_question("MAINLOOP_PLANETFALL", prompt_planetfall);
        return true;
    }
    player_hyperjump();
    return false;
}

void key_engines_or_landing(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    // Craft of other kinds, and every craft off the surface, fall through to a plain engine
    // toggle.
    if (craft_on_surface(&craft) && flies_to_land(keys.control)) {
        if (craft.on_ground != 0 || craft.ai_state == AI_STATE_LAND)
            lift_from_ground(keys);
        else
            land_ahead(keys);
        return;
    }
    if (keys.control.engine_on != 0)
        craft.engines_stop();
    else
        craft.engines_start();
}

void key_autopilot(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    craft_control& control = keys.control;
    if (control.deploy_state == 2)
        return;
    // A set launch_flag skips the toggle, but not the landing rule at the end.
    if (control.launch_flag == 0) {
        if ((control.autopilot & autopilot_engaged) != 0) {
            control.autopilot &= static_cast<uint8_t>(~(autopilot_engaged | autopilot_waypoints));
        } else if (!craft.is_stranded()) {
            craft.engines_start();
            // Read again after engines_start, so the autopilot engages only with the engine
            // running.
            if (control.engine_on != 0) {
                control.autopilot |= autopilot_engaged;
                if (craft.move_mode == MOVE_NONE)
                    craft.move_mode = MOVE_FOLLOW;
            }
        }
    }
    // While landing, both bits end up set whatever the toggle did, so this key cannot switch the
    // autopilot off.
    if (craft.ai_state == AI_STATE_LAND)
        control.autopilot |= autopilot_engaged | autopilot_waypoints;
}

void key_autopilot_waypoints(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    if (control.deploy_state == 2)
        return;
    // From 0 the flip gives 2 and then 3 with the engaged bit. From 3 it gives 1, so dropping the
    // waypoints leaves the autopilot engaged.
    control.autopilot ^= autopilot_waypoints;
    if ((control.autopilot & autopilot_waypoints) != 0)
        control.autopilot |= autopilot_engaged;
    if (keys.craft.ai_state == AI_STATE_LAND)
        control.autopilot |= autopilot_engaged | autopilot_waypoints;
}

void key_intercept(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    dynamic* const target = keys.control.target;
    if (target == nullptr || craft.is_stranded())
        return;
    // A null result leaves the craft's movement and ai_state as they were.
    if (craft.set_target(target) == nullptr)
        return;
    if (craft.move_mode == MOVE_NONE)
        craft.move_mode = MOVE_FOLLOW;
    if (target->is_planet_item())
        intercept_planet(craft);
    else if (target->is_gate_item())
        craft.ai_state = AI_STATE_COLLIDE;
    else
        craft.ai_state = AI_STATE_PURSUE;
}

void key_altitude_hold(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    if (!craft_on_surface(&craft) || (keys.control.autopilot & autopilot_engaged) != 0)
        return;
    // A negative hold_altitude means no hold, so a second press releases it.
    if (craft.hold_altitude >= 0.0f) {
        craft.hold_altitude = -1.0f;
        return;
    }
    if (craft.pos.z <= 0.0)
        return;
    const float ground = pte_height_at(craft.pos);
    // The held value is height over the ground, with ground below 0 counted as 0: z 300 over
    // ground 120 holds 180, and over ground -50 holds 300.
    craft.hold_altitude = static_cast<float>(craft.pos.z - (ground < 0.0f ? 0.0f : ground));
}
