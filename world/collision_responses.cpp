/*
 * Turns a found contact into velocity changes, spin, damage, sounds and the end of munitions. The
 * contact responses take the place from collision_point, so they must run before another test
 * overwrites it; spread_same_target works from positions alone. Shield hits and ship collisions
 * exchange momentum first, so spin and ship damage use the velocities left afterwards. They store
 * the new collider last, because the checks before that need the previous one.
 */
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "objects/player_target.h"
#include "sound/frame_sound.h"
#include "world/collision_record.h"
#include "world/collision_response.h"
#include "world/region_load.h"

namespace {

constexpr float response_restitution = 0.75f;
// Written to grace_ms at a remembered contact; while that is above zero, response_exempt spares
// the pair further collision damage.
constexpr int32_t response_collide_ms = 1000;
// Class-word bit of objects that collisions, weapons, debris and fragments do not damage.
constexpr uint32_t response_no_damage = 0x1000000;
constexpr int32_t response_fragment_flag = 0x200000;
constexpr uint32_t response_debris_flag = 0x10;
// Below this squared speed an object resting on the ground is not moved by a projectile.
constexpr float response_rest_speed_sq = 10.0f;

bool response_damageable(const dynamic* object)
{
    return (object_display_flags(object) & response_no_damage) == 0;
}

int response_surface(const dynamic& object)
{
    return object.region != nullptr ? object.region->surface_kind : 0;
}

// A craft thrown off its break-away course picks a fresh point around what it breaks away from, as the
// pursuit does when it starts the break; the wander point is placed around motion_vec_c.
void response_new_break_goal(dynamic& object)
{
    // This must come before pick_wander_point, which works around the shared motion_vec_c.
    object.goal_position(motion_vec_c, true);
    object.pick_wander_point();
}

bool response_resting(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0 && object.on_ground != 0;
}

void response_remember(dynamic& object, dynamic* other)
{
    object.last_collider = other;
    object.grace_ms = response_collide_ms;
}

// A resting object that was barely moving keeps its old velocity, unless the striker rests too.
void response_keep_rest(dynamic& object, const vec3d& before, const dynamic& striker)
{
    // Speed 3 squares to 9 and is restored; speed 4 squares to 16, so the exchanged velocity
    // stays.
    if (response_resting(object) && vec3d_dot(before, before) < response_rest_speed_sq && !response_resting(striker))
        object.vel = before;
}

vec3d response_relative(const dynamic& a, const dynamic& b)
{
    vec3d d;
    return vec3d_sub(d, a.vel, b.vel);
}

bool response_recent(const dynamic& object, const dynamic* other)
{
    // Only one collider is remembered, so striking a third object in between ends the exemption
    // for the first.
    return object.last_collider == other && object.grace_ms > 0;
}

// Craft that belong together, or that just struck each other, do no damage to each other.
bool response_exempt(const dynamic& a, const dynamic& b)
{
    // The links count in either direction. Sharing a leader needs the null test, or two leaderless
    // craft would match and never hurt each other.
    return a.launcher == &b || b.launcher == &a || a.towing == &b || b.towing == &a || a.escort_target == &b
        || b.escort_target == &a || a.leader == &b || b.leader == &a || response_recent(b, &a) || response_recent(a, &b)
        || (a.leader != nullptr && a.leader == b.leader);
}

// The impact speed as a whole number: a NaN speed is no impact, one beyond the int range saturates
// instead of wrapping to a negative value.
int response_energy(const vec3d& relative)
{
    const float speed = vec3d_length(relative);
    if (!(speed > 0.0f))
        return 0;
    if (speed >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Truncation makes a speed below 1 no impact at all: 0.9 gives 0.
    return static_cast<int>(speed);
}

void response_ship_damage(dynamic& object, dynamic& other, int energy)
{
    if (!response_damageable(&object))
        return;
    // In double so a saturated energy keeps its size; a broken radius counts as none.
    const double r10 = std::isfinite(object.radius) && object.radius > 0.0f ? 10.0 * object.radius : 0.0;
    // Larger objects take less from the same impact: energy 100 on radius 2 gives (100 + 20 - 1) /
    // 21 = 5.67, cut to 5, while radius 10 gives 199 / 101, cut to 1. With no usable radius the
    // amount is energy - 1, which still fits an int when the energy is saturated.
    const auto amount = static_cast<int>((static_cast<double>(energy) + r10 - 1.0) / (r10 + 1.0));
    object.take_damage(amount, &other, "ship/ship", true, false);
}

void response_ship_sound(dynamic& hearer)
{
    const craft_control* const control = craft_control_of(player_craft);
    // A player craft without a control record gets the shield sound, as a ship does.
    const bool on_foot = control != nullptr && control->is_person != 0;
    play_sound(on_foot ? "PLAYER_FALL.WAV" : "HIT_SHIELD3.WAV", nullptr, &hearer, 0.0f, 1.0f, 0.0f);
}

}  // namespace

void collision_shield_hit(dynamic& object, dynamic& projectile)
{
    // Passed to the exchange as the projectile's size in place of its radius, so a stronger
    // munition pushes harder: energy 500 and radius 2 give 2.0.
    const float mass = static_cast<float>(projectile.energy) * projectile.radius * 0.002f;
    // Both velocities are copied here because the exchange overwrites them and response_keep_rest
    // may have to put them back.
    const vec3d object_before = object.vel;
    const vec3d projectile_before = projectile.vel;
    collision_impulse(collision_point, object.pos, projectile.vel, object.vel, projectile, object, mass, object.radius,
                      response_restitution, response_surface(object), false, false);
    response_keep_rest(object, object_before, projectile);
    response_keep_rest(projectile, projectile_before, object);
    // An unshielded object is set spinning; a shielded one only sounds, and only for the player's
    // craft when this projectile was not already its last collider.
    if (object.shield == 0)
        object.impact_spin(static_cast<int>(projectile.radius), response_relative(object, projectile));
    else if (&object == player_craft && object.last_collider != &projectile)
        play_sound("HIT_SHIELD1.WAV", nullptr, &object, 0.0f, 1.0f, 0.0f);
    response_remember(object, &projectile);
}

void collide_ships(dynamic& a, dynamic& b, bool damage, bool keep_a, bool keep_b)
{
    // Here b takes the first place and a the second, so the velocities, radii and keep flags are
    // all passed in swapped order.
    collision_impulse(collision_point, a.pos, b.vel, a.vel, b, a, b.radius, a.radius, response_restitution,
                      response_surface(a), keep_b, keep_a);
    a.cloak_disturbed();
    b.cloak_disturbed();
    for (dynamic* object : {&a, &b}) {
        if (object->ai_state == AI_STATE_BREAK)
            response_new_break_goal(*object);
    }
    // Stays 0 without damage, for an exempt pair or for a slow contact, and then the log line is
    // skipped too.
    int energy = 0;
    if (damage) {
        if (a.shield == 0)
            a.impact_spin(static_cast<int>(b.radius), response_relative(a, b));
        if (b.shield == 0)
            b.impact_spin(static_cast<int>(a.radius), response_relative(b, a));
        if (!response_exempt(a, b))
            energy = response_energy(response_relative(a, b));
        if (energy != 0) {
            response_ship_damage(a, b, energy);
            response_ship_damage(b, a, energy);
        }
    }
    // Needs the colliders from before this contact, so a player's craft rubbing against one object
    // does not repeat the sound.
    if (&b == player_craft && b.last_collider != &a)
        response_ship_sound(b);
    else if (&a == player_craft && a.last_collider != &b)
        response_ship_sound(a);
    response_remember(a, &b);
    response_remember(b, &a);
    if (debug_log != nullptr && energy != 0)
        std::fprintf(debug_log, "%s:%s and %s collided (dmg:%d)\n", region_name(a.region), object_display_name(&a),
                     object_display_name(&b), energy);
}

void collide_weapon(dynamic& munition, dynamic* target)
{
    // The munition is about to be destroyed, so the player's target must not go on pointing at it.
    if (player_target == &munition)
        player_target = nullptr;
    munition.orient.origin = collision_point;
    if (target != nullptr && response_damageable(target))
        target->take_damage(munition.energy, munition.launcher, "weapon", false, false);
    // Stopped and moved to the contact before it ends, so that a blast happens where it struck.
    vec3d_clear(munition.vel);
    munition.speed = 0.0f;
    munition.pos = collision_point;
    // Set back to its contact: it strikes nothing more in this pass.
    munition.coll_flags |= COLL_PASS_MARK;
    const ::objdef* const type = munition.type_record();
    // A type with a blast size goes through kill; a type without one, or a munition with no type
    // record, just vanishes.
    if (type != nullptr && objdef_blast_size(*type) != 0)
        munition.kill(nullptr, false, "Collision");
    else
        munition.vanish();
}

void collide_debris(dynamic& target, dynamic& light)
{
    // Field debris hurts the target with no attacker named and keeps its life time. Other light
    // projectiles are spent on contact, and only fragments among them do damage here, credited to
    // their launcher.
    if ((light.flags & response_debris_flag) != 0) {
        if (response_damageable(&target))
            target.take_damage(light.energy, nullptr, "asteroid field debris", false, false);
    } else {
        light.life_ms = -1;
        const ::objdef* const type = light.type_record();
        // Either the object or its type may mark it as a fragment.
        const bool fragment = (light.flags & response_fragment_flag) != 0
            || (type != nullptr && (type->flags & response_fragment_flag) != 0);
        if (fragment && response_damageable(&target))
            target.take_damage(light.energy, light.launcher, "fragment", false, true);
    }
    light.pos = collision_point;
    light.orient.origin = collision_point;
}

void spread_same_target(dynamic& a, dynamic& b)
{
    const auto spread = [](dynamic& mover, const dynamic& other) {
        if (mover.is_person() || mover.target == nullptr)
            return;
        vec3d apart;
        vec3d_sub(apart, mover.pos, other.pos);
        vec3d across;
        frame3d_unrotate(across, mover.target->orient, apart);
        // In the target's axes x is forward; dropping it leaves a purely sideways and vertical
        // shift. With (30, 3, 4) and an other radius of 10, this gives (0, 3, 4), half that radius
        // long.
        across.x = 0.0;
        vec3d_normalize(across, across);
        vec3d_scale_assign(across, 0.5f * other.radius);
        vec3d_add_assign(mover.goal, across);
    };
    // Both tests include equality, so two craft of equal radius each move their goal, in opposite
    // directions.
    if (a.radius <= b.radius)
        spread(a, b);
    if (b.radius <= a.radius)
        spread(b, a);
}
