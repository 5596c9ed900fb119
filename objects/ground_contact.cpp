/*
 * Settles an object against the ground, water or support under it for one time step.
 * ground_contact works on the position in motion_vec_a, which must be filled in beforehand. After
 * probing the surface it takes the airborne path, where lift, sinking and touchdown are decided,
 * or the grounded path, where a flyer may take off or stop. An object on the ground afterwards is
 * set to the surface height and leaned to the slope. Touching down can damage, ditch or kill the
 * object and changes its velocity.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "mission/script_triggers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/motion_step.h"
#include "objects/object_names.h"
#include "sound/frame_sound.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"

namespace {

// objdef.flags
constexpr int32_t contact_hovers = 0x100;  // with neither this nor flies the type drives
constexpr int32_t contact_floats = 0x80000;

constexpr uint8_t contact_touchdown_flag = 0x02;  // craft_control.control_flags
constexpr uint8_t contact_landing_none = 0;
constexpr uint8_t contact_landing_lift = 1;
constexpr uint8_t contact_landing_landed = 2;

constexpr double contact_jink_floor = 304.8;      // 1000 ft
constexpr int32_t contact_full_lift = 85000;      // forward speed in mm/s at full engines
constexpr double contact_ceiling_band = 0.9;
constexpr double contact_sink_rate = -1.2192;
constexpr int contact_exempt_engine_level = 25;
constexpr int contact_vertical_harmless = 50;
constexpr int contact_total_harmless = 100;
constexpr int contact_max_damage = 1000;
constexpr double contact_landing_share = 0.9;     // of VMIN: slower than this has landed
constexpr int32_t contact_ditched_float_ms = 120000;
constexpr double contact_stopped = 0.05;
constexpr int contact_attitude_limit = 0x1000;

// A copy of what the first probe found. contact_slope_normal probes again for its corners, so the
// shared terrain_hit and ground_normal can't be relied on later.
struct contact_probe {
    float h = 0.0f;
    bool terrain = false;
    vec3d normal{};
};

bool contact_is_ground_vehicle(const dynamic& object)
{
    return (object.objdef->flags & (OBJDEF_FLAG_FLIES | contact_hovers)) == 0;
}

bool contact_is_flyer(const dynamic& object)
{
    return (object.objdef->flags & OBJDEF_FLAG_FLIES) != 0;
}

int contact_lift(dynamic& object)
{
    if (object.disabled != 0)
        return 0;
    // Millimetres per second scaled by the engine level in percent: 40 m/s at level 50 gives
    // 20000, against the 85000 of contact_full_lift.
    const int32_t forward_mm = static_cast<int32_t>(std::fabs(motion_forward_speed(object)) * 1000.0);
    return muldiv(forward_mm, object.engine_level(), 100);
}

// Too little forward speed for the lift the altitude needs, or too near the ceiling: the craft
// is pushed down.
void contact_lift_and_ceiling(dynamic& object, int ms, float h, float gh)
{
    int lift = contact_lift(object);
    int32_t threshold = contact_full_lift;
    const float ceiling = object.objdef->ceiling;
    if (ceiling != 0.0f) {
        const double ground = std::max(std::trunc(static_cast<double>(h)), 0.0) + gh;
        const int32_t a = std::max(static_cast<int32_t>(motion_vec_a.z - ground), 0);
        // The lift needed grows with altitude: half way to the ceiling it is 42500. A type with
        // ceiling 0 needs the full 85000 at any height.
        threshold = muldiv(contact_full_lift, a, static_cast<int32_t>(ceiling));
        const double band = contact_ceiling_band * ceiling;
        // The push grows from nothing at 90 percent of the ceiling to the full sink rate at the
        // ceiling, and goes on growing above it. Craft leaving the planet are spared.
        if (object.ai_state != AI_STATE_LEAVE_PLANET && a > band)
            object.vel.z += ms * contact_sink_rate * settle_factor * (a - band) / (0.1 * ceiling);
    }
    craft_control* const control = craft_control_of(&object);
    // The timer grants a share of the threshold whatever the forward speed: 500 gives half of it
    // and 1000 all. The max keeps the real lift when that is greater.
    if (control != nullptr && control->lift_timer != 0)
        lift = std::max(lift, muldiv(threshold, static_cast<int32_t>(2 * control->lift_timer), 2000));
    if (lift > threshold)
        return;
    const bool exempt = &object == player_craft && control != nullptr && control->landing_state != 0 &&
        object.engine_level() > contact_exempt_engine_level;
    if (exempt)
        return;
    const double rate = ms * contact_sink_rate * settle_factor;
    // Replaces the vertical speed instead of adding to it, in proportion to the missing lift: half
    // the needed lift gives half the sink rate. A zero threshold takes the full rate and avoids
    // dividing by zero.
    object.vel.z = threshold == 0 ? rate : rate * (threshold - lift) / threshold;
}

void contact_crash(dynamic& object, bool below)
{
    int vertical = static_cast<int>(-object.vel.z);
    if (vertical < contact_vertical_harmless)
        vertical = 0;
    int total = static_cast<int>(vec3d_length(object.vel));
    if (total < contact_total_harmless)
        total = 0;
    // A fall of 60 within a total speed of 120 costs (60 + 120) / 4 = 45; a fall of 40 within 80
    // costs nothing, because both parts were dropped as harmless.
    const int damage = std::min((vertical + total) / 4, contact_max_damage);
    if (damage > 0) {
        object.take_damage(damage, nullptr, "Ground collision", false, false);
        if (&object == player_craft && below)
            play_sound("HIT_SHIELD3.WAV", nullptr, &object, 0, 1.0f, 0);
    }
    object.vel = vec3d{};
    object.speed = 0.0f;
}

// A craft that ditched is a wreck unless it was built to float; the player's craft shut down.
void contact_ditch(dynamic& object)
{
    // The mode also keeps contact_airborne from taking a landed craft on the water for one parked
    // on the ground.
    object.move_mode = MOVE_FLOATING;
    if ((object.objdef->flags & contact_floats) == 0) {
        object.derelict |= 1;
        object.listing_timer = contact_ditched_float_ms;
        if (object.is_command_craft() || object.is_fighter_slot() || object.is_shuttle_slot()) {
            object.reactor_stop();
            object.engines_stop();
            object.tractor_release();
            object.disarm_weapons();
        }
    }
    if (&object == player_craft)
        play_sound("WATER_SPLASH_BIG.WAV", nullptr, &object, 0, 1.0f, 0);
}

void contact_touch_down(dynamic& object, bool below, bool ditching)
{
    if (below)
        object.on_ground = 1;
    if (object.objdef->bounce == 0.0f)
        contact_crash(object, below);
    else
        object.vel.z = -object.vel.z * object.objdef->bounce;
    craft_control* const control = craft_control_of(&object);
    if (control != nullptr) {
        control->control_flags = static_cast<uint8_t>(control->control_flags & ~contact_touchdown_flag);
        const bool landed = contact_is_flyer(object) &&
            motion_forward_speed(object) < contact_landing_share * object.objdef->vmin;
        control->landing_state = landed ? contact_landing_landed : contact_landing_none;
        // Only the throttle: the eight bytes before it hold two of the ground units' pointers.
        if (landed)
            control->throttle = 0;
    }
    if (ditching)
        contact_ditch(object);
    if (object.ai_state == AI_STATE_LAND) {
        script_fire_left_map(&object, object.get_script_id());
        object.ai_state = AI_STATE_LANDING_OPS;
    }
    if (object.disabled != 0)
        object.kill(nullptr, true, "Self-Destruct");
    object.vel.z = 0.0;
    object.speed = vec3d_length(object.vel) * 0.8f;
}

void contact_airborne(dynamic& object, int ms, float h, float gh)
{
    craft_control* const control = craft_control_of(&object);
    const bool parked = control != nullptr && control->landing_state == contact_landing_landed &&
        object.move_mode != MOVE_FLOATING;
    // Ground vehicles and parked craft take no part in lift or touchdown; they are simply put back
    // on the ground.
    if (contact_is_ground_vehicle(object) || parked) {
        object.on_ground = 1;
        return;
    }
    bool below = false;
    bool ditching = false;
    if ((object.map_flags & 1) != 0) {
        below = motion_vec_a.z < static_cast<double>(h) + gh;
        // Water stands at height zero wherever the surface is lower. With h = -30 and gh = 2, an
        // object at z = 1.5 ditches although the bottom is far off and below stays false.
        ditching = h < 0.0f && motion_vec_a.z < gh;
    }
    // A craft taking off is still within touchdown range at first; this keeps it from landing
    // again at once.
    const bool lifting = control != nullptr && control->landing_state == contact_landing_lift &&
        (object.vel.z > 0.0 || object.ground_timer != 0);
    if (lifting || (!below && !ditching)) {
        if (object.ground_timer == 0)
            contact_lift_and_ceiling(object, ms, h, gh);
        return;
    }
    contact_touch_down(object, below, ditching);
}

void contact_grounded(dynamic& object)
{
    if (!contact_is_flyer(object))
        return;
    const double forward = motion_forward_speed(object);
    // Take-off needs more than vmin and no landing under way. landing_state must be cleared too,
    // or contact_airborne would take the craft for parked and ground it again.
    if (forward > object.objdef->vmin && object.ai_state != AI_STATE_LAND) {
        object.leave_support();
        object.on_ground = 0;
        craft_control* const control = craft_control_of(&object);
        if (control != nullptr)
            control->landing_state = contact_landing_none;
    } else if (std::fabs(forward) < contact_stopped) {
        object.vel = vec3d{};
        object.speed = 0.0f;
    }
}

// With a contact rectangle the normal is that of the plane through its corners set on the
// ground, leaning away from the corner that stood highest; without one it stays the terrain's.
// False when a corner is more than a radius off: the object keeps its attitude this frame.
bool contact_slope_normal(dynamic& object, const vec3d& up, vec3d& normal)
{
    vec3d a;
    vec3d b;
    if (!object.contact_box(a, b))
        return true;
    const vec3d local[4] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
    vec3d corner[4];
    int highest = 0;
    double highest_clearance = 0.0;
    const double r = object.radius;
    for (int i = 0; i < 4; ++i) {
        frame3d_rotate(corner[i], object.orient, local[i]);
        vec3d_add_assign(corner[i], motion_vec_a);
        const double hi = motion_surface_along(object, corner[i], up);
        const double off = hi - motion_vec_a.z;
        if (off * off > r * r)
            return false;
        // Must be measured before corner[i].z is overwritten with the surface height. The first
        // corner seeds the maximum because clearances can be negative.
        const double clearance = corner[i].z - hi;
        if (i == 0 || clearance > highest_clearance) {
            highest = i;
            highest_clearance = clearance;
        }
        corner[i].z = hi;
    }
    vec3d e1;
    vec3d e2;
    // Uses the three corners other than the highest. With highest 0 these are 3, 2 and 1: on a
    // flat unit square e1 is (-1, 0, 0), e2 is (0, 1, 0) and the product (0, 0, -1).
    vec3d_sub(e1, corner[(highest + 3) % 4], corner[(highest + 2) % 4]);
    vec3d_sub(e2, corner[(highest + 2) % 4], corner[(highest + 1) % 4]);
    vec3d n;
    vec3d_cross(n, e1, e2);
    // The corners run anticlockwise seen from above, so the product points down: turn the whole
    // vector over (turning only z would mirror the slope).
    if (n.z < 0.0)
        vec3d_negate(n, n);
    vec3d_normalize(normal, n);
    return true;
}

// Leans the object toward the slope and sets it on the surface under its foot.
void contact_lean_and_place(dynamic& object, int ms, const vec3d& n, const vec3d& up, float gh)
{
    object.turn_axis_toward(3, n, up, static_cast<float>(ms) * 100.0f, contact_attitude_limit, false, nullptr);
    vec3d foot;
    vec3d_scale(foot, n, gh);
    vec3d p;
    vec3d_sub(p, motion_vec_a, foot);
    // Only the height changes, as foot is taken off and added back. With gh = 2, a surface at 10
    // and n.z = 0.8, the object ends at 11.6.
    const float h2 = motion_surface_along(object, p, up);
    motion_vec_a = vec3d{p.x + foot.x, p.y + foot.y, static_cast<double>(h2) + foot.z};
}

void contact_settle(dynamic& object, int ms, const contact_probe& probe, bool water_below, const vec3d& up, float gh)
{
    if (object.on_ground == 0) {
        if (water_below)
            ground_normal = vec3d{0.0, 0.0, 1.0};
        return;
    }
    if (object.ground_timer != 0)
        return;
    // The corners and the foot are worked out from motion_vec_a, so the height is set first. Only
    // terrain then leans the object; on any other surface it keeps its attitude.
    motion_set_altitude(object, static_cast<double>(probe.h) + gh);
    if (!probe.terrain)
        return;
    vec3d n = probe.normal;
    if (!contact_slope_normal(object, up, n))
        return;
    contact_lean_and_place(object, ms, n, up, gh);
}

}  // namespace

void dynamic::ground_contact(int ms)
{
    const float gh = ground_height();
    vec3d up;
    frame3d_get_column(up, orient, 2);
    const bool had_support = support != nullptr;
    contact_probe probe;
    probe.h = motion_surface_along(*this, motion_vec_a, up);
    probe.terrain = terrain_hit != 0;
    probe.normal = ground_normal;
    const bool water_below = probe.h < 0.0f;
    // The support is no longer under the object. Clearing on_ground sends it down the airborne
    // path in this same call, and clearing landing_state keeps it from being taken for parked
    // there.
    if (had_support && support_surface_hit == 0) {
        leave_support();
        on_ground = 0;
        craft_control* const control = craft_control_of(this);
        if (control != nullptr && control->landing_state == contact_landing_landed)
            control->landing_state = contact_landing_none;
    }
    motion_map_edge(*this, probe.h, probe.terrain);
    if (motion_vec_a.z - probe.h + gh < contact_jink_floor) {
        jink_count = 0;
        jink_timer = 0;
    }
    if (on_ground == 0)
        contact_airborne(*this, ms, probe.h, gh);
    else
        contact_grounded(*this);
    // on_ground is tested again because contact_airborne may just have set it: an object that
    // touches down is settled in the same step.
    if (on_ground != 0 || ground_timer != 0)
        contact_settle(*this, ms, probe, water_below, up, gh);
}
