// The light rounds of dynamic::launch: gun and turret projectiles, and what persons on foot fire
// or throw.
#include <cstdio>
#include <strings.h>

#include "ai/first_person_view.h"
#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/model_tags.h"
#include "objects/muzzle_flash_types.h"
#include "objects/object_frames.h"
#include "objects/object_names.h"
#include "ship/weapon_arrays.h"
#include "sound/object_sounds.h"
#include "world/lead_intercept.h"

namespace {

constexpr int32_t rounds_beam_flag = 0x20000;
constexpr int rounds_mounts_per_group = 4;
constexpr int rounds_muzzles_per_mount = 4;
constexpr double rounds_unaimed_range = 10000.0;
// Turret rounds fly on a little past the turret's range.
constexpr int32_t rounds_turret_extra_ms = 500;
// A kind 2 round starts this far along the barrel and faces a point far beyond it.
constexpr double rounds_barrel_start = 1024.0;
constexpr double rounds_barrel_look = 65536.0;
constexpr int rounds_flash_kind_offset = 3;
constexpr float rounds_flash_scale = 0.1f;
constexpr int rounds_full_efficiency = 100;
constexpr int16_t rounds_atv_type = 18;
constexpr int rounds_kind_barrel = 2;
// Turret damage scales by (PTA + 2) / 12 and, along the barrel, by the efficiency percent too.
constexpr int rounds_pta_divisor = 12;
constexpr int rounds_foot_grenade = 18;
constexpr int rounds_foot_aimed = 15;
constexpr int rounds_foot_light_last = 16;
constexpr int rounds_foot_flash_first = 4;
constexpr int rounds_foot_flash_kinds = 6;

// The type indexes the table directly, so it must have passed launch_type_valid first.
bool rounds_is_beam(int type)
{
    return (object_types[type].flags & rounds_beam_flag) != 0;
}

// The n-th muzzle (0-based) of the mounts of the parent's weapon group; false when the group has
// fewer.
bool rounds_group_muzzle(dynamic& parent, int n, vec3d& p, vec3d& d)
{
    // Counts muzzles across mounts, skipping missing mounts and empty muzzle places. With two
    // muzzles on mount 0, none on mount 1 and one on mount 2, n = 2 finds the one on mount 2. On
    // false, p and d may hold another muzzle and must not be used.
    int counted = 0;
    for (int i = 0; i < rounds_mounts_per_group; ++i) {
        if (!parent.has_mount(parent.weapon_group, i))
            continue;
        for (int k = 0; k < rounds_muzzles_per_mount; ++k) {
            if (!weapon_mount_muzzle(parent.mounts[parent.weapon_group][i], k, p, d))
                continue;
            if (counted++ == n)
                return true;
        }
    }
    return false;
}

bool rounds_group_selected(dynamic& parent)
{
    // The range test comes first because the group indexes the mounts. The first mount decides for
    // the whole group: without it, or with its flag_b set, the fixed guns are used.
    return parent.weapon_group >= 0 && parent.weapon_group < 3 && parent.has_mount(parent.weapon_group, 0) &&
           parent.mounts[parent.weapon_group][0].flag_b == 0;
}

// Where gun `index` fires from (p) and toward (d) in the parent's frame; false when the selected
// weapon group has no such muzzle.
bool rounds_gun_aim(dynamic& parent, int index, const dynamic* target, vec3d& p, vec3d& d)
{
    // Three sources in order of precedence: the selected weapon group, the player's view, then the
    // fixed guns. The last two build on the tag points the caller has already put in p and d.
    if (rounds_group_selected(parent))
        return rounds_group_muzzle(parent, index, p, d);
    const craft_control* const control = craft_control_of(&parent);
    if (control != nullptr && ((parent.is_command_craft() && control->iod_switch != 0) || control->is_atv != 0)) {
        // The gun fires along the player's view.
        vec3d along;
        // Only the direction from p to d is turned by the view; adding p back keeps the shot
        // leaving from the muzzle.
        vec3d_sub(along, d, p);
        frame3d_rotate(along, control->view_frame, along);
        vec3d_add(d, p, along);
        return true;
    }
    // The range sets how sharply the guns turn inward. With muzzles at y = 5 and y = -5, an aim
    // offset of 0 and a target 800 away, both aim at y = 0, 800 ahead. Without a target, or with
    // the player's craft as target, the guns meet at 10000.
    double range = rounds_unaimed_range;
    if (target != nullptr && target != player_craft) {
        vec3d between;
        vec3d_sub(between, target->orient.origin, launch_world_point(parent, p));
        range = vec3d_length(between);
    }
    // Fixed guns converge at the target's range.
    d = vec3d{p.x + range, parent.objdef->gun_aim_offset.y, parent.objdef->gun_aim_offset.z};
    return true;
}

// A beam gun shows its beam instead of firing a round.
void rounds_gun_beam(dynamic& parent, gun& record, int type, const vec3d& p, const vec3d& d)
{
    vec3d_clear(record.offset);
    record.beam_ms = object_types[type].life_ms;
    record.beam_start = launch_world_point(parent, p);
    // The tag gives only the direction, and its length is replaced by the gun range. It is rotated
    // without the origin, as beam_start already holds the world position.
    vec3d reach;
    vec3d_sub(reach, d, p);
    vec3d_normalize(reach, reach);
    vec3d_scale_assign(reach, static_cast<float>(parent.objdef->gun_range));
    frame3d_rotate(reach, parent.orient, reach);
    vec3d_add(record.beam_end, record.beam_start, reach);
}

const char* rounds_player_gun_sound(const dynamic& parent)
{
    const int16_t type = parent.objdef->type;
    // The command craft is tested first, then the fighter slots, then the ATVs. Any other parent
    // has no sound and gives null, which the caller checks.
    if (parent.is_command_craft())
        return type == OBJTYPE_CRUISER ? "CC_GUN2.WAV" : "CC_GUN1.WAV";
    if (parent.is_fighter_slot())
        return type == OBJTYPE_FIGHTER ? "FC_GUN1.WAV" : "FC_GUN2.WAV";
    const craft_control* const control = craft_control_of(const_cast<dynamic*>(&parent));
    if (control == nullptr || control->is_atv == 0)
        return nullptr;
    const char* const name = parent.class_ref != nullptr ? parent.class_ref->name : nullptr;
    const bool heavy =
        name != nullptr && (strcasecmp(name, "WILDCAT") == 0 || strcasecmp(name, "MAYHEM") == 0);
    // The first sound needs both type 18 and one of the two class names.
    return type == rounds_atv_type && heavy ? "OC_GUN1.WAV" : "OC_GUN2.WAV";
}

void rounds_flash(dynamic& parent, int round_type, float scale, const vec3d& p, const vec3d& d)
{
    const int kind = objdef_flash_kind(round_type);
    // A type without a flash kind, or a scale of 0, shows nothing. Kind 2 at scale 5 becomes flash
    // kind 5 at scale 0.5.
    if (kind > 0 && scale > 0.0f)
        parent.add_muzzle_flash(p, d, rounds_flash_scale * scale, kind + rounds_flash_kind_offset);
}

// Velocity of a gun round: a parent flying backward gives it nothing of its own speed.
void rounds_gun_velocity(dynamic& round, const dynamic& parent)
{
    // The round must be placed before this, since its nose gives the direction. A round of speed
    // 900 from a parent flying forward at 100 gets 1000; from one flying backward at 100 it stays
    // at 900.
    const vec3d nose = launch_nose(round);
    vec3d_scale(round.vel, nose, round.speed_set);
    if (vec3d_dot(parent.vel, nose) >= 0.0f)
        vec3d_add_assign(round.vel, parent.vel);
}

// The command craft's turret crews: PTA 10 gives full damage and the type's recharge, PTA 0 a
// sixth of the damage and 8/18 of the recharge.
int rounds_pta_level(dynamic& parent)
{
    const craft_control* const control = craft_control_of(&parent);
    // Without a craft control the level is 0, the weakest damage and the shortest recharge.
    return control != nullptr ? control->pta_level : 0;
}

int32_t rounds_pta_recharge(int32_t charge, int pta)
{
    // Multiplying first keeps the precision: a charge of 900 at PTA 5 gives 900 * 13 / 18 = 650.
    return charge * (pta + 8) / 18;
}

// Kind 2: along the barrel, at the command craft scaled by the turret array's efficiency.
dynamic* rounds_barrel_shot(dynamic& parent, ::region* where, int index, const vec3d& p)
{
    const int efficiency = parent.is_command_craft() ? cc_turret_efficiency(index) : rounds_full_efficiency;
    turret& record = parent.turrets[index];
    // A turret array with no efficiency does not fire. This is tested before the round is
    // allocated, so there is nothing to release.
    if (efficiency == 0)
        return nullptr;
    vec3d barrel;
    // The turret's frame lies within the parent's, so its barrel direction needs the second
    // rotation to become a world direction.
    frame3d_get_column(barrel, record.frame, 0);
    frame3d_rotate(barrel, parent.orient, barrel);
    dynamic* const round = launch_light_object(where, record.ammo, parent);
    round->speed_set = static_cast<float>(object_types[record.ammo].vmax);
    vec3d from;
    vec3d toward;
    // Both points lie on the barrel's line, so the round faces exactly along the barrel although
    // it starts ahead of the turret.
    vec3d_add(from, p, vec3d_scale(from, barrel, static_cast<float>(rounds_barrel_start)));
    vec3d_add(toward, p, vec3d_scale(toward, barrel, static_cast<float>(rounds_barrel_look)));
    round->face_towards(from, toward);
    const int32_t charge = parent.objdef->gun_charge;
    record.recharge = charge;
    if (parent.is_command_craft()) {
        const int pta = rounds_pta_level(parent);
        const int divisor = rounds_pta_divisor * rounds_full_efficiency;
        // The two scalings share one division, so rounding down happens once: energy 60 at PTA 4
        // and efficiency 50 gives 60 * 6 * 50 / 1200 = 15.
        round->energy = static_cast<int16_t>(round->energy * (pta + 2) * efficiency / divisor);
        record.recharge = rounds_pta_recharge(charge, pta);
    }
    return round;
}

// Kind 3: at the target's lead point, when the round can reach it within its life.
dynamic* rounds_aimed_shot(dynamic& parent, ::region* where, turret& record, const vec3d& p, const dynamic* target)
{
    // Unlike a barrel shot, this kind has no direction of its own without a target.
    if (target == nullptr)
        return nullptr;
    const objdef& round_def = object_types[record.ammo];
    const float speed = static_cast<float>(round_def.vmax);
    // Only what moves by itself is led.
    const bool moving = (target->flags & (DYN_FLAG_LIVE | DYN_FLAG_LIGHT)) != 0;
    const vec3d velocity = moving ? target->vel : vec3d{};
    // A negative time means that no intercept exists. A round that needs 4.2 seconds but lives
    // 4000 ms is refused, and the turret's recharge stays as it was.
    const float seconds = lead_flight_time(p, target->pos, velocity, speed);
    // A negative life is unlimited.
    if (seconds < 0.0f || (round_def.life_ms >= 0 && seconds * 1000.0f > static_cast<float>(round_def.life_ms)))
        return nullptr;
    vec3d aim;
    // Takes the same inputs as the flight time above, so the aim point belongs to the intercept
    // that has just passed the test.
    lead_intercept(p, target->pos, velocity, speed, aim);
    dynamic* const round = launch_light_object(where, record.ammo, parent);
    round->speed_set = speed;
    round->face_towards(p, aim);
    // Stays the full gun charge: the PTA may shorten the recharge below, but the random pause is
    // still drawn from this value, up to charge - 1.
    const int32_t charge = parent.objdef->gun_charge;
    if (parent.is_command_craft()) {
        const int pta = rounds_pta_level(parent);
        // The turret array's efficiency plays no part here: energy 60 at PTA 4 gives 60 * 6 / 12 =
        // 30.
        round->energy = static_cast<int16_t>(round->energy * (pta + 2) / rounds_pta_divisor);
        record.recharge = rounds_pta_recharge(charge, pta);
        play_object_sound(&parent, "FC_GUN1.WAV");
    } else {
        record.recharge = charge;
    }
    // A gun charge of 0 leaves no room for a random pause.
    record.wait_ms += charge > 0 ? game_rand() % charge : 0;
    return round;
}

// Where a person's shot leaves (p) and heads (d) in its frame; false when there is nothing to fire
// from. A thrown grenade without a weapon lobs forward and up from the head.
bool rounds_foot_aim(dynamic& parent, int kind, vec3d& p, vec3d& d)
{
    const bool lob = kind == rounds_foot_grenade;
    // Sets a fallback throw, 45 degrees up, before the weapon is looked for. A weapon model with a
    // gun tag replaces it; without one, only kind 18 can still go ahead.
    if (lob) {
        p = vec3d{0.0, 0.0, parent.fp_speed_factor()};
        d = vec3d{p.x + 0.7, p.y, p.z + 0.7};
    }
    const dvModel* const weapon = parent.fp_weapon_model();
    if (weapon == nullptr)
        return lob;
    vec3d start;
    vec3d end;
    if (!model_find_tag(weapon, start, end, TAG_GUN, weapon->worldMatrix))
        return lob;
    p = start;
    d = end;
    // Only the player's aimed shot follows the camera; other shots keep the direction of the
    // weapon model's tag.
    if (&parent == player_craft && kind == rounds_foot_aimed) {
        vec3d along;
        vec3d_sub(along, d, p);
        frame3d_rotate(along, fp_camera, along);
        vec3d_add(d, p, along);
    }
    return true;
}

dynamic* rounds_foot_bullet(dynamic& parent, ::region* where, int type, const vec3d& p, const vec3d& d)
{
    dynamic* const round = launch_light_object(where, type, parent);
    // Sets the orientation that launch_nose reads for the velocity below.
    dynamic::place_relative(parent, *round, p, d);
    round->speed_set = static_cast<float>(object_types[type].vmax);
    vec3d push;
    vec3d_scale(push, launch_nose(*round), round->speed_set);
    vec3d_add(round->vel, parent.vel, push);
    // A person standing on a live object moves with it, so the bullet gets that object's velocity
    // as well.
    if (parent.support != nullptr && (parent.support->flags & DYN_FLAG_LIVE) != 0)
        vec3d_add_assign(round->vel, parent.support->vel);
    // The player's reach comes from the round's type, that of others from their own class.
    const int32_t range = &parent == player_craft ? object_types[type].gun_range : parent.objdef->gun_range;
    round->life_ms = launch_flight_ms(range, round->speed_set);
    if (!launch_into_statics(where, round))
        return nullptr;
    if (debug_log != nullptr && debug_level >= 3)
        std::fprintf(debug_log, "%s gunfire\n", object_display_name(&parent));
    return round;
}

dynamic* rounds_foot_thrown(dynamic& parent, ::region* where, int type, dynamic* target, const vec3d& p,
                            const vec3d& d)
{
    // Thrown objects are full objects with a target, so they go in through insert_object like a
    // missile and not into the statics.
    dynamic* const thrown = launch_toward(parent, where, type, p, d, target);
    launch_warn_target(target);
    where->insert_object(thrown, target);
    launch_report(*thrown, parent, target);
    return thrown;
}

}  // namespace

dynamic* launch_gun_round(dynamic& parent, ::region* where, int index, dynamic* target)
{
    const objdef& def = *parent.objdef;
    const tag_vector* const tag = launch_tag(def.gun_tags, def.gun_count, index);
    if (tag == nullptr || parent.guns == nullptr)
        return nullptr;
    // Added before the type and aim are checked, so a beam or a shot that comes to nothing also
    // counts. Outside the player's fleet two frame times are added: a gun charge of 200 with a 30
    // ms frame adds 260.
    parent.gun_charge += def.gun_charge + (parent.in_player_fleet() ? 0 : 2 * frame_ms);
    gun& record = parent.guns[index];
    const int type = record.ammo;
    if (!launch_type_valid(type))
        return nullptr;
    vec3d p = tag->start;
    vec3d d = tag->end;
    // A beam also ends in null, so a null result does not mean that the gun did nothing.
    if (rounds_is_beam(type)) {
        rounds_gun_beam(parent, record, type, p, d);
        return nullptr;
    }
    // Replaces the tag's points with the real aim. They stay in the parent's frame, as
    // place_relative and the flash need them.
    if (!rounds_gun_aim(parent, index, target, p, d))
        return nullptr;

    dynamic* const round = launch_light_object(where, type, parent);
    round->speed_set = static_cast<float>(object_types[type].vmax);
    round->life_ms = launch_flight_ms(def.gun_range, round->speed_set);
    // Has to precede rounds_gun_velocity, which takes the direction from the placed round.
    dynamic::place_relative(parent, *round, p, d);
    rounds_gun_velocity(*round, parent);
    // The round is already released when this fails. The flash, the sound, the cloak and the jink
    // come after it, so they happen only for a round that exists.
    if (!launch_into_statics(where, round))
        return nullptr;

    rounds_flash(parent, type, objdef_gun_flash_scale(parent.objdef_index), p, d);
    // Only gun 0 makes the sound, so guns fired together are heard once.
    if (&parent == player_craft && index == 0) {
        const char* const sound = rounds_player_gun_sound(parent);
        if (sound != nullptr)
            play_object_sound(&parent, sound);
    }
    if (debug_log != nullptr && debug_level >= 3)
        std::fprintf(debug_log, "%s gunfire\n", object_display_name(&parent));
    parent.cloak_disturbed();
    // A null target is fine here; start_jink checks it.
    dynamic::start_jink(target);
    return round;
}

dynamic* launch_turret_round(dynamic& parent, ::region* where, int kind, int index, dynamic* target)
{
    const objdef& def = *parent.objdef;
    const tag_vector* const tag = launch_tag(def.turret_tags, def.turret_count, index);
    if (tag == nullptr || parent.turrets == nullptr)
        return nullptr;
    turret& record = parent.turrets[index];
    if (!launch_type_valid(record.ammo))
        return nullptr;
    // Both kinds of shot aim with world points, so the muzzle is converted here. The flash further
    // down takes the tag's points in the parent's frame.
    const vec3d p = launch_world_point(parent, tag->start);
    dynamic* const round = kind == rounds_kind_barrel ? rounds_barrel_shot(parent, where, index, p)
                                     : rounds_aimed_shot(parent, where, record, p, target);
    if (round == nullptr)
        return nullptr;
    // A range of 5000 at speed 1000 gives 5000 + 500 = 5500 ms.
    round->life_ms = launch_flight_ms(def.gun_range, round->speed_set) + rounds_turret_extra_ms;
    frame3d_orthonormalize(round->orient);
    // Read after the frame is made orthonormal, so the nose has unit length and the round its
    // exact speed. Unlike a gun round, it gets nothing of the parent's velocity.
    vec3d_scale(round->vel, launch_nose(*round), round->speed_set);
    if (!launch_into_statics(where, round))
        return nullptr;
    rounds_flash(parent, record.ammo, objdef_turret_flash_scale(parent.objdef_index), tag->start, tag->end);
    if (debug_log != nullptr && debug_level >= 2)
        std::fprintf(debug_log, "%s turret open fire\n", object_display_name(&parent));
    parent.cloak_disturbed();
    return round;
}

dynamic* launch_on_foot(dynamic& parent, ::region* where, int kind, int index, dynamic* target,
                        const char* model_file, float scale)
{
    // Added before the type and aim are known, so a failed shot counts too.
    parent.gun_charge += parent.objdef->gun_charge;
    const int type = launch_type_by_model(model_file);
    vec3d p;
    vec3d d;
    // p and d have no values until rounds_foot_aim returns true.
    if (type == 0 || !rounds_foot_aim(parent, kind, p, d))
        return nullptr;
    // Here the index picks a flash and not a gun: 0 shows none, 1 to 6 give kinds 4 to 9, and 7
    // starts again at 4.
    if (index != 0)
        parent.add_muzzle_flash(p, d, scale, (index - 1) % rounds_foot_flash_kinds + rounds_foot_flash_first);
    // Kinds 15 and 16 fire bullets, which carry no target; 17 and 18 throw a full object at the
    // target.
    if (kind <= rounds_foot_light_last)
        return rounds_foot_bullet(parent, where, type, p, d);
    return rounds_foot_thrown(parent, where, type, target, p, d);
}
