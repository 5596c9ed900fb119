// HALT with the dust-off countdown of a landed craft, and the landing operations after touchdown.
#include <algorithm>
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "world/waypoint_sets.h"

namespace {

constexpr float dust_off_bleed_per_ms = 0.0009f;
constexpr float dust_off_bleed_min = 0.5f;
constexpr float dust_off_bleed_max = 0.99f;
// Set when the waypoint's action used it up: the craft lifts off within a second, unannounced.
constexpr int32_t dust_off_used_up_ms = 999;
// The announced dwell starts a second late so that its first boundary is crossed, not started on.
constexpr int32_t dust_off_dwell_margin_ms = 1000;
constexpr int dust_off_colour = 15;

// One step of the countdown: the boundary it announces and how.
struct dust_off_step {
    int32_t boundary = 0;
    int32_t unit_ms = 0;
    const char* format = nullptr;
    int message_ms = 0;
};

// Seconds one by one over the last five, tens of seconds up to a minute, whole minutes beyond.
dust_off_step dust_off_step_for(int32_t t)
{
    if (t / 1000 * 1000 <= 5000)
        return {t / 1000 * 1000, 1000, "%s, DUST-OFF IN %d...", 500};
    if (t / 10000 * 10000 <= 60000)
        return {t / 10000 * 10000, 1000, "%s, DUST-OFF IN %d SECONDS", 150};
    return {t / 60000 * 60000, 60000, "%s, DUST-OFF IN %d MINUTES", 150};
}

// Types that stand on the ground or the sea and keep firing from where they halted.
bool dust_off_surface_unit(int16_t code)
{
    switch (code) {
    case 14: case 17: case 18: case 27: case 28: case 32: case 33:
        return true;
    default:
        return false;
    }
}

// The countdown ran out: the craft moves on to its next waypoint.
void dust_off_lift(dynamic& craft)
{
    ::waypoint_set* const set = craft.waypoint_set();
    if (set != nullptr && craft.waypoint_advance(set, -1) != 0 && craft.order != ORDER_DOCK)
        craft.follow_waypoints();
}

void dust_off_countdown(dynamic& craft)
{
    const int32_t t = craft.dustoff_ms;
    const dust_off_step step = dust_off_step_for(t);
    craft.dustoff_ms -= frame_ms;
    if (craft.dustoff_ms < 1) {
        craft.dustoff_ms = 0;
        dust_off_lift(craft);
        return;
    }
    if (t > step.boundary && step.boundary >= craft.dustoff_ms) {
        status_text_format(step.format, object_display_name(&craft), step.boundary / step.unit_ms);
        comm_message(0, status_text, "BEEP01.WAV", step.message_ms, dust_off_colour, 0);
    }
}

}  // namespace

void dynamic::tactical_halt(int dt_ms)
{
    goal_range = 0.0f;
    const float keep = std::clamp(1.0f - static_cast<float>(dt_ms) * dust_off_bleed_per_ms, dust_off_bleed_min,
                                  dust_off_bleed_max);
    vec3d_scale_assign(vel, keep);
    const float dt_s = static_cast<float>(dt_ms) / 1000.0f;
    if (move_mode == MOVE_FIXED_ORBIT) {
        steer_to_goal(dt_s);
    } else if (objdef != nullptr && dust_off_surface_unit(objdef->type)) {
        steer_to_goal(dt_s);
        if (target != nullptr)
            fire_permitted = true;
    }
    if (dustoff_ms != 0)
        dust_off_countdown(*this);
}

void dynamic::tactical_landing_ops(int /*dt_ms*/)
{
    if (order == ORDER_BAIL_OUT) {
        escape_pod_landed();
        return;
    }
    ::waypoint_set* const set = waypoint_set();
    if (dustoff_ms == 0 && set != nullptr) {
        const int32_t dwell = set->dwell_ms();
        if (dwell != 0) {
            const int result = waypoint_action(set);
            if (result == 0)
                return;
            if (result == 2) {
                ai_state = AI_STATE_HALT;
                dustoff_ms = dust_off_used_up_ms;
                return;
            }
            if (result == 1)
                dustoff_ms = dwell + dust_off_dwell_margin_ms;
        }
    }
    if (is_command_craft())
        engines_stop();
    ai_state = AI_STATE_HALT;
}
