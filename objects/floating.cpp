#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/motion_step.h"
#include "terrain/ground_probe.h"

namespace {

constexpr int32_t floating_water_craft = 0x80000;  // objdef.flags
constexpr int16_t floating_small_boat_type = 32;
constexpr uint8_t floating_moved_bit = 0x10;

constexpr int32_t floating_listing_ms = 8000;
constexpr int32_t floating_sinking_ms = 10000;
constexpr int32_t floating_player_seabed_ms = 1800000;
constexpr int32_t floating_naval_seabed_ms = 900000;
constexpr int32_t floating_other_seabed_ms = 60000;
constexpr int floating_longest_frame_ms = 250;

// Feet per second squared in metres.
constexpr double floating_fall = 97.536;
constexpr double floating_rise = 12.192;
constexpr double floating_settle = 6.096;
constexpr double floating_wreck_brake = 0.15;
constexpr double floating_wreck_damping = 0.1;

constexpr int floating_attitude_limit = 0x1000;
constexpr int32_t floating_wave_flat = 655350;       // 65535 x 10 against a wave of at most 16384
constexpr int32_t floating_wave_period = 65535;
constexpr int32_t floating_list_angle = 402653184;   // 33.75 degrees
constexpr int32_t floating_bow_down = 1056964608;    // 88.59 degrees
constexpr uint32_t floating_sunk_roll_per_ms = 131072;

bool floating_is_dead(const dynamic& object)
{
    return object.disabled != 0 || object.status != STATUS_ACTIVE || object.move_mode == MOVE_SUNK ||
        object.move_mode == MOVE_SINKING || object.move_mode == MOVE_ON_SEABED;
}

// Counts a timer down and tells whether it ran out this frame. A timer that lands exactly on 0
// has run out too, or a frame time that divides it would leave the object in its state for ever.
bool floating_count_down(dynamic& object, int32_t& timer, int ms)
{
    if (timer == 0)
        return false;
    object.derelict |= 1;
    timer -= ms;
    return timer <= 0;
}

void floating_run_timers(dynamic& object, int ms)
{
    if (floating_count_down(object, object.listing_timer, ms)) {
        object.listing_timer = 0;
        if (object.move_mode == MOVE_LISTING) {
            object.move_mode = MOVE_SINKING;
            object.listing_timer = floating_sinking_ms;
        } else {
            object.start_listing();
        }
    }
    if (floating_count_down(object, object.sink_timer, ms)) {
        // Testers keep their ship.
        if (debug_log != nullptr && object.is_command_craft()) {
            object.sink_timer += floating_player_seabed_ms;
        } else {
            object.sink_timer = 0;
            object.kill(nullptr, true, "Sinking");
        }
    }
}

bool floating_reaches_seabed(dynamic& object, float gh)
{
    const bool going_down = object.move_mode == MOVE_SINKING || object.move_mode == MOVE_SUNK;
    return going_down && object.vel.z <= 0.0 && motion_vec_a.z < static_cast<double>(pte_height_at(motion_vec_a)) + gh;
}

int32_t floating_seabed_time(const dynamic& object)
{
    if (object.in_player_fleet())
        return floating_player_seabed_ms;
    return object.is_naval() ? floating_naval_seabed_ms : floating_other_seabed_ms;
}

// A hull on the bottom lies still; on a slope it rests higher.
void floating_on_seabed(dynamic& object, int ms, float gh)
{
    object.vel = vec3d{};
    const double h = pte_height_at(motion_vec_a);
    if (terrain_hit == 0)
        return;
    const vec3d n = ground_normal;
    motion_set_altitude(object, h + gh + 2.0 * gh * (std::fabs(n.x) + std::fabs(n.y)));
    vec3d up;
    frame3d_get_column(up, object.orient, 2);
    object.turn_axis_toward(3, n, up, static_cast<float>(ms) * 100.0f, floating_attitude_limit, false, nullptr);
}

void floating_brake_wreck(dynamic& object, int ms, double d)
{
    object.vel.x *= floating_wreck_brake;
    object.vel.y *= floating_wreck_brake;
    if (d <= 0.0)
        return;
    double vz = object.vel.z * floating_wreck_damping - ms * floating_fall * 0.001;
    if (object.move_mode == MOVE_SINKING)
        vz *= (floating_sinking_ms - object.listing_timer) / static_cast<double>(floating_sinking_ms);
    object.vel.z = vz;
}

// Under water a live hull rises back, slowly while deeper than two radii.
void floating_buoy_up(dynamic& object, int ms, double d, double r)
{
    object.vel.x *= 0.5;
    object.vel.y *= 0.5;
    if (object.vel.z < 0.0) {
        object.vel.z += ms * floating_fall * 0.001;
        return;
    }
    if (d < -2.0 * r)
        object.vel.z *= 0.5;
    const double s = (object.objdef->type == floating_small_boat_type ? 5.0 : 25.0) * r;
    object.vel.z = std::min(object.vel.z + s * 0.1 * ms * 0.001, s);
}

// Returns whether the hull sits at the waterline.
bool floating_buoyancy(dynamic& object, int ms, double d)
{
    const double r = object.radius;
    const bool dead = floating_is_dead(object);
    const bool water_craft = (object.objdef->flags & floating_water_craft) != 0;
    if (!water_craft)
        floating_brake_wreck(object, ms, d);
    if (d >= r) {
        if (water_craft) {
            object.move_mode = MOVE_NONE;
            object.vel.z += ms * -floating_fall * 0.001;
        }
        return false;
    }
    if (d <= -r) {
        if (!dead)
            floating_buoy_up(object, ms, d, r);
        else if (object.move_mode != MOVE_SUNK && object.move_mode != MOVE_ON_SEABED)
            object.vel.z += ms * -floating_fall * 0.001;
        return false;
    }
    object.vel.z += (d > 0.0 || dead) ? ms * -floating_settle * 0.001 : ms * floating_rise * 0.001;
    return true;
}

int32_t floating_wave_cosine(int clock, int32_t k)
{
    const int32_t phase = muldiv(clock, k, 100) % floating_wave_period;
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(phase) * 65536u);
    return cosine;
}

// Leans the normal by the list and the pitch. A positive pitch of a frame raises its nose, so
// the normal is taken back through the turn: the hull follows it bow down.
void floating_turn_normal(vec3d& n, uint32_t roll, uint32_t pitch)
{
    frame3d turn;
    frame3d_identity(turn);
    frame3d_rotate_x(turn, roll);
    frame3d_rotate_y(turn, pitch);
    frame3d_unrotate(n, turn, n);
}

// The waves rock the hull; a listing hull rolls over and a sinking one goes bow down.
void floating_rock(dynamic& object, int ms)
{
    double k = 10000.0 / object.radius;
    k = k < 200.0 ? 200.0 : (k > 20000.0 ? 20000.0 : k);
    const int32_t ca = floating_wave_cosine(wave_clock_a, static_cast<int32_t>(k));
    const int32_t cb = floating_wave_cosine(wave_clock_b, static_cast<int32_t>(k));
    vec3d n;
    vec3d_normalize(n, vec3d{settle_factor * static_cast<double>(ca >> 16), settle_factor * static_cast<double>(cb >> 16),
                             static_cast<double>(floating_wave_flat)});
    const int32_t t = object.listing_timer;
    if (object.move_mode == MOVE_LISTING) {
        floating_turn_normal(n, static_cast<uint32_t>(muldiv(floating_listing_ms - t, floating_list_angle, floating_listing_ms)),
                             0);
    } else if (object.move_mode == MOVE_SINKING) {
        floating_turn_normal(n, static_cast<uint32_t>(muldiv(t, floating_list_angle, floating_sinking_ms)),
                             static_cast<uint32_t>(muldiv(floating_sinking_ms - t, floating_bow_down, floating_sinking_ms)));
    }
    vec3d up;
    frame3d_get_column(up, object.orient, 2);
    object.turn_axis_toward(3, n, up, static_cast<float>(ms) * 100.0f, floating_attitude_limit, false, nullptr);
}

}  // namespace

void dynamic::naval_step(int ms)
{
    effects_stop();
    floating_run_timers(*this, ms);
    if (ms > floating_longest_frame_ms)
        return;
    const float gh = ground_height();
    const double d = settle_factor * (motion_vec_a.z - 0.5 * gh) + (1.0 - settle_factor) * gh;
    if (floating_reaches_seabed(*this, gh)) {
        move_mode = MOVE_ON_SEABED;
        sink_timer = floating_seabed_time(*this);
    }
    if (move_mode == MOVE_ON_SEABED) {
        floating_on_seabed(*this, ms, gh);
        return;
    }
    const bool at_waterline = floating_buoyancy(*this, ms, d);
    coll_flags = static_cast<uint8_t>(coll_flags & ~floating_moved_bit);
    vec3d step;
    vec3d_add(step, vel, extra_vel);
    vec3d_scale_assign(step, static_cast<float>(ms) * 0.001f);
    vec3d_add_assign(motion_vec_a, step);
    extra_vel = vec3d{};
    // A sunk hull keeps no waterline and is left as it lies.
    if (at_waterline && move_mode != MOVE_SUNK)
        floating_rock(*this, ms);
}
