/*
 * Advances one object by one frame of movement and keeps objects other than the player's craft
 * clear of planets. motion_step first hands off what moves by other rules: hyperspace, water, and
 * types that do not move. The rest gain thrust, are moved, meet the ground or their support, and
 * then have their path swung to the nose. The place is worked out in the shared motion_vec_a,
 * which must hold the object's position on entry; the integration does not copy it to pos. The
 * order matters, because each stage reads the speed, velocity or on_ground left by the one before.
 */
#include "objects/motion_step.h"

#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "terrain/ground_probe.h"
#include "world/anomalies.h"
#include "world/collision.h"
#include "world/transitions.h"
#include "world/world_tick.h"

namespace {

// objdef.flags
constexpr int32_t motion_submersible = 0x10;
constexpr int32_t motion_moves = 0x20;
constexpr int32_t motion_no_turn_bleed = 0x8000;
constexpr int32_t motion_floats = 0x80000;

constexpr uint8_t motion_moved_bit = 0x10;
constexpr uint8_t motion_planetfall_bit = 0x40;
constexpr int16_t motion_amphibian_type = 33;

constexpr float motion_seconds_per_ms = 0.001f;
constexpr double motion_trail_share = 0.05;     // of cruise speed along the nose lights the engines
constexpr double motion_moving = 0.0001;
constexpr int motion_attitude_limit = 0x1000;
constexpr float motion_bleed_scale = 2000.0f;
constexpr int motion_bleed_limit = 0x4000;
constexpr float motion_bleed_quarter_turn = 16384.0f;
constexpr float motion_bleed_min_speed = 0.5f;

// Keep-out shells around planets, above the planet's and the object's radii.
constexpr double keep_out_outer = 200000.0;
constexpr double keep_out_middle = 100000.0;
constexpr double keep_out_inner = 55000.0;
constexpr double keep_out_margin = 1.01;
constexpr double keep_out_rate = 0.05;
constexpr double keep_out_pull_bias = 1000.0;
constexpr double keep_out_push_bias = 10000.0;

bool motion_in_water_mode(uint8_t mode)
{
    // Relies on the water modes being numbered in one unbroken run from MOVE_FLOATING to
    // MOVE_ON_SEABED; a new mode numbered inside that range would count as water.
    return mode >= MOVE_FLOATING && mode <= MOVE_ON_SEABED;
}

bool motion_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

bool motion_is_player_landing(dynamic& object)
{
    const craft_control* const control = craft_control_of(&object);
    return &object == player_craft && control != nullptr && control->landing_state != 0;
}

// After a frame in hyperspace a player's craft that arrived may start its planetfall.
void motion_hyperspace_frame(dynamic& object, int ms)
{
    object.hyperspace_travel(ms);
    craft_control* const control = craft_control_of(&object);
    if (control == nullptr)
        return;
    const bool arrived = object.anomaly != nullptr && object.anomaly->state == ANOMALY_REMOVE;
    if (arrived && (control->transit_flags & motion_planetfall_bit) != 0 && !object.is_held_by_tow()) {
        const ::region_item* const planet = object.planet_item();
        if (planet != nullptr)
            transit_planetfall(planet->pos);
    }
    control->transit_flags = static_cast<uint8_t>(control->transit_flags & ~motion_planetfall_bit);
}

bool motion_goes_naval(dynamic& object)
{
    const int32_t type_flags = object.objdef->flags;
    if ((type_flags & motion_submersible) != 0 && (type_flags & motion_floats) == 0)
        return false;
    if (!object.is_naval() && !motion_in_water_mode(object.move_mode))
        return false;
    // An amphibian over land drives.
    return object.objdef->type != motion_amphibian_type || pte_height_at(motion_vec_a) <= 0.0f;
}

// Objects that do not move only sit on the terrain, once it can answer from its fine grid.
void motion_settle_fixed(dynamic& object)
{
    // Bit 1 records that the object was put on the map, bit 2 that its height came from the fine
    // grid. Without bit 2 the object is tried again each frame, so a height from a coarser answer
    // can still be replaced.
    const bool unsettled = (object.on_ground != 0 && (object.map_flags & 1) == 0) || (object.map_flags & 2) == 0;
    if (!unsettled || !pte_in_fine_grid_at(motion_vec_a))
        return;
    motion_vec_a.z = pte_height_at(motion_vec_a) + object.ground_height();
    const bool fine = terrain_fine_hit != 0;
    object.pos = motion_vec_a;
    object.orient.origin = motion_vec_a;
    object.map_flags = static_cast<uint8_t>(object.map_flags | 1 | (fine ? 2 : 0));
}

// On entry speed is the velocity gained this frame, not the object's total speed; motion_step
// replaces it with the length of vel once this returns.
void motion_apply_thrust(dynamic& object, const vec3d& nose)
{
    vec3d thrust{};
    if (object.status == STATUS_ACTIVE)
        vec3d_scale(thrust, nose, object.speed);
    if (object.move_mode == MOVE_FIXED_ORBIT) {
        // A fixed orbit takes the thrust as its whole velocity, so nothing builds up from frame to
        // frame.
        object.vel = thrust;
        return;
    }
    const bool ground_bound = motion_on_surface(object) && (object.objdef->flags & OBJDEF_FLAG_FLIES) == 0;
    if (!ground_bound && object.on_ground == 0) {
        vec3d_add_assign(object.vel, thrust);
        return;
    }
    // No sliding sideways on the ground: what speed there is stays on the nose axis, either way.
    const float s = vec3d_length(object.vel);
    // With vel 10 forward and speed 2 the result is 12; with vel 10 backward it is 2 - 10 = -8, so
    // thrust first brakes an object rolling back before it drives it forward.
    const float along = vec3d_dot(object.vel, nose) >= 0.0f ? object.speed + s : object.speed - s;
    vec3d_scale(object.vel, nose, along);
}

void motion_integrate(dynamic& object, const vec3d& nose, int ms)
{
    const bool pushed = object.extra_vel.x != 0.0 || object.extra_vel.y != 0.0 || object.extra_vel.z != 0.0;
    if (object.speed < motion_moving && !pushed) {
        object.effects_stop();
        return;
    }
    vec3d step;
    vec3d_add(step, object.extra_vel, object.vel);
    vec3d_scale_assign(step, static_cast<float>(ms) * motion_seconds_per_ms);
    vec3d_add_assign(motion_vec_a, step);
    // A push lasts one frame; left in place it would move the object again on the next.
    object.extra_vel = vec3d{};
    // With a cruise speed of 200 the effects start above 10 along the nose; drifting sideways or
    // backward stops them.
    if (vec3d_dot(object.vel, nose) > motion_trail_share * object.objdef->vcruise)
        object.effects_start();
    else
        object.effects_stop();
}

// In space an object resting on another follows its surface and leans to it; one that rose
// above it is free again.
void motion_rest_on_support(dynamic& object, int ms)
{
    if (object.support == nullptr || transit_state != 0) {
        object.on_ground = 0;
        return;
    }
    if (object.on_ground == 0)
        return;
    vec3d up;
    frame3d_get_column(up, object.orient, 2);
    vec3d reach;
    vec3d_scale(reach, up, object.radius);
    vec3d from;
    vec3d to;
    vec3d_sub(from, motion_vec_a, reach);
    vec3d_add(to, motion_vec_a, reach);
    const float h = surface_height_at(object.region, from, to, object.support);
    if (support_surface_hit == 0) {
        object.leave_support();
        object.on_ground = 0;
        return;
    }
    const float gh = object.ground_height();
    // Contact holds until the object is more than one radius above its rest height: with h 10,
    // ground height 2 and radius 5 it is set down at 12 while z is 17 or less, and freed above
    // that.
    if (motion_vec_a.z <= static_cast<double>(h) + gh + object.radius) {
        motion_set_altitude(object, static_cast<double>(h) + gh);
        object.turn_axis_toward(3, ground_normal, up, static_cast<float>(ms) * 100.0f, motion_attitude_limit, false,
                                nullptr);
        return;
    }
    object.on_ground = 0;
    object.turn_axis_toward(3, vec3d{0.0, 0.0, 1.0}, up, static_cast<float>(ms) * 0.001f, motion_attitude_limit,
                            false, nullptr);
}

// The flight path swings toward the nose; flying above cruise speed, the swing costs speed.
void motion_turn_bleed(dynamic& object, const vec3d& nose)
{
    object.leave_support();
    if (motion_is_player_landing(object))
        return;
    if (object.speed <= motion_bleed_min_speed || (object.objdef->flags & motion_no_turn_bleed) != 0)
        return;
    float f = 0.0f;
    if (object.ground_timer == 0) {
        vec3d v;
        vec3d_normalize(v, object.vel);
        const int step =
            object.turn_axis_toward(1, v, nose, motion_bleed_scale, motion_bleed_limit, true, &object.vel);
        f = static_cast<float>(step) / motion_bleed_quarter_turn;
    }
    const int32_t vcruise = object.objdef->vcruise;
    const int32_t vmax = object.objdef->vmax;
    if (object.speed <= static_cast<float>(vcruise))
        return;
    // With f 0.5 and speed 300 between cruise 200 and maximum 400, k is 0.25 * 0.5 = 0.125, so vel
    // keeps 87.5% of its length.
    float k = 0.5f * f;
    if (vmax != vcruise)
        k *= (object.speed - static_cast<float>(vcruise)) / static_cast<float>(vmax - vcruise);
    // Speeds well above the maximum can push k past 1, which would reverse the velocity; a
    // negative k would speed the object up.
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    vec3d_scale_assign(object.vel, 1.0f - k);
}

bool keep_out_is_planet(const ::region_item& item)
{
    return item.type >= REGION_ITEM_PLANET && item.type <= REGION_ITEM_BODY3 && item.object != nullptr;
}

double keep_out_fraction(double f)
{
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

// One planet's shells act on the object: pulled in from far out, pushed out nearer, put back
// out of the innermost shell.
void keep_out_apply(dynamic& object, const dynamic& planet, const vec3d& offset, double d)
{
    // If the two radii add up to 6000, the shells lie at 206000, 106000 and 61000 from the
    // planet's centre; the examples below use these numbers.
    const double base = static_cast<double>(planet.radius) + object.radius;
    const double r200 = base + keep_out_outer;
    const double r100 = base + keep_out_middle;
    const double r55 = base + keep_out_inner;
    // An object at the very centre has no direction out; it is sent up.
    vec3d u{0.0, 0.0, 1.0};
    if (d > 0.0)
        u = vec3d{offset.x / d, offset.y / d, offset.z / d};
    const double seconds = frame_ms * 0.001;
    const double speed = vec3d_length(object.vel);
    if (d >= r100) {
        // The pull grows from nothing at the middle shell to full at the outer one: at 156000 f is
        // 0.5, and a speed of 1000 gives -(1000 + 1000) * 0.5 * 0.05 = -50 per second.
        const double f = keep_out_fraction((d - r100) / (r200 - r100));
        const double dv = -(speed + keep_out_pull_bias) * f * keep_out_rate * seconds;
        object.vel = vec3d{object.vel.x + u.x * dv, object.vel.y + u.y * dv, object.vel.z + u.z * dv};
    } else if (d < r55) {
        // Only motion_vec_a is moved, here to 61610 from the centre; the velocity is left as it
        // was.
        const double out = r55 * keep_out_margin;
        motion_vec_a = vec3d{planet.pos.x + u.x * out, planet.pos.y + u.y * out, planet.pos.z + u.z * out};
    } else {
        // The push is strongest at the inner shell and fades to nothing at the middle one: at
        // 83500 f is 0.5, and a speed of 1000 gives (1000 + 10000) * 0.5 * 0.05 = 275 per second.
        const double f = keep_out_fraction(1.0 - (d - r55) / (r100 - r55));
        const double dv = (speed + keep_out_push_bias) * f * keep_out_rate * seconds;
        object.vel = vec3d{object.vel.x + u.x * dv, object.vel.y + u.y * dv, object.vel.z + u.z * dv};
    }
}

}  // namespace

void motion_set_altitude(dynamic& object, double z)
{
    motion_vec_a.z = z;
    object.pos.z = z;
    object.orient.origin.z = z;
}

double motion_forward_speed(const dynamic& object)
{
    vec3d local;
    frame3d_unrotate(local, object.orient, object.vel);
    // x is the nose axis, so flying backward gives a negative result.
    return local.x;
}

float motion_surface_along(const dynamic& object, const vec3d& at, const vec3d& up)
{
    vec3d reach;
    vec3d_scale(reach, up, object.radius);
    vec3d from;
    vec3d to;
    vec3d_sub(from, at, reach);
    vec3d_add(to, at, reach);
    return surface_height_at(object.region, from, to, object.support);
}

void motion_map_edge(dynamic& object, float h, bool on_map)
{
    const bool was_on_map = (object.map_flags & 1) != 0;
    if (on_map == was_on_map)
        return;
    const char* const format = on_map ? "%s returned to map, moved %f\n" : "%s left map, moved %f\n";
    double logged = 0.0;
    if (on_map) {
        object.map_flags = static_cast<uint8_t>(object.map_flags | 1);
        // The offset is stored so that leaving takes off exactly what returning added: with h 80
        // an altitude of 30 becomes 110, and leaving later subtracts 80 whatever h is then.
        // Terrain below 0 adds nothing.
        object.map_offset = h < 0.0f ? 0.0f : h;
        motion_vec_a.z += object.map_offset;
        logged = h;
    } else {
        object.map_flags = static_cast<uint8_t>(object.map_flags & ~1);
        motion_vec_a.z -= object.map_offset;
        logged = -object.map_offset;
        object.map_offset = 0.0f;
    }
    if (debug_log != nullptr && debug_level >= 3)
        std::fprintf(debug_log, format, object_display_name(&object), logged);
}

void dynamic::motion_step(int ms)
{
    if (anomaly != nullptr) {
        motion_hyperspace_frame(*this, ms);
        return;
    }
    // Cleared here and set again only at the end of the full step, so the early returns below do
    // not set it. An object in hyperspace has already returned and keeps the bit as it was.
    coll_flags = static_cast<uint8_t>(coll_flags & ~motion_moved_bit);
    if (motion_goes_naval(*this)) {
        naval_step(ms);
        return;
    }
    if ((objdef->flags & motion_moves) == 0) {
        motion_settle_fixed(*this);
        return;
    }
    vec3d nose;
    // Read once, so the path swing at the end still uses the nose from before the contact stage,
    // which may turn the object.
    frame3d_get_column(nose, orient, 0);
    motion_apply_thrust(*this, nose);
    speed = vec3d_length(vel);
    motion_integrate(*this, nose, ms);
    if (motion_on_surface(*this))
        ground_contact(ms);
    else
        motion_rest_on_support(*this, ms);
    if (move_mode == MOVE_FIXED_ORBIT)
        return;
    // Tested only after the contact stage, since that stage can clear on_ground in the same frame.
    if (on_ground == 0)
        motion_turn_bleed(*this, nose);
    coll_flags = static_cast<uint8_t>(coll_flags | motion_moved_bit);
}

void dynamic::planet_keep_out()
{
    if (anomaly != nullptr || this == player_craft || is_held_by_tow() || move_mode == MOVE_FIXED_ORBIT ||
        support != nullptr || region == nullptr || region->items == nullptr)
        return;
    const dynamic* goal = nullptr;
    bool goal_known = false;
    for (int i = 0; i < region->item_count; ++i) {
        const ::region_item& item = region->items[i];
        if (!keep_out_is_planet(item))
            continue;
        vec3d offset;
        vec3d_sub(offset, motion_vec_a, item.object->pos);
        const double d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        if (d > static_cast<double>(item.object->radius) + keep_out_outer + radius)
            continue;
        // The goal is looked up only when a planet is in reach, and at most once per call.
        if (!goal_known) {
            goal = get_goal();
            goal_known = true;
        }
        if (item.object == goal)
            continue;
        // Only the first planet in reach that is not the goal acts; where shells overlap, the
        // order of the region's items decides.
        keep_out_apply(*this, *item.object, offset, d);
        return;
    }
}
