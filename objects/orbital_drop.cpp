/*
 * Carries an orbital strike from release to crater. orbital_drop places the munition high above
 * its entry point and turns the view to it, then ots_descent moves it a little each step and
 * compares its altitude with the blast range. Close to the ground drop_strike destroys what is in
 * range, may end the planet, and removes the munition. The fall works on the shared motion scratch
 * vectors, and crash_camera_state records its stage for the view.
 */
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/guided_munitions.h"
#include "objects/motion_scratch.h"
#include "sound/frame_sound.h"
#include "terrain/ground_probe.h"
#include "terrain/planet_damage.h"
#include "terrain/pte_planet_load.h"
#include "world/group_members.h"
#include "world/region_tios.h"
#include "world/tacops_state.h"

namespace {

constexpr int drop_view_external = 31;
constexpr int drop_view_tactical_map = 32;
constexpr int drop_camera_over_impact = 4;
constexpr float drop_camera_start_distance = 45.72f;
// The fall starts this high above twice the blast range (50,000 ft).
constexpr double drop_start_height = 15240.0;
// A strike goes off this close to the ground (50 ft), or nearer if its blast is smaller.
constexpr double drop_burst_height = 15.24;
constexpr uint32_t drop_nose_down = 0xC0000000u;
constexpr uint8_t drop_planet_killer = 10;
constexpr int drop_sound_pan = 0;
constexpr float drop_sound_volume = 0.9f;

// ots_descent moves through these in order and advances only from the value directly before, so a
// camera in some other state is left alone.
enum : int { drop_camera_falling = 1, drop_camera_near = 2, drop_camera_struck = 3 };

// The object stands for a group member: the member is gone for good.
void drop_member_gone(dynamic& object)
{
    if (object.group_member == nullptr)
        return;
    object.group_member->flags |= GROUP_MEMBER_GONE;
    object.group_member->flags &= ~GROUP_MEMBER_HELD;
}

void drop_watch_the_fall(const dynamic& munition)
{
    // Tested before view_mode is overwritten below, since the old value tells whether the tactical
    // map has to be closed.
    if (view_mode == drop_view_tactical_map)
        tacops_exit();
    external_view_on = 1;
    if (player_craft != nullptr)
        player_craft->fp_weapon_attached = 0;
    view_mode = drop_view_external;
    view_yaw = 0;
    view_roll = 0;
    view_pitch = 0;
    // The height is provisional: ots_descent replaces z with the ground height as it goes.
    impact_point = munition.entry_point;
    external_view_mode = drop_camera_over_impact;
    viewed_object = nullptr;
    viewed_region = munition.region;
    external_view_distance = drop_camera_start_distance;
    camera_far_distance = 2.0f * munition.motion_def->max_range;
    crash_camera_state = drop_camera_falling;
}

// Everything strictly within the blast range of the ground point is destroyed, credited to the
// command craft.
void drop_blast(const dynamic& munition, double ground)
{
    const ::objdef& type = *munition.motion_def;
    screen_flash(1);
    play_sound("EXPLODE_PLANET3.WAV", nullptr, nullptr, drop_sound_pan, drop_sound_volume, 0);
    // The centre takes the ground height found by the descent, not the z of the entry point, so
    // range is measured from where the munition goes off.
    const vec3d point{munition.entry_point.x, munition.entry_point.y, ground};
    for (dynamic* object = munition.region->objects; object != nullptr;) {
        // Taken before kill, so the walk does not depend on the state in which kill leaves the
        // object.
        dynamic* const next = object->next;
        vec3d offset;
        // The munition is in the same list and must be skipped, because drop_strike goes on using
        // it.
        if (object != &munition && vec3d_shorter_than(vec3d_sub(offset, object->pos, point), type.max_range)) {
            drop_member_gone(*object);
            object->kill(&craft_slots[0], false, "OTS Weapon");
        }
        object = next;
    }
}

void drop_clear_tios(::region& where)
{
    for (TIO* tio = where.tios; tio != nullptr;) {
        // Read first because the entry is deleted before the loop moves on.
        TIO* const next = tio->next;
        dynamic* const object = tio->object;
        if (object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0) {
            drop_member_gone(*object);
            // Cleared only after drop_member_gone, which needs the link to mark the member.
            object->group_member = nullptr;
            object->vanish();
        }
        delete tio;
        tio = next;
    }
    where.tios = nullptr;
}

// The planet goes, and with it everything on it: crews and the player's craft die, the rest
// simply goes.
void drop_destroy_planet(const dynamic& munition)
{
    ::region& where = *munition.region;
    where.flags |= REGION_PLANET_DESTROYED;
    // Zero-filled, and the copy stops one short of the end, so the name stays terminated even when
    // it is cut at 259 characters.
    char name[260] = {};
    const char* const source = where.name != nullptr ? where.name : "";
    // The cast to unsigned char matters: tolower is undefined for negative values, which plain
    // char can hold.
    for (std::size_t i = 0; i + 1 < sizeof name && source[i] != '\0'; ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(source[i])));
    pte2DestroyPlanet(name);
    for (dynamic* object = where.objects; object != nullptr;) {
        dynamic* const next = object->next;
        if (object != &munition) {
            if (object->in_player_fleet() || object->crew_index >= 0)
                object->kill(nullptr, false, "RANDOM Weapon");
            else
                object->vanish();
        }
        object = next;
    }
    // The TIO walk reads the flags of the objects it points to, so it has to come before the dead
    // are purged from the region.
    drop_clear_tios(where);
    where.purge_dead(false);
}

// At the ground: the first arrival blasts (and may end the planet); the munition then goes and
// leaves its crater.
void drop_strike(dynamic& munition, double ground)
{
    const ::objdef& type = *munition.motion_def;
    // The flag is set before the blast, so the destruction happens once even if this is reached
    // again.
    if ((munition.coll_flags & COLL_ORBITAL_STRUCK) == 0) {
        munition.coll_flags |= COLL_ORBITAL_STRUCK;
        drop_blast(munition, ground);
        if (type.subtype == drop_planet_killer)
            drop_destroy_planet(munition);
    }
    // Comes after the blast and the planet's end, both of which still read the munition and its
    // region.
    munition.vanish();
    vec3d_clear(munition.vel);
    munition.speed = 0.0f;
    pte_add_crater(munition.region, munition.entry_point.x, munition.entry_point.y, munition.entry_point.z,
                   type.max_range);
}

}  // namespace

void orbital_drop(dynamic& munition)
{
    const ::objdef& type = *munition.motion_def;
    munition.set_target(nullptr);
    munition.order = ORDER_OTS_TARGET_LOCK;
    // The strike moves to the end of its region's list.
    if (::region* const where = munition.region) {
        where->remove_object(&munition, false);
        where->insert_object(&munition, nullptr);
    }
    munition.speed = 0.0f;
    // ots_descent keeps only the direction of this vector and sets its length anew each step, so
    // it must not be zero, and the 10 does not fix the speed of the fall.
    vec3d_set(munition.vel, 10.0, 0.0, 0.0);
    frame3d_identity(munition.orient);
    frame3d_rotate_y(munition.orient, drop_nose_down);
    // A blast range of 1000 starts the fall at 17240, which leaves 15240 to cover over ground at
    // height 0 before altitude drops to twice the range.
    const vec3d start{munition.entry_point.x, munition.entry_point.y, 2.0 * type.max_range + drop_start_height};
    munition.set_position(start);
    // The descent advances motion_vec_a, so it has to start from the same point as the position.
    motion_vec_a = start;

    drop_watch_the_fall(munition);
    if (type.subtype == drop_planet_killer)
        crash_violation_pending = 1;
    play_sound("TWEET.WAV", nullptr, nullptr, drop_sound_pan, drop_sound_volume, 0);
}

void dynamic::ots_descent(int ms)
{
    effects_start();
    if (ai_state == AI_STATE_HALT)
        return;
    const ::objdef& type = *motion_def;
    // A negative camera state selects the cruise speed; the stages set in this code are positive
    // and give the maximum speed.
    const int v = crash_camera_state < 0 ? type.vcruise : type.vmax;
    // The frame time enters twice: the fall of one frame is v (ms / 1000)^2 m.
    vec3d step;
    // With v at 10000 and a step of 20 ms, vel gets a length of 200 and the munition moves 4 m.
    vec3d_scale(vel, vec3d_normalize(step, vel), static_cast<float>(v * ms * 0.001));
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, vel, static_cast<float>(ms * 0.001)));
    motion_vec_c = entry_point;

    // Ground below zero counts as zero, so over such terrain altitude is measured from height 0.
    const double ground = std::max(pte_height_at(motion_vec_a), 0.0f);
    impact_point.z = ground;
    const double altitude = motion_vec_a.z - ground;
    // Altitude alone is not enough: terrain_hit must also be set before the later stages can
    // begin.
    if (terrain_hit == 0 || altitude >= 2.0 * type.max_range)
        return;
    if (crash_camera_state == drop_camera_falling)
        crash_camera_state = drop_camera_near;
    if (gun_charge != 0)
        gun_charge = std::max(gun_charge - frame_ms, 0);
    // The smaller limit decides: a range of 1000 goes off below 15.24, a range of 10 below 10. One
    // long step can pass both camera stages in the same call.
    if (altitude >= type.max_range || altitude >= drop_burst_height)
        return;
    if (crash_camera_state == drop_camera_near)
        crash_camera_state = drop_camera_struck;
    drop_strike(*this, ground);
}
