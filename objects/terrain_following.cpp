#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_groups.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/terrain_warning.h"
#include "objects/turn_rates.h"
#include "terrain/ground_probe.h"

namespace {

// Craft keep 350 ft between themselves and the terrain along the next 1.6 s of their path.
constexpr float follow_safety_height = 106.68f;
constexpr float follow_probe_seconds[] = {0.1f, 0.6f, 1.1f, 1.6f};
constexpr int32_t follow_decay_ms = 500;
// A deeper deficit pulls up no harder.
constexpr float follow_worst_pull = -400.0f;
// Velocity within 45 degrees of the nose: pulling the nose up takes the path with it.
constexpr float follow_along_nose = 0.707f;
constexpr float follow_moving = 0.001f;
constexpr int follow_turn_limit = 0x400;
constexpr int follow_kind_nose = 1;
constexpr int follow_kind_up = 3;
// Below this forward speed the craft has too little lift to hold a height.
constexpr float follow_min_forward = 50.0f;
// AI craft hold a height 1.1 times a point in their band chosen by their speed.
constexpr float follow_band_top = 0.9f;
constexpr float follow_band_margin = 1.1f;
constexpr float follow_level_tolerance = 0.001f;
// The pilot's hold: climb rate damping and gain.
constexpr float follow_hold_damping = 20.0f;
constexpr float follow_hold_gain = 0.1f;
// A slight nose-up trim the up axis drifts toward.
constexpr vec3d follow_trim{-0.031234, 0.0, 0.999512};

// craft_control.autopilot: either bit lets the AI fly the player's craft.
constexpr uint8_t follow_autopilot_bits = 0x3;
// landing_state of a craft lifting off vertically.
constexpr uint8_t follow_lifting_off = 1;

constexpr int32_t lift_script_group_bit = 0x10000;
constexpr int32_t lift_ground_ms = 4000;
// Lift-off leaves forward and steeply up, scaled by the craft's size.
constexpr vec3d lift_kick{1.0, 0.0, 2.0};

constexpr vec3d follow_world_down{0.0, 0.0, -1.0};

bool follow_on_surface(const dynamic& o)
{
    return o.region != nullptr && o.region->surface_kind != 0;
}

// Terrain below sea level counts as sea level, and so does a position off the map.
float follow_ground_at(const vec3d& position)
{
    const float h = pte_height_at(position);
    return terrain_hit != 0 && h > 0.0f ? h : 0.0f;
}

// The worst dip below the safety height along the path ahead; 0 when there is none.
float follow_look_ahead(const dynamic& o)
{
    float worst = 0.0f;
    for (const float t : follow_probe_seconds) {
        vec3d probe;
        vec3d_add(probe, o.pos, vec3d_scale(probe, o.vel, t));
        const float deficit = static_cast<float>(probe.z) - follow_ground_at(probe) - follow_safety_height;
        worst = std::min(worst, deficit);
    }
    return worst;
}

// Keeps the worst deficit seen and lets it fade; returns the deficit to act on.
float follow_remember(dynamic& o, float worst, int ms)
{
    if (worst < o.clearance)
        o.clearance = worst;
    const float kept = o.clearance;
    if (kept != 0.0f) {
        const float fade = static_cast<float>(muldiv(static_cast<int32_t>(kept), ms, follow_decay_ms));
        o.clearance = kept < 0.0f ? kept + 1.0f - fade : kept - 1.0f - fade;
    }
    return kept;
}

void follow_pull_up(dynamic& o, float worst, int ms)
{
    const vec3d nose = steer_axis(o.orient, 0);
    vec3d heading;
    if (vec3d_length(o.vel) > follow_moving &&
        vec3d_dot(vec3d_normalize(heading, o.vel), nose) > follow_along_nose) {
        const float pull = std::max(worst, follow_worst_pull);
        o.turn_axis_toward(follow_kind_nose, world_up, nose, -pull * static_cast<float>(ms) * 0.1f,
                           follow_turn_limit, false, nullptr);
    } else if (o.ai_state == AI_STATE_HALT) {
        o.turn_axis_toward(follow_kind_up, world_up, steer_axis(o.orient, 2), static_cast<float>(ms) * 10.0f,
                           follow_turn_limit, false, nullptr);
    }
    if (o.move_mode != MOVE_AVOID_COLLISION_TURN)
        o.move_mode = MOVE_FOLLOW;
}

// The height above ground an AI craft holds: its type's band, scaled by its set speed.
float follow_band_target(const dynamic& o, const ::objdef& type)
{
    // A type without a top speed has no speed to scale by; it keeps to the bottom of its band.
    const float share = type.vmax != 0 ? o.speed_set / static_cast<float>(type.vmax) : 0.0f;
    return ((type.ceiling * follow_band_top - type.min_altitude) * share + type.min_altitude) * follow_band_margin;
}

// The climb rate change that brings an AI craft toward its target height, truncated as integers.
int32_t follow_climb(float error, float forward, int ms)
{
    return muldiv(muldiv(static_cast<int32_t>(error), static_cast<int32_t>(forward), 20), ms, 1000);
}

void follow_hold_height(dynamic& o, bool pilot_hold, int ms)
{
    vec3d local;
    const float forward = static_cast<float>(frame3d_unrotate(local, o.orient, o.vel).x);
    if (forward <= follow_min_forward) {
        o.turn_axis_toward(follow_kind_up, follow_world_down, steer_axis(o.orient, 2),
                           static_cast<float>(ms) * 0.01f, follow_turn_limit, false, nullptr);
        return;
    }
    const float altitude = static_cast<float>(o.pos.z) - std::max(pte_height_at(o.pos), 0.0f);
    float target = o.hold_altitude;
    const ::objdef* const type = o.type_record();
    if (!pilot_hold && type != nullptr && type->min_altitude != 0.0f && type->ceiling != 0.0f)
        target = follow_band_target(o, *type);

    vec3d path = o.vel;
    if (pilot_hold) {
        const float dt = static_cast<float>(ms) * 0.001f;
        const float climb = static_cast<float>(path.z);
        path.z = climb + ((target - altitude) - dt * follow_hold_damping * climb) * forward * dt * follow_hold_gain;
        if (std::fabs(steer_axis(o.orient, 0).z) > follow_level_tolerance ||
            std::fabs(steer_axis(o.orient, 1).z) > follow_level_tolerance)
            o.level_up(static_cast<int>(static_cast<float>(ms) * 0.3f));
    } else if (target > 0.0f) {
        if (altitude < target)
            path.z += follow_climb(target - altitude, forward, ms);
        else if (altitude > target)
            path.z -= follow_climb(altitude - target, forward, ms);
    }

    vec3d pitch_to;
    vec3d_normalize(pitch_to, vec3d_cross(pitch_to, path, steer_axis(o.orient, 1)));
    o.turn_axis_toward(follow_kind_up, pitch_to, steer_axis(o.orient, 2), static_cast<float>(ms) * 2.0f,
                       follow_turn_limit, false, nullptr);
    o.turn_axis_toward(follow_kind_up, follow_trim, steer_axis(o.orient, 2), static_cast<float>(ms) * 0.005f,
                       follow_turn_limit, false, nullptr);
}

}  // namespace

void dynamic::terrain_follow(int ms)
{
    const float worst = follow_remember(*this, follow_look_ahead(*this), ms);
    const bool player = this == player_craft;
    const craft_control* const control = player ? craft_control_of(this) : nullptr;
    if (control != nullptr && control->landing_state == follow_lifting_off)
        return;
    const bool hand_flown = control != nullptr && (control->autopilot & follow_autopilot_bits) == 0;
    if (hand_flown) {
        hud_set_steer_value(-worst);
        if (switch_a == 0 && hold_altitude < 0.0f)
            return;
    }
    if (worst < 0.0f) {
        follow_pull_up(*this, worst, ms);
        return;
    }
    const bool pilot_hold = player && hold_altitude > 0.0f;
    if ((hand_flown && !pilot_hold) || move_mode != MOVE_FOLLOW)
        return;
    follow_hold_height(*this, pilot_hold, ms);
}

void dynamic::leave_ground()
{
    const ::objdef* const type = type_record();
    if (!follow_on_surface(*this) || type == nullptr || (type->flags & OBJDEF_FLAG_FLIES) == 0 || is_stranded() ||
        ground_timer != 0)
        return;
    script_group_flags_clear(lift_script_group_bit, get_script_id());
    ground_timer = lift_ground_ms;
    on_ground = 0;
    vec3d kick;
    vec3d_scale(vel, frame3d_rotate(kick, orient, lift_kick), radius);
    move_mode = MOVE_FOLLOW;
    if (craft_control* const control = craft_control_of(this)) {
        engines_start();
        control->landing_state = follow_lifting_off;
    }
}
