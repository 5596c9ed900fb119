/*
 * Starts the timed sequences for leaving a planet, descending to one, and losing the player's or
 * the command craft. Each start sets the camera, transit_state and transit_timer_ms together. The
 * two planet starts also compute the orbit and exit points, take the craft's target and contact
 * slot away, and mark it as in transition. The starts check their preconditions first, so one that
 * cannot run, or a loss already marked, returns without changing the state or restarting the
 * timer.
 */
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "effects/effects_manager.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/view_selection.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "terrain/map_zones.h"
#include "world/region_load.h"
#include "world/transit_control.h"
#include "world/transit_craft.h"
#include "world/transit_state.h"
#include "world/transitions.h"

namespace {

constexpr int transit_climb_ms = 7000;
constexpr int transit_loss_ms = 8000;
constexpr int transit_orbit_ms = 6000;
constexpr double transit_orbit_height = 50000.0;
constexpr double transit_exit_height = 75000.0;
constexpr float transit_climb_speed = 500.0f;
constexpr uint32_t transit_orbit_pitch = 0xD8000000u;

vec3d transit_unit_toward(const vec3d& from, const vec3d& to)
{
    vec3d d;
    vec3d_sub(d, to, from);
    return vec3d_normalize(d, d);
}

// Expects unit to have length one; otherwise distance is scaled by its length.
void transit_point_along(const vec3d& from, const vec3d& unit, double distance, vec3d& out)
{
    out = {from.x + unit.x * distance, from.y + unit.y * distance, from.z + unit.z * distance};
}

// The static camera of the climb, beside and below the path from the orbit point to the exit.
void transit_climb_camera(dynamic& craft, const vec3d& orbit, const vec3d& exit)
{
    // A tenth of the way along the path, then shifted by the craft's size. With a climb of 25000
    // along y and a radius of 10, the camera stands 2500 up the path, 80 lower in z and 40 lower
    // in x.
    vec3d v{(exit.x - orbit.x) / 10.0, (exit.y - orbit.y) / 10.0, (exit.z - orbit.z) / 10.0};
    v.z -= 8.0 * craft.radius;
    v.x -= 4.0 * craft.radius;
    external_view_offset = {orbit.x + v.x, orbit.y + v.y, orbit.z + v.z};
    external_view_on = 1;
    external_view_mode = external_static;
    viewed_object = &craft;
    view_mode = view_mode_external;
}

// What both planet transitions leave the craft with: the HUD shown, no target, off the contact
// list, moved by the transition.
void transit_take_craft(dynamic& craft, craft_control& control)
{
    craft.hud_hidden = 0;
    control.in_transition = 1;
    craft.set_target(nullptr);
    craft.contact_slot = -1;
}

}  // namespace

void transit_leave_planet()
{
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    dynamic* const body = craft != nullptr ? transit_planet_body(*craft) : nullptr;
    ::region* const surface = craft != nullptr ? craft->region : nullptr;
    // Covers a missing player craft too, as body and surface are then null. The parent region is
    // where the climb continues.
    if (control == nullptr || body == nullptr || surface == nullptr || surface->parent == nullptr)
        return;
    craft->orbit_body = body;
    craft->orbit_radius = static_cast<int32_t>(body->radius + transit_orbit_height);
    const vec3d& centre = body->pos;
    // The exit lies straight along +y from the planet's centre. For a radius of 200000 it is
    // 275000 out and the orbit point 250000, leaving a climb of 25000.
    transit_exit_point = {centre.x, centre.y + body->radius + transit_exit_height, centre.z};
    control->orbit_exit_point = transit_exit_point;
    transit_point_along(centre, transit_unit_toward(centre, transit_exit_point), body->radius + transit_orbit_height,
                        transit_orbit_point);

    pte_invalidate();
    ::region* const space = region_load(surface->parent, true, true);
    craft->region = space;
    // Puts the craft at the orbit point looking toward the exit, so the climb begins in the parent
    // region and not on the ground.
    craft->change_region(transit_orbit_point, transit_exit_point, surface, space);
    transit_climb_camera(*craft, transit_orbit_point, transit_exit_point);

    transit_take_craft(*craft, *control);
    // Sets one bit and keeps the other flags.
    control->transit_flags |= 1;
    craft->speed_set = transit_climb_speed;
    const vec3d up = transit_unit_toward(transit_orbit_point, transit_exit_point);
    craft->vel = {up.x * transit_climb_speed, up.y * transit_climb_speed, up.z * transit_climb_speed};
    // The velocity carries the climb speed; left as the motion step's request it would be added
    // once more on the first frame.
    craft->speed = 0.0f;
    control->autopilot_goal = transit_exit_point;
    craft->ai_state = AI_STATE_WAYFOLLOW;
    transit_state = TRANSIT_STATE_LEAVE_PLANET;
    transit_timer_ms = transit_climb_ms;
    effects_manager.transitionPass = 0;
}

void transit_leave_planet_request()
{
    if (gamer == nullptr || player_craft == nullptr || player_craft->region == nullptr)
        return;
    const int career = gamer->career;
    // Only these three careers may ask to leave, and only from a surface region; other requests
    // are ignored.
    if ((career == 0 || career == 2 || career == 9) && player_craft->region->surface_kind != 0)
        transit_leave_planet();
}

void transit_planetfall(const vec3d& target)
{
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    dynamic* const body = craft != nullptr ? transit_planet_body(*craft) : nullptr;
    if (control == nullptr || body == nullptr)
        return;
    // Direction from the target back to the craft, so the orbit point lies on the craft's own
    // side.
    const vec3d away = transit_unit_toward(target, craft->pos);
    craft->orbit_body = body;
    craft->orbit_radius = static_cast<int32_t>(body->radius + transit_orbit_height);
    // Measured from the target, which also becomes planet_center below, at the planet's radius
    // plus 50000.
    transit_point_along(target, away, craft->orbit_radius, control->orbit_exit_point);
    control->planet_center = target;

    external_view_on = 1;
    external_view_mode = external_locked;
    viewed_object = craft;
    view_yaw = 0;
    view_pitch = transit_orbit_pitch;
    view_roll = 0;
    view_mode = view_mode_external;

    transit_take_craft(*craft, *control);
    craft->orbit_tilt[1] = 0;
    craft->orbit_tilt[0] = 32767;
    control->transit_flags |= 1;
    craft->move_mode = MOVE_FIXED_ORBIT;
    craft->ai_state = AI_STATE_ORBIT;
    // The orbit speed scales with the planet, a twentieth of its radius: 10000 for a radius of
    // 200000.
    craft->speed = craft->speed_set = static_cast<float>(0.05 * body->radius);
    transit_state = TRANSIT_STATE_PLANETFALL_ORBIT;
    control->control_flags = 0;
    transit_timer_ms = transit_orbit_ms;
    craft->effects_stop();
    effects_manager.transitionPass = 0;
    queue_sound("DVV12.WAV", 4000);
}

void transit_player_destroyed()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr) {
        // A second report of the same loss must not restart the timer or the camera. Without a
        // control part there is no mark to test, and the sequence starts anyway.
        if (control->deploy_state == DEPLOY_DESTROYED)
            return;
        control->deploy_state = DEPLOY_DESTROYED;
    }
    set_external_view(3, 1, 2.0f);
    // Halved after the view is set and before the step is derived from it: a distance of 400
    // becomes 200, and the camera step 50.
    external_view_distance *= 0.5f;
    transit_state = TRANSIT_STATE_CRAFT_DESTROYED;
    transit_timer_ms = transit_loss_ms;
    transit_camera_step = 0.25f * external_view_distance;
}

void transit_craft_destroyed()
{
    transit_player_destroyed();
}

// Does for the craft in slot 0 what transit_player_destroyed does for the player's, with its own
// state and view.
void transit_command_craft_lost()
{
    craft_slot& command = craft_slots[0];
    if (command.deploy_state == DEPLOY_DESTROYED)
        return;
    // Control passes to slot 0 before the view is set and the craft is marked destroyed.
    transit_take_control_slot(0);
    set_external_view(7, 1, 2.0f);
    command.deploy_state = DEPLOY_DESTROYED;
    transit_state = TRANSIT_STATE_COMMAND_CRAFT_LOST;
    transit_timer_ms = transit_loss_ms;
}
