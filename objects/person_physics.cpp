#include "objects/person_physics.h"

#include <algorithm>
#include <cmath>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "objects/breathing.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/motion_step.h"
#include "objects/object_names.h"
#include "sound/frame_sound.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"
#include "world/world_tick.h"

namespace {

constexpr int person_on_foot_view = 24;
constexpr float person_gravity = -9.7536f;  // 32 ft/s2
constexpr int person_landing_ms = 4000;
// Speeds (m/s) below this add nothing to the damage of a landing.
constexpr int person_harmless_speed = 10;
constexpr int person_max_landing_damage = 1000;
constexpr float person_wade_depth = -2.2f;
constexpr float person_stop_speed = 0.3f;
// The up axis's height below which a slope makes a person get down (about 36 degrees).
constexpr float person_steep_slope = 0.81f;
constexpr int person_turn_limit = 0x1000;
constexpr float person_thin_air_from = 152.4f;  // 500 ft
constexpr uint8_t person_control_touchdown = 0x02;  // craft_control.control_flags
constexpr vec3d person_world_up{0.0, 0.0, 1.0};

vec3d person_up(const dynamic& person)
{
    vec3d up;
    return frame3d_get_column(up, person.orient, 2);
}

// High up the air gets thin: the person is pushed down near its type's ceiling and uses air from
// 500 ft on, at the full rate at 95 percent of the ceiling.
void person_thin_air(dynamic& person, float h, float gh, float dt)
{
    const float ceiling = person.objdef->ceiling;
    const float top = 0.95f * ceiling;
    const int a = std::max(static_cast<int>(motion_vec_a.z - (h + gh)), 0);
    if (static_cast<float>(a) > top)
        person.vel.z += (static_cast<float>(a) - top) * dt * -1219.2f * settle_factor / (0.05f * ceiling);
    const float percent = (static_cast<float>(a) - person_thin_air_from) * 100.0f / (top - person_thin_air_from);
    if (percent < 1.0f)
        fp_breath_warning(person, false);
    else
        person.breathe(static_cast<int>(dt * 1000.0f), static_cast<int>(std::min(percent, 100.0f)));
}

int person_landing_term(double speed)
{
    const int term = static_cast<int>(speed);
    return term < person_harmless_speed ? 0 : term;
}

// The person comes down on the ground (below) or into the water (ditching).
void person_land(dynamic& person, bool below, bool ditching)
{
    fp_breath_warning(person, false);
    if (below)
        person.on_ground = 1;
    person.ground_timer = person_landing_ms;
    const int damage = std::min(
        (person_landing_term(-person.vel.z) + person_landing_term(vec3d_length(person.vel))) / 4,
        person_max_landing_damage);
    if (damage > 0) {
        person.take_damage(damage, nullptr, "Ground collision", false, false);
        if (person.is_player_person() && below)
            play_sound("HIT_SHIELD3.WAV", nullptr, nullptr, 0, 1.0f, 0);
    }
    if (craft_control* const control = craft_control_of(&person))
        control->control_flags = static_cast<uint8_t>(control->control_flags & ~person_control_touchdown);
    if (ditching) {
        person.move_mode = MOVE_FLOATING;
        if (person.is_player_person())
            play_sound("WATER_SPLASH_SMALL.WAV", nullptr, nullptr, 0, 1.0f, 0);
    }
    if (person.ai_state == AI_STATE_LAND)
        person.ai_state = AI_STATE_LANDING_OPS;
    if (person.disabled != 0)
        person.kill(nullptr, false, "Self-Destruct");
    person.vel.z = 0.0;
    person.speed = vec3d_length(person.vel) * 0.8f;
}

void person_in_air(dynamic& person, float h, float gh, float dt, int stance)
{
    if (person.move_mode != MOVE_FLOATING && person.fp_ride == 0)
        person.vel.z += dt * person_gravity;
    const double z = motion_vec_a.z;
    // A jump on its way up clears the ground it starts from.
    const bool jumping_up = person.vel.z > 0.0 && (stance == STANCE_JUMP || stance == STANCE_PRONEDIVE);
    const bool below = !jumping_up && z < h + gh;
    const bool ditching = !jumping_up && h < 0.0f && z < gh && person.vel.z <= 0.0;
    if (below || ditching)
        person_land(person, below, ditching);
    else if (person.ground_timer == 0 && person.objdef->ceiling != 0.0f)
        person_thin_air(person, h, gh, dt);
}

void person_on_ground(dynamic& person, float h)
{
    fp_breath_warning(person, false);
    if (person.support == nullptr && h < person_wade_depth) {
        person.fp_select_item(-1, -1);
        person.on_ground = 0;
        person.move_mode = MOVE_FLOATING;
    }
    const bool player = person.is_player_person();
    if (player && person.fp_ride != 0) {
        person.on_ground = 0;
    } else if ((person.ai_state == AI_STATE_LAND || !player) && vec3d_length(person.vel) < person_stop_speed) {
        vec3d_clear(person.vel);
        person.speed = 0.0f;
    }
}

// The surface under the feet, facing up: a model may wind its faces either way, and a deck met from
// the side its face turns away from is the same level deck.
vec3d person_surface_up()
{
    return ground_normal.z < 0.0 ? vec3d{-ground_normal.x, -ground_normal.y, -ground_normal.z} : ground_normal;
}

// Steep ground makes a person get down, as low as its weapon lets it.
void person_take_cover_on_slope(dynamic& person, const vec3d& surface)
{
    if (person.is_player_person() && view_mode == person_on_foot_view)
        return;
    if (surface.z < person_steep_slope)
        person.fp_set_stance(person.fp_light_weapon() ? STANCE_PRONE : STANCE_CROUCH);
}

// Puts the feet on the surface under them, offset along the normal the body is aligned to.
void person_place_on_surface(dynamic& person, const vec3d& normal, float gh)
{
    vec3d lift;
    vec3d_scale(lift, normal, gh);
    vec3d feet;
    vec3d_sub(feet, motion_vec_a, lift);
    const float h2 = person.support != nullptr ? motion_surface_along(person, feet, person_up(person)) : pte_height_at(feet);
    vec3d_add(motion_vec_a, vec3d{feet.x, feet.y, h2}, lift);
}

void person_settle(dynamic& person, float h, float gh, float dt, int stance, bool water_below)
{
    if (person.on_ground == 0 && water_below)
        ground_normal = person_world_up;
    if (person.on_ground != 0)
        motion_vec_a.z = h + gh;
    const vec3d surface = person_surface_up();
    person_take_cover_on_slope(person, surface);
    // Only a person already down on the ground lies along its slope.
    const vec3d normal = (stance == STANCE_CROUCH || stance == STANCE_PRONE) ? surface : person_world_up;
    const bool own_eyes = person.is_player_person() && view_mode == person_on_foot_view && external_view_on == 0;
    if (!own_eyes)
        fp_turn_up_toward(person, normal, dt * 100000.0f);
    if (person.on_ground != 0)
        person_place_on_surface(person, normal, gh);
}

// In space a person stands only on a support and floats free without one.
void person_in_space(dynamic& person, int ms)
{
    if (person.support == nullptr || person.fp_ride != 0 || transit_state != 0) {
        person.leave_support();
        person.on_ground = 0;
        if (person.items != nullptr && person.items->motion() != GAIT_STOP && person.items->motion() != GAIT_DIE)
            person.items->setGait(GAIT_STOP);
        return;
    }
    if (person.on_ground == 0)
        return;
    const float h = motion_surface_along(person, motion_vec_a, person_up(person));
    if (support_surface_hit == 0) {
        person.leave_support();
        person.on_ground = 0;
        return;
    }
    const float gh = person.ground_height();
    if (motion_vec_a.z <= h + gh + person.radius) {
        motion_vec_a.z = h + gh;
        person.pos = motion_vec_a;
        person.orient.origin = motion_vec_a;
        fp_turn_up_toward(person, ground_normal, static_cast<float>(ms) * 100.0f);
    } else {
        person.on_ground = 0;
        fp_turn_up_toward(person, person_world_up, static_cast<float>(ms) * 0.001f);
    }
}

bool person_in_water(const dynamic& person)
{
    return person.move_mode == MOVE_FLOATING || person.move_mode == MOVE_SUNK || person.move_mode == MOVE_ON_SEABED;
}

}  // namespace

int fp_stance(const dynamic& person)
{
    return person.items != nullptr ? person.items->stance() : STANCE_STAND;
}

void fp_walk_thrust(dynamic& person)
{
    vec3d thrust;
    frame3d_rotate(thrust, person.orient, vec3d{person.speed, 0.0, 0.0});
    // The mouse look tilts the body up or down; a walker on a planet's ground still goes at its
    // full speed along the ground, not at its speed times the cosine of the look.
    if (person.on_ground != 0 && person.region != nullptr && person.region->surface_kind != 0) {
        const vec3d level{thrust.x, thrust.y, 0.0};
        const float length = vec3d_length(level);
        if (length > 0.0f)
            vec3d_scale(thrust, level, std::fabs(person.speed) / length);
    }
    vec3d_add_assign(person.vel, thrust);
}

void fp_integrate(dynamic& person, int ms)
{
    const bool pushed = person.extra_vel.x != 0.0 || person.extra_vel.y != 0.0 || person.extra_vel.z != 0.0;
    if (person.speed < 0.0001f && !pushed)
        return;
    vec3d step;
    vec3d_add(step, person.extra_vel, person.vel);
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, step, static_cast<float>(ms * 0.001)));
    vec3d_clear(person.extra_vel);
}

void fp_turn_up_toward(dynamic& person, const vec3d& direction, float scale)
{
    person.turn_axis_toward(3, direction, person_up(person), scale, person_turn_limit, false, nullptr);
}

void dynamic::fp_motion_step(int ms)
{
    coll_flags = static_cast<uint8_t>(coll_flags & ~fp_moved_this_frame);
    if (person_in_water(*this)) {
        if (fp_ride == 0 || vel.z < 0.0) {
            fp_water_step(ms);
            return;
        }
        // Riding out of the water.
        fp_set_stance(STANCE_STAND);
        move_mode = MOVE_FOLLOW;
    }
    if (status == STATUS_ACTIVE)
        fp_walk_thrust(*this);
    speed = vec3d_length(vel);

    if (region->surface_kind == 0)
        person_in_space(*this, ms);
    else
        fp_ground_contact(static_cast<float>(ms) * 0.001f);

    fp_integrate(*this, ms);
    if (on_ground == 0)
        leave_support();
    coll_flags = static_cast<uint8_t>(coll_flags | fp_moved_this_frame);
}

void dynamic::fp_ground_contact(float dt)
{
    const float gh = ground_height();
    const float h = motion_surface_along(*this, motion_vec_a, person_up(*this));
    const bool water_below = h < 0.0f;
    if (support != nullptr && support_surface_hit == 0) {
        leave_support();
        if (motion_vec_a.z > h + gh || water_below)
            on_ground = 0;
    }
    motion_map_edge(*this, h, terrain_hit != 0);

    const int stance = fp_stance(*this);
    if (on_ground == 0)
        person_in_air(*this, h, gh, dt, stance);
    else
        person_on_ground(*this, h);
    if (on_ground != 0 || ground_timer != 0)
        person_settle(*this, h, gh, dt, stance, water_below);
}

bool dynamic::fp_free_of_ground() const
{
    return is_player_person() && (fp_ride != 0 || on_ground == 0);
}
