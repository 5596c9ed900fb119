#include <algorithm>
#include <cmath>

#include "ai/item_manager.h"
#include "objects/breathing.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/person_physics.h"
#include "terrain/ground_probe.h"

namespace {

constexpr float water_stand_depth = -1.2f;   // shallower water is waded
constexpr float water_float_depth = -2.0f;   // down to here the feet cannot hold a person on the bottom
constexpr double water_rise = 12.192;        // m/s2, a person not on the bottom rising to the surface
constexpr double water_sink = -97.536;       // m/s2, the dead going down and the clear falling back
// Longer frames (a stalled game) skip the movement, so a person is not thrown about.
constexpr int water_longest_move_ms = 250;
constexpr double water_pitch_above = -10.0;  // swimmers deeper than this keep their pitch
constexpr vec3d water_world_up{0.0, 0.0, 1.0};
constexpr double water_binary_per_radian = 4294967296.0 / (2.0 * M_PI);

// Where the chest is against the water line.
enum class water_zone { under, surface, clear, bottom };

bool water_on_bottom(const dynamic& person)
{
    return person.move_mode == MOVE_ON_SEABED;
}

bool water_is_live(const dynamic& person)
{
    return person.status == STATUS_ACTIVE;
}

// Swimming, floating and jumping persons come off the ground; anyone else caught in the water
// treads it, and sinks unless it was standing.
void water_enter(dynamic& person)
{
    const int stance = fp_stance(person);
    if (water_on_bottom(person)) {
        if (stance == STANCE_JUMP) {
            person.fp_select_item(-1, -1);
            person.move_mode = MOVE_FLOATING;
        } else {
            person.on_ground = 1;
        }
        return;
    }
    if (stance == STANCE_FLOAT || stance == STANCE_SWIM || stance == STANCE_JUMP) {
        person.on_ground = 0;
        person.leave_support();
        return;
    }
    if (person.items != nullptr)
        person.items->setGait(GAIT_STOP);
    person.fp_set_stance(STANCE_FLOAT);
    if (stance != STANCE_STAND) {
        person.fp_select_item(-1, -1);
        person.move_mode = MOVE_ON_SEABED;
    }
}

// Reacts to the depth under the person; true when it is shallow enough to stand and walk out.
bool water_depth(dynamic& person, float h, int ms)
{
    const int stance = fp_stance(person);
    if (h > water_stand_depth) {
        person.on_ground = 1;
        person.move_mode = MOVE_FOLLOW;
        person.fp_set_stance(STANCE_STAND);
        return true;
    }
    if (h >= water_float_depth || stance == STANCE_JUMP) {
        if (water_on_bottom(person)) {
            person.on_ground = 0;
            person.move_mode = MOVE_FLOATING;
            person.fp_set_stance(STANCE_FLOAT);
        }
        return false;
    }
    if (h + person.ground_height() > motion_vec_a.z) {
        person.move_mode = MOVE_ON_SEABED;
        if (stance != STANCE_STAND && stance != STANCE_CROUCH && stance != STANCE_PRONE)
            person.fp_set_stance(STANCE_STAND);
    } else if (!person.is_player_person()) {
        person.vel.z += water_rise * ms * 0.001;
    }
    return false;
}

// A swimmer heading up noses down again, the harder the nearer the surface. Just under the water
// line the depth tends to 0; the turn stops at level instead of growing without bound.
void water_pitch_down(dynamic& person, int ms)
{
    vec3d facing;
    frame3d_get_column(facing, person.orient, 0);
    if (facing.z <= 0.0 || motion_vec_a.z <= water_pitch_above)
        return;
    const double depth = motion_vec_a.z < 0.0 ? -motion_vec_a.z : 1.0;
    const double to_level = std::asin(std::min(facing.z, 1.0)) * water_binary_per_radian;
    const double pitch = std::min(ms * facing.z * 1000000.0 / depth, to_level);
    frame3d_rotate_y(person.orient, static_cast<uint32_t>(-static_cast<int32_t>(pitch)));
}

// Height of the chest above the water line (swimmers lie lower in it).
double water_chest_height(dynamic& person)
{
    const float chest = fp_stance(person) == STANCE_SWIM ? 0.55f : 0.6f;
    return motion_vec_a.z + chest * person.radius - person.ground_height();
}

water_zone water_zone_of(dynamic& person)
{
    if (water_on_bottom(person))
        return water_zone::bottom;
    const float r = person.radius;
    const double d = water_chest_height(person);
    if (d <= -r)
        return water_zone::under;
    if (d >= r)
        return water_zone::clear;
    return water_zone::surface;
}

void water_halve_velocity(dynamic& person)
{
    vec3d_scale_assign(person.vel, 0.5f);
}

void water_move_at_surface(dynamic& person, int ms)
{
    const float r = person.radius;
    const double d = water_chest_height(person);
    if (person.fp_ride == 0)
        water_halve_velocity(person);
    if (d > 0.0 || !water_is_live(person) || person.vel.z > 0.0)
        motion_vec_a.z += -r * d * ms * 0.003;
}

void water_move_clear(dynamic& person, int ms)
{
    if (person.fp_ride == 0) {
        motion_vec_a.z = 0.0;
        person.vel.x *= 0.5;
        person.vel.y *= 0.5;
    } else {
        person.move_mode = MOVE_NONE;
    }
    person.vel.z += ms * water_sink * 0.001;
}

void water_move_on_bottom(dynamic& person, float h, int ms)
{
    if (terrain_hit == 0 || fp_stance(person) == STANCE_JUMP)
        return;
    motion_vec_a.z = h + person.ground_height();
    fp_turn_up_toward(person, ground_normal, static_cast<float>(ms) * 100.0f);
}

void water_move(dynamic& person, water_zone zone, float h, int ms)
{
    switch (zone) {
    case water_zone::under:
        if (!water_is_live(person))
            person.vel.z += ms * water_sink * 0.001;
        else if (fp_stance(person) != STANCE_SWIM)
            water_halve_velocity(person);
        break;
    case water_zone::clear: water_move_clear(person, ms); break;
    case water_zone::surface: water_move_at_surface(person, ms); break;
    case water_zone::bottom: water_move_on_bottom(person, h, ms); break;
    }
}

}  // namespace

void dynamic::fp_water_step(int ms)
{
    fp_breath_warning(*this, false);
    water_enter(*this);
    if (fp_stance(*this) == STANCE_SWIM)
        roll_level(ms);
    fp_walk_thrust(*this);
    speed = vec3d_length(vel);

    const float h = pte_height_at(motion_vec_a);
    if (water_depth(*this, h, ms))
        return;

    // The air is used in every frame; only the movement waits for a frame of normal length.
    const bool moves = ms <= water_longest_move_ms;
    if (moves && !water_on_bottom(*this) && fp_stance(*this) == STANCE_SWIM)
        water_pitch_down(*this, ms);
    const water_zone zone = water_zone_of(*this);
    if (moves)
        water_move(*this, zone, h, ms);
    if (zone == water_zone::surface)
        fp_refill_air(*this);
    else if (zone == water_zone::under || zone == water_zone::bottom)
        breathe(ms, 100);
    if (!moves)
        return;

    coll_flags = static_cast<uint8_t>(coll_flags & ~fp_moved_this_frame);
    fp_integrate(*this, ms);
    if (fp_stance(*this) != STANCE_SWIM)
        fp_turn_up_toward(*this, water_world_up, static_cast<float>(ms) * 20.0f);
}
