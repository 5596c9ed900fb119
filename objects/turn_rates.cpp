#include "objects/turn_rates.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"

namespace {

// Binary-angle units in one degree (2^32 / 360, truncated).
constexpr float turn_units_per_degree = 11930464.0f;
// Each call moves a rate a quarter of the way to the turn wanted, so turns start and stop softly.
constexpr float turn_smoothing = 0.25f;
// Engine level (0-100) times tow percent (25-100) plus this, over 12500: a craft with dead
// engines still turns at a fifth of its rate.
constexpr int32_t turn_engine_floor = 2500;
constexpr int32_t turn_engine_full = 12500;

// The level command: 20/65536 of a turn per step, plus a share growing with the tilt.
constexpr float level_step = 1310720.0f;
constexpr float level_roll_step = 655360.0f;
constexpr float level_tolerance = 0.001f;

// roll_level works only with the nose within about 26 degrees of the horizon.
constexpr float roll_level_horizon = 0.9f;
constexpr float roll_level_divisor = 5000.0f;
constexpr float roll_level_cap_per_ms = 100.0f;

// Jinks: a sideways push of a fifth of the speed, and a roll or pitch command, by pattern 1-9.
constexpr float jink_push_share = 0.2f;
constexpr int jink_command_angle = 100;
constexpr float jink_cap = 75.0f;
constexpr int jink_divisor = 2;

struct jink_pattern {
    float push_x;  // nose, in units of the push
    float push_z;  // up
    int roll;
    int pitch;
};

constexpr jink_pattern jink_patterns[] = {
    {0.0f, 0.0f, 0, 0},   // 0: none
    {-1.0f, 0.0f, -1, 0}, {1.0f, 0.0f, 1, 0}, {0.0f, 1.0f, 0, 1}, {0.0f, -1.0f, 0, -1},
    {-1.0f, 0.0f, 0, 0},  {1.0f, 0.0f, 0, 0}, {0.0f, 1.0f, 0, 0}, {0.0f, -1.0f, 0, 0},
    {0.0f, 0.0f, 1, 0},
};

// recover_forward: the backward drift lost and the forward push gained per ms.
constexpr float recover_drag_per_ms = 0.003f;
constexpr float recover_push_per_ms = 0.01f;

float turn_sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

vec3d steer_axis(const frame3d& frame, int i)
{
    vec3d axis;
    frame3d_get_column(axis, frame, i);
    return axis;
}

int steer_angle(const vec3d& v, const vec3d& axis, const vec3d& reference, int& side)
{
    vec3d unit;
    vec3d_normalize(unit, v);
    return vec3d_turn_angle(unit, axis, reference, side);
}

uint32_t steer_rate_angle(float rate)
{
    // Negative turns wrap to the far side of the circle, which is the same turn.
    return static_cast<uint32_t>(static_cast<int32_t>(rate));
}

int32_t steer_rate_allowed(dynamic& object, float max_rate)
{
    return muldiv(static_cast<int32_t>(max_rate), object.engine_level() * object.tow_speed_percent() + turn_engine_floor,
        turn_engine_full);
}

float dynamic::turn_rate_step(int angle, int side, float& rate, float max_rate, float dt, float cap, int divisor)
{
    float limit = static_cast<float>(steer_rate_allowed(*this, max_rate)) * dt;
    if (cap != 0.0f && cap < limit)
        limit = cap;
    const float wanted = static_cast<float>(side < 0 ? -angle : angle) * dt / static_cast<float>(divisor);
    const float desired = std::max(-limit, std::min(wanted, limit));
    rate += (desired * turn_units_per_degree - rate) * turn_smoothing;
    return rate;
}

void dynamic::recover_forward(int ms)
{
    if (vec3d_dot(vel, steer_axis(orient, 0)) > 0.0f)
        return;
    level_up(ms);
    const float t = static_cast<float>(ms);
    vec3d drag;
    vec3d_sub(vel, vel, vec3d_scale(drag, vel, t * recover_drag_per_ms));
    vec3d push;
    vec3d_add_assign(vel, vec3d_scale(push, steer_axis(orient, 0), t * recover_push_per_ms));
}

void dynamic::jink_step(float dt)
{
    if (jink_count >= std::size(jink_patterns))
        return;
    const jink_pattern& pattern = jink_patterns[jink_count];
    const ::objdef* const type = type_record();
    if (type == nullptr)
        return;
    if (pattern.roll != 0)
        frame3d_rotate_x(orient, steer_rate_angle(turn_rate_step(jink_command_angle, pattern.roll, roll_rate,
                                                                 type->rates[1], dt, jink_cap, jink_divisor)));
    if (pattern.pitch != 0)
        frame3d_rotate_y(orient, steer_rate_angle(turn_rate_step(jink_command_angle, pattern.pitch, pitch_rate,
                                                                 type->rates[2], dt, jink_cap, jink_divisor)));
    if (pattern.push_x == 0.0f && pattern.push_z == 0.0f)
        return;
    const float push = jink_push_share * vec3d_length(vel);
    vec3d world;
    frame3d_rotate(world, orient, vec3d{pattern.push_x * push, 0.0, pattern.push_z * push});
    vec3d_add_assign(vel, vec3d_scale(world, world, dt));
}

void dynamic::roll_level(int ms)
{
    const vec3d nose = steer_axis(orient, 0);
    vec3d level;
    vec3d_cross(level, world_up, nose);
    if (vec3d_length(level) <= roll_level_horizon)
        return;
    int side = 0;
    const int angle = steer_angle(level, steer_axis(orient, 1), nose, side);
    const float t = static_cast<float>(ms);
    const float wanted = static_cast<float>(side * angle) * t / roll_level_divisor;
    const float cap = t * roll_level_cap_per_ms;
    const float desired = std::max(-cap, std::min(wanted, cap));
    roll_rate += (desired * turn_units_per_degree - roll_rate) * turn_smoothing;
    frame3d_rotate_x(orient, steer_rate_angle(roll_rate));
}

void dynamic::level_out(int ms)
{
    const float t = static_cast<float>(ms);
    const float nose_z = static_cast<float>(steer_axis(orient, 0).z);
    if (std::fabs(nose_z) > level_tolerance) {
        const float units = level_step * (turn_sign(nose_z) + t * nose_z);
        // A positive turn about the lateral axis lifts the nose; levelling lowers a raised nose,
        // and upside down the same world motion is the opposite turn.
        const bool inverted = steer_axis(orient, 2).z < 0.0;
        frame3d_rotate_y(orient, steer_rate_angle(inverted ? units : -units));
    }
    const float lateral_z = static_cast<float>(steer_axis(orient, 1).z);
    frame3d_rotate_x(orient, steer_rate_angle(level_roll_step * turn_sign(lateral_z) + level_step * t * lateral_z));
    const craft_control* const control = craft_control_of(this);
    if (!in_player_fleet() || (control != nullptr && control->landing_state != 0))
        vec3d_scale_assign(vel, 0.5f);
}
