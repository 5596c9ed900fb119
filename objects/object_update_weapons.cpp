/*
 * Advances the weapon timers of an object by ms milliseconds: tube reload and lock, gun charge,
 * turrets and guns. While a beam burns, its end points are recomputed from the object's current
 * position and orientation, and when it burns out the recharge timer is set. Recharge runs at the
 * pace of the weapon power level, whereas beam, retarget and reload times run in plain
 * milliseconds. A timer at zero means idle or ready.
 */
#include <cstdint>

#include "core/object_types.h"
#include "core/random.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"
#include "ship/weapon_arrays.h"

namespace {

// Stops at zero because callers test for non-zero: 10 less 16 gives 0, not -6.
void weapons_count_down(int32_t& timer, int amount)
{
    timer = timer > amount ? timer - amount : 0;
}

// ms scaled by a power level in percent.
int weapons_share(int ms, int level)
{
    // The product is formed in 64 bits so it cannot overflow, and fractions are dropped: 16 ms at
    // 40 percent counts as 6.
    return static_cast<int>(static_cast<int64_t>(ms) * level / 100);
}

// A fresh turret waits its type's charge and up to as long again; a type with no charge waits
// nothing rather than divide by zero.
int32_t weapons_turret_recharge(const objdef& type)
{
    const int32_t charge = type.gun_charge;
    // A charge of 3000 gives a wait of 3000 to 5999 for a non-negative game_rand.
    return charge > 0 ? charge + game_rand() % charge : charge;
}

// The beam from the turret's muzzle sweeps over the target as it fades (t runs from 1 to -1).
void weapons_place_turret_beam(const dynamic& o, turret& gun, const tag_vector& tag)
{
    const int32_t life = object_types[gun.ammo].life_ms;
    // With a life of 1000, 750 ms left gives 0.5, 500 gives 0 and 250 gives -0.5, so the aim point
    // moves from one side of the target's origin to the other. Without a life the beam stays on
    // the origin.
    const double t = life > 0 ? gun.beam_ms * 2.0 / life - 1.0 : 0.0;
    vec3d start;
    vec3d_add(gun.beam_start, o.pos, frame3d_rotate(start, o.orient, tag.start));
    vec3d aim = gun.aim_offset;
    vec3d_scale_assign(aim, static_cast<float>(t));
    vec3d_add_assign(aim, gun.target->orient.origin);
    vec3d direction;
    vec3d_normalize(direction, vec3d_sub(direction, aim, gun.beam_start));
    // The beam reaches the full gun range along the aim direction; it does not end at the target.
    vec3d_add(gun.beam_end, gun.beam_start, vec3d_scale(direction, direction, static_cast<float>(o.objdef->gun_range)));
}

int weapons_turret_level(dynamic& o, int n)
{
    return o.is_command_craft() ? cc_turret_efficiency(n) : o.weapons_level();
}

}  // namespace

void tubes_step(dynamic& o, int ms)
{
    if (o.objdef->tube_count <= 0 || o.is_stranded())
        return;
    for (int i = 0; i < o.objdef->tube_count; ++i) {
        tube& t = o.tubes[i];
        // Unlike the other timers this one counts up, and zero means no lock is being acquired.
        // The test precedes the countdown, so a tube that finishes reloading now advances its lock
        // from the next call.
        if (t.reload_ms == 0 && t.acquire_ms != 0) {
            t.acquire_ms += ms;
            craft_control* const player = craft_control_of(player_craft);
            if (o.target == player_craft && player != nullptr) {
                o.fx_flags |= FX_TUBE_LOCKING;
                ++player->warn_missile_lock;
            }
        }
        weapons_count_down(t.reload_ms, ms);
    }
}

void update_gun_charge(dynamic& o, int ms)
{
    if (o.gun_charge != 0)
        weapons_count_down(o.gun_charge, weapons_share(ms, o.weapons_level()));
}

void update_turrets(dynamic& o, int ms)
{
    if (o.turrets == nullptr)
        return;
    for (int i = 0; i < o.objdef->turret_count; ++i) {
        turret& gun = o.turrets[i];
        weapons_count_down(gun.retarget_ms, ms);
        // Also protects weapons_place_turret_beam, which dereferences the target.
        if (gun.target == nullptr)
            gun.beam_ms = 0;
        if (gun.beam_ms > 0) {
            weapons_place_turret_beam(o, gun, o.objdef->turret_tags[i]);
            gun.beam_ms -= ms;
            if (gun.beam_ms <= 0) {
                gun.beam_ms = 0;
                gun.recharge = weapons_turret_recharge(*o.objdef);
            }
        }
        if (gun.recharge != 0) {
            const int used = weapons_share(ms, weapons_turret_level(o, i));
            weapons_count_down(gun.recharge, used);
            // The wait runs down only while the turret recharges, and at the same scaled pace.
            weapons_count_down(gun.wait_ms, used);
        }
    }
}

void update_guns(dynamic& o, int ms)
{
    if (o.guns == nullptr)
        return;
    for (int i = 0; i < o.objdef->gun_count; ++i) {
        gun& g = o.guns[i];
        weapons_count_down(g.retarget_ms, ms);
        if (g.beam_ms > 0) {
            g.beam_ms -= ms;
            if (g.beam_ms <= 0) {
                g.beam_ms = 0;
                g.recharge = o.objdef->gun_charge;
            } else {
                // A gun beam follows the fixed direction of its tag and needs no target. The
                // direction is brought to full range in the object's own frame and then rotated
                // once into the world.
                const tag_vector& tag = o.objdef->gun_tags[i];
                vec3d start;
                vec3d_add(g.beam_start, o.pos, frame3d_rotate(start, o.orient, tag.start));
                vec3d along;
                vec3d_normalize(along, vec3d_sub(along, tag.end, tag.start));
                vec3d_scale_assign(along, static_cast<float>(o.objdef->gun_range));
                vec3d reach;
                vec3d_add(g.beam_end, g.beam_start, frame3d_rotate(reach, o.orient, along));
            }
        }
        if (g.recharge != 0)
            weapons_count_down(g.recharge, weapons_share(ms, o.weapons_level()));
    }
}
