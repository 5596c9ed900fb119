/*
 * Drives the scripted stages of the player's craft from one shared state and one countdown. On
 * each transit_update, transit_stage_frame moves the camera or lights the shield for the current
 * state, then the timer falls by frame_ms, and transit_finish runs once it reaches zero.
 * Planetfall chains from orbit to entry to landed, each step setting the next state and a fresh
 * timer. The climb, the launch and the landed stage close with transit_common_end, which resets
 * the camera and target; the two loss stages do not. A missing viewed_object ends the current
 * stage at once, whatever time is left.
 */
#include "world/transit_state.h"

#include <algorithm>

#include "core/dv_math.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/palette.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/pilot_chatter.h"
#include "sound/frame_sound.h"
#include "terrain/map_zones.h"
#include "world/contact_list.h"
#include "world/transit_craft.h"

uint32_t transit_state = TRANSIT_STATE_NONE;
int transit_timer_ms = 0;
float transit_camera_step = 0.0f;
vec3d transit_orbit_point{};
vec3d transit_exit_point{};

namespace {

constexpr int transit_planetfall_entry_ms = 15000;
constexpr int transit_landed_ms = 1500;
// Stage 6 holds the static camera until the timer falls below this.
constexpr int transit_entry_sweep_ms = 10000;
// Stage 3 starts spinning the camera once the timer falls below this.
constexpr int transit_loss_spin_ms = 6000;
constexpr uint32_t transit_spin_unit = 65536;
constexpr int transit_voice_expiry_ms = 4000;
// The launch-state bits that hand the craft to a transition (engines and autopilot wait on them).
constexpr uint8_t transit_launch_state_bits = 0x3;

void transit_shield_glow(dynamic& craft, const dvVector& direction)
{
    // Without an impact_word there is nothing to flash, so this call only asks for an impact
    // effect. The stage code calls again on the next frame, and the flash comes once impact_word
    // is set.
    if (craft.impact_word == nullptr) {
        craft.impact_effect(vec3d{}, vec3d{});
        return;
    }
    // The shield lights on the side of the point; the flash itself takes no direction.
    craft.impact_word->flash(direction, direction, 1.0f);
}

void transit_spin_camera()
{
    view_yaw -= 3u * static_cast<uint32_t>(frame_ms) * transit_spin_unit;
    view_pitch -= static_cast<uint32_t>(frame_ms) * transit_spin_unit;
}

double transit_body_radius(dynamic& craft)
{
    const dynamic* const body = transit_planet_body(craft);
    return body != nullptr ? body->radius : 0.0;
}

// The craft spirals down to its orbit while the camera sweeps round it.
void transit_orbit_frame(dynamic& craft)
{
    // The values depend only on the time left, so the frame rate does not change the path. At t =
    // 36000 the orbit radius is 1490000 plus the body's radius, the camera distance 18.4 and the
    // pitch 0; at t = 0 they are 50000 plus the radius, 0.4 and 0xD8000000. The radius is summed
    // as a double and must fit an int32_t.
    const int t = transit_timer_ms;
    craft.orbit_radius = static_cast<int32_t>(t * 40.0 + 50000.0 + transit_body_radius(craft));
    external_view_distance = static_cast<float>(t * 0.0005 + 0.4);
    view_yaw = static_cast<uint32_t>(muldiv(0x10000000, t, 6000));
    view_pitch = static_cast<uint32_t>(muldiv(static_cast<int32_t>(0xD8000000u), 36000 - t, 36000));
    transit_shield_glow(craft, dvVector(0.0f, -5.0f, 1.0f));
}

// A static camera below the craft for the first seconds of the entry, then a sweep behind it.
void transit_entry_frame(dynamic& craft)
{
    const int t = transit_timer_ms;
    if (t < transit_entry_sweep_ms) {
        external_view_on = 1;
        external_view_mode = external_locked;
        viewed_object = &craft;
        // The angles move from fixed values with the time since the sweep began: 8000 ms into it
        // the yaw has fallen by 0x10000000 to 0x71000000. The distance shrinks from 3.0 and stops
        // at 2.0 after 2500 ms, where min caps the term at 1.
        view_yaw = 0x81000000u - static_cast<uint32_t>(muldiv(0x10000000, transit_entry_sweep_ms - t, 8000));
        view_pitch = 0xF80320FFu - static_cast<uint32_t>(muldiv(0x41000000, transit_entry_sweep_ms - t, 10000));
        external_view_distance = 3.0f - std::min(1.0f, (transit_entry_sweep_ms - t) * 0.0004f);
    } else if (t > transit_entry_sweep_ms && external_view_mode != external_static) {
        // Does not repeat while the mode stays static, because the condition above excludes the
        // mode set here. The offset is therefore taken from the craft's position at this one
        // moment and stays put while the craft flies on.
        effects_manager.transitionPass = 0;
        external_view_offset = {craft.pos.x - 100.0, craft.pos.y - 350.0, craft.pos.z - 500.0};
        external_view_on = 1;
        external_view_mode = external_static;
        viewed_object = &craft;
        view_mode = view_mode_external;
    }
    transit_shield_glow(craft, dvVector(0.0f, -5.0f, 1.0f));
}

void transit_stage_frame()
{
    dynamic* const craft = player_craft;
    switch (transit_state) {
    case TRANSIT_STATE_LEAVE_PLANET:
        if (craft != nullptr)
            transit_shield_glow(*craft, dvVector(0.0f, 1.0f, 1.0f));
        break;
    case TRANSIT_STATE_STATION_LAUNCH:
        if (transit_timer_ms < 5000) {
            view_yaw = view_pitch = view_roll = 0;
            external_view_mode = external_static;
        }
        break;
    case TRANSIT_STATE_CRAFT_DESTROYED:
        if (transit_timer_ms < transit_loss_spin_ms)
            transit_spin_camera();
        external_view_distance += transit_camera_step;
        break;
    case TRANSIT_STATE_COMMAND_CRAFT_LOST:
        transit_spin_camera();
        break;
    case TRANSIT_STATE_PLANETFALL_ORBIT:
        if (craft != nullptr)
            transit_orbit_frame(*craft);
        break;
    case TRANSIT_STATE_PLANETFALL_ENTRY:
        if (craft != nullptr)
            transit_entry_frame(*craft);
        break;
    default:
        break;
    }
}

// Control goes back to the player: the camera returns to the craft's forward view.
void transit_common_end(dynamic* craft, craft_control* control)
{
    transit_state = TRANSIT_STATE_NONE;
    external_view_on = 0;
    viewed_object = nullptr;
    external_view_mode = external_locked;
    if (craft != nullptr)
        craft->set_target(nullptr);
    if (control != nullptr) {
        control->target = nullptr;
        control->target_hold = 0;
        // Clears just the two transition bits; the others keep their values, so 0x07 becomes 0x04.
        control->launch_flag &= static_cast<uint8_t>(~transit_launch_state_bits);
    }
    view_mode = transit_forward_view(control, false);
    contact_count = -1;
    daylight_level = -1;
    radar_select_target(0);
}

// The throttle a returned craft flies on; ground vehicles and the person keep theirs.
void transit_reset_throttle(craft_control& control)
{
    if (control.is_atv == 0 && control.is_person == 0)
        control.throttle = control.is_command_craft != 0 ? 10 : 100;
}

void transit_finish_loss(craft_control* control)
{
    transit_state = TRANSIT_STATE_NONE;
    if (control != nullptr)
        control->ceiling_factor = 1.0f;
    if (control != nullptr && control->deploy_state != DEPLOY_POD) {
        // The report has to come before deploy_state is overwritten below, since it is made only
        // for a fighter that is not yet stowed. The cast needs a control that is part of a
        // craft_slot, and slot 1 is reported as 0. A craft in DEPLOY_POD keeps its state and is
        // not reported.
        if (control->is_fighter != 0 && control->deploy_state != DEPLOY_STOWED && gamer != nullptr)
            gamer->fighterLost(static_cast<craft_slot*>(control)->slot - 1);
        control->deploy_state = DEPLOY_STOWED;
    }
    comm_messages_flush();
}

void transit_finish_command_craft_lost()
{
    transit_state = TRANSIT_STATE_NONE;
    craft_slots[0].deploy_state = DEPLOY_STOWED;
    if (gamer != nullptr)
        gamer->shipDestroyed();
    comm_messages_flush();
}

// From the orbit into the atmosphere of the surface region.
void transit_planet_entry(dynamic& craft, craft_control& control)
{
    pte_invalidate();
    // The ceiling factor, hold altitude and entry trail set here are meant for the whole descent;
    // transit_finish_landed sets them to 1, -1 and off.
    control.ceiling_factor = transit_entry_ceiling_factor;
    craft.enter_planet(transit_planet_body(craft), 0.0f, craft.waypoint_set());
    control.transit_flags = static_cast<uint8_t>(control.transit_flags & ~3);
    if (craft.objdef != nullptr)
        craft.speed_set = 2.0f * static_cast<float>(craft.objdef->vcruise);
    craft.hold_altitude = 1000.0f;
    craft.entry_trail_on();
}

void transit_finish_orbit(dynamic& craft, craft_control& control)
{
    craft.move_mode = MOVE_FOLLOW;
    craft.ai_state = AI_STATE_WAYFOLLOW;
    transit_planet_entry(craft, control);
    // Has to follow transit_planet_entry, which clears these same two bits; set earlier, they
    // would be lost for the entry stage.
    control.transit_flags |= 3;
    transit_state = TRANSIT_STATE_PLANETFALL_ENTRY;
    transit_timer_ms = transit_planetfall_entry_ms;
    if (control.is_atv == 0 && control.is_person == 0)
        control.throttle = 250;
    control.control_flags = 0;
    // The voice is queued once per planetfall: for a fighter here as the entry begins, for other
    // craft in transit_finish_entry, where a fighter's pilot speaks instead.
    if (control.is_fighter != 0)
        queue_sound("DVV6.WAV", transit_voice_expiry_ms);
    effects_manager.transitionPass = 0;
}

void transit_finish_entry(dynamic& craft, craft_control& control)
{
    if (control.is_fighter != 0) {
        pilot_chatter(craft.slot, text_lookup("PILOT_PLANETFALL"));
        comm_messages_update(0, 0, 0, 0);
    } else {
        queue_sound("DVV6.WAV", transit_voice_expiry_ms);
    }
    craft.effects_start();
    // Leads to one more timed stage, for which transit_stage_frame does nothing, so it leaves the
    // camera where the sweep ended.
    transit_state = TRANSIT_STATE_LANDED;
    transit_timer_ms = transit_landed_ms;
}

void transit_finish_landed(dynamic& craft, craft_control& control)
{
    control.ceiling_factor = 1.0f;
    craft.hold_altitude = -1.0f;
    effects_manager.transitionPass = -1;
    craft.entry_trail_off();
    control.transit_flags = 0;
    transit_reset_throttle(control);
    control.in_transition = 0;
}

void transit_finish_climb(dynamic& craft, craft_control& control)
{
    // The position is held in both pos and orient.origin, so both take the exit point;
    // orbit_exit_point must be filled before the climb ends.
    craft.pos = control.orbit_exit_point;
    craft.orient.origin = control.orbit_exit_point;
    control.transit_flags = static_cast<uint8_t>(control.transit_flags & ~3);
    if (craft.objdef != nullptr)
        craft.speed_set = static_cast<float>(craft.objdef->vmax);
    control.in_transition = 0;
    effects_manager.transitionPass = -1;
}

void transit_finish_launch(dynamic& craft, craft_control& control)
{
    craft.entry_trail_off();
    control.transit_flags = 0;
    transit_reset_throttle(control);
    control.in_transition = 0;
}

}  // namespace

void transit_update()
{
    // Also reached with no transition running, where transit_finish only zeroes the timer. If
    // viewed_object stays null, a planetfall runs through its remaining stages one per frame,
    // because the stage code that could set it is skipped.
    if (viewed_object == nullptr) {
        transit_finish();
        return;
    }
    transit_stage_frame();
    if (transit_timer_ms > 0) {
        transit_timer_ms -= frame_ms;
        if (transit_timer_ms <= 0)
            transit_finish();
    }
}

void transit_finish()
{
    // Cleared before the switch, because the orbit and entry cases set the next stage's timer.
    // With 10 ms left and a 16 ms frame, the 6 ms overrun is dropped and the next stage gets its
    // full time.
    transit_timer_ms = 0;
    dynamic* const craft = player_craft;
    // The cases below test control alone and then dereference craft, so craft_control_of must give
    // null when there is no craft. Without a control the planetfall cases do not chain but break
    // out to transit_common_end, which ends the transition.
    craft_control* const control = craft_control_of(craft);
    switch (transit_state) {
    case TRANSIT_STATE_NONE:
        return;
    case TRANSIT_STATE_CRAFT_DESTROYED:
        transit_finish_loss(control);
        return;
    case TRANSIT_STATE_COMMAND_CRAFT_LOST:
        transit_finish_command_craft_lost();
        return;
    case TRANSIT_STATE_PLANETFALL_ORBIT:
        if (control != nullptr) {
            transit_finish_orbit(*craft, *control);
            return;
        }
        break;
    case TRANSIT_STATE_PLANETFALL_ENTRY:
        if (control != nullptr) {
            transit_finish_entry(*craft, *control);
            return;
        }
        break;
    case TRANSIT_STATE_LEAVE_PLANET:
        if (control != nullptr)
            transit_finish_climb(*craft, *control);
        break;
    case TRANSIT_STATE_STATION_LAUNCH:
        if (control != nullptr)
            transit_finish_launch(*craft, *control);
        break;
    case TRANSIT_STATE_LANDED:
        if (control != nullptr)
            transit_finish_landed(*craft, *control);
        break;
    default:
        break;
    }
    transit_common_end(craft, control);
}
