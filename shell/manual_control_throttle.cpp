/*
 * Sets a craft's throttle and its forward and reverse thrust flags for one frame. manual_throttle
 * first matches the watched object's speed, then clamps the throttle, clears both flags and lets
 * the thrust keys set them again; if neither ends up set, the craft may be braked. The cheat boost
 * grows under the thrust keys, raises the limit from max_speed_with_boost and is dropped when
 * thrust ends.
 */
#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "shell/flight_key_actions.h"
#include "shell/manual_control.h"
#include "shell/manual_control_steps.h"
#include "ship/gamer.h"

namespace {

constexpr int throttle_boost_unit = 1000;
constexpr int throttle_boost_most = 10000000;
constexpr int throttle_engine_consumer = 3;
constexpr int16_t throttle_engine_least_power = 5;
constexpr float throttle_brake_speed = 10000.0f;
constexpr uint8_t throttle_hover = 1;

// Rotating the velocity into the object's own frame leaves the speed along its nose in x; it is
// negative when drifting backward.
float throttle_forward_speed(const dynamic& object)
{
    vec3d local;
    return static_cast<float>(frame3d_unrotate(local, object.orient, object.vel).x);
}

// Matching the speed of the watched object: the throttle follows the difference.
void throttle_match_speed(manual_frame& frame)
{
    dynamic& craft = frame.craft;
    if (craft.watch_target != nullptr && craft.watch_target->region != craft.region)
        craft.watch_target = nullptr;
    if (craft.watch_target == nullptr)
        return;
    const float a = throttle_forward_speed(*craft.watch_target);
    const float b = throttle_forward_speed(craft);
    if (a > 0.0f && b > 0.0f) {
        // At 100 the throttle counts in full. A target 20 faster over a 50 ms frame raises the
        // throttle by 20 * 50 * 0.001 = 1, and manual_throttle clamps the result afterwards.
        frame.control.control_word_d = 100;
        frame.control.throttle = static_cast<int32_t>(
            static_cast<float>(frame.control.throttle) + (a - b) * static_cast<float>(frame.frame_ms) * 0.001f);
    }
}

bool throttle_engines_running(const craft_control& control)
{
    if (control.engine_on == 0)
        return false;
    // A command craft also needs at least 5 power for its engines, and without a gamer record it
    // gets no thrust.
    return control.is_command_craft == 0 ||
           (gamer != nullptr && gamer->powerFor(throttle_engine_consumer) >= throttle_engine_least_power);
}

// A held thrust key grows the cheat boost: slowly to x1.0, then by the preset of the digits.
void throttle_grow_boost(int frame_ms)
{
    if (cheat_boost < throttle_boost_unit) {
        cheat_boost += frame_ms;
        return;
    }
    const int32_t vmax = player_craft != nullptr ? player_craft->objdef->vmax : 0;
    // With hover_speed_set at half of vmax, a 20 ms frame adds 200 / 2 = 100, where the first
    // stage adds only 20.
    cheat_boost += muldiv(frame_ms * 10, hover_speed_set, vmax);
}

void throttle_thrust_keys(manual_frame& frame)
{
    craft_control& control = frame.control;
    const bool keys[] = {frame.keys.reverse, frame.keys.thrust};
    for (const bool held : keys) {
        if (held && cheats_enabled != 0)
            throttle_grow_boost(frame.frame_ms);
    }
    if (frame.keys.reverse) {
        thrust_key_active = 1;
        control.control_flag_b = 1;
    }
    if (frame.keys.thrust) {
        thrust_key_active = 1;
        control.control_flags |= 1;
    }
    // thrust_key_active limits this to the first pass after release, so the throttle is not reset
    // to the current speed in every later frame.
    if (!frame.keys.reverse && !frame.keys.thrust && thrust_key_active != 0) {
        // Letting go holds the speed reached.
        control.throttle = static_cast<int32_t>(vec3d_length(frame.craft.vel));
        thrust_key_active = 0;
    }
}

// Without thrust a boosted craft falls back to its top speed, and a craft without throttle
// brakes: fast ones by reverse thrust, slow ones by halving a backward drift.
void throttle_brake(manual_frame& frame)
{
    dynamic& craft = frame.craft;
    craft_control& control = frame.control;
    const float speed = vec3d_length(craft.vel);
    const float vmax = static_cast<float>(craft.objdef->vmax);
    // Has to come before cheat_boost is cleared, as the nonzero boost marks a craft that was just
    // boosted. Scaling by vmax / speed keeps the direction of flight.
    if (cheats_enabled != 0 && cheat_boost != 0 && speed > vmax)
        vec3d_scale_assign(craft.vel, vmax / speed);
    cheat_boost = 0;
    // Integer division makes tiny settings count as no throttle: 9 at 10 percent is 90 / 100 = 0,
    // so the craft brakes.
    if (control.landing_state == throttle_hover || (control.autopilot & 1) != 0 ||
        control.throttle * control.control_word_d / 100 != 0)
        return;
    if (speed > throttle_brake_speed) {
        const float forward = throttle_forward_speed(craft);
        if (forward >= 1.0f)
            control.control_flag_b = 1;
        else if (forward < 0.0f)
            control.control_flags |= 1;
        return;
    }
    vec3d nose;
    // A dot product of zero or less means drifting backward or purely sideways; a slow forward
    // drift is left alone.
    if (vec3d_dot(craft.vel, frame3d_get_column(nose, craft.orient, 0)) <= 0.0f)
        vec3d_scale_assign(craft.vel, 0.5f);
}

}  // namespace

int max_speed_with_boost(const dynamic* object)
{
    const int32_t vmax = object->objdef->vmax;
    if (cheats_enabled == 0 || cheat_boost < throttle_boost_unit)
        return vmax;
    const int32_t player_vmax = player_craft != nullptr ? player_craft->objdef->vmax : vmax;
    // With the preset at top speed each boost point past 1000 counts a hundredfold: 1010 gives
    // 2000, doubling vmax. Otherwise 1500 simply gives one and a half times vmax.
    const int64_t factor = hover_speed_set >= player_vmax - 1
                               ? static_cast<int64_t>(cheat_boost - throttle_boost_unit) * 100 + throttle_boost_unit
                               : cheat_boost;
    const int64_t boosted = static_cast<int64_t>(vmax) * factor / throttle_boost_unit;
    return boosted > throttle_boost_most || boosted < 0 ? throttle_boost_most : static_cast<int>(boosted);
}

int32_t manual_speed_limit(dynamic& craft)
{
    // The two factors multiply as percentages: 80 and 50 give 4000 / 10000, so a top speed of 300
    // becomes 120.
    return muldiv(max_speed_with_boost(&craft), craft.engine_level() * craft.tow_speed_percent(), 10000);
}

void manual_throttle(manual_frame& frame)
{
    dynamic& craft = frame.craft;
    craft_control& control = frame.control;
    if (craft.on_ground == 0 && (craft.objdef->flags & OBJDEF_FLAG_FLIES) == 0) {
        control.throttle = 0;
        control.control_flag_b = 0;
        control.control_flags &= static_cast<uint8_t>(~1u);
        return;
    }
    throttle_match_speed(frame);
    const int32_t limit = manual_speed_limit(craft);
    if (control.throttle > limit)
        control.throttle = limit;
    if (control.throttle < 0)
        control.throttle = 0;
    // Both flags start clear in every frame, so the brake check below sees only what the keys
    // asked for now.
    control.control_flag_b = 0;
    control.control_flags &= static_cast<uint8_t>(~1u);
    if (throttle_engines_running(control))
        throttle_thrust_keys(frame);
    if (control.control_flag_b == 0 && (control.control_flags & 1) == 0)
        throttle_brake(frame);
    // Engines start only when this frame's input changed the throttle to something nonzero, not
    // for a setting that was already there.
    if (control.throttle != frame.throttle_at_entry && control.throttle != 0 && control.engine_on == 0)
        craft.engines_start();
}
