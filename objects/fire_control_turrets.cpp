// Turrets and missile tubes: each picks a target of its own among the object's contacts, keeps it
// while it can engage it and fires when it bears; and the ageing of the muzzle flashes.
#include <algorithm>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/fire_control.h"
#include "objects/launch_kinds.h"
#include "objects/type_tables.h"
#include "ship/weapon_arrays.h"
#include "sound/object_sounds.h"
#include "world/relations.h"

namespace {

constexpr int turrets_kind_aimed = 3;
constexpr int turrets_kind_tube = 4;
constexpr uint8_t turrets_ai_may_fire = 0x04;
// Either bit closes the tubes, for carriers too, unlike the region test in fire_control.
constexpr int16_t turrets_region_no_tubes = 0x100 | 0x200;
// Read from the flags of the ammunition's type, not from the turret or its owner.
constexpr int32_t turrets_beam_flag = 0x20000;
constexpr int32_t turrets_blocked_wait_ms = 500;
constexpr int32_t turrets_no_target_wait_ms = 300;
constexpr int32_t turrets_gun_pause_after_missile = 3000;
// The cosine of 60 degrees: a turret covers a cone reaching 60 degrees to each side of its axis.
constexpr float turrets_cone_cosine = 0.5f;
constexpr int turrets_right_angle = 1024;
// A walker never turns on mines, other walkers, naval units, ground vehicles or bases.
constexpr int16_t turrets_walker_type = 14;
constexpr int16_t turrets_walker_spares[] = {10, 14, 17, 18, 25};
// Contacts the tubes never pick: asteroids' kin and small craft of these type codes.
constexpr int16_t tubes_ignored_types[] = {7, 12, 10, 20};
// Capital ships whose beam turrets are heard.
constexpr int16_t turrets_heard_types[] = {24, 23, 21, 26};

// The array length is deduced, so a list can grow or shrink without a count to keep in step.
template <size_t N>
bool turrets_type_in(int16_t type, const int16_t (&list)[N])
{
    for (const int16_t listed : list) {
        if (listed == type)
            return true;
    }
    return false;
}

// The beam of a beam turret runs from the turret toward the target, as long as the turret's range.
void turrets_beam(const dynamic& object, turret& record, const tag_vector& tag, const dynamic& at)
{
    // The cross product with the vertical gives a level direction square to the target's nose;
    // scaled to its radius, aim_offset reaches from the centre out to the side of the hull.
    vec3d at_nose;
    frame3d_get_column(at_nose, at.orient, 0);
    vec3d_cross(record.aim_offset, at_nose, vec3d{0.0, 0.0, 1.0});
    vec3d_normalize(record.aim_offset, record.aim_offset);
    vec3d_scale_assign(record.aim_offset, at.radius);
    // The beam lasts as long as its ammunition type lives, and turret_control passes over the
    // turret until beam_ms is back at 0.
    record.beam_ms = object_types[record.ammo].life_ms;
    record.beam_start = launch_world_point(object, tag.start);
    vec3d reach;
    vec3d_sub(reach, at.orient.origin, record.beam_start);
    vec3d_normalize(reach, reach);
    // The length is the full gun range whatever the distance: with a range of 1000 and a target
    // 400 away, the beam runs 600 past it.
    vec3d_scale_assign(reach, static_cast<float>(object.objdef->gun_range));
    vec3d_add(record.beam_end, record.beam_start, reach);
}

// The type list comes first, so a ship outside it stays silent even under "ALL". The deploy state
// of slot 0 matters only when the setting is neither "ALL" nor "AT MY CRAFT".
bool turrets_beam_heard(const dynamic& object, const dynamic* at)
{
    if (!turrets_type_in(object.objdef->type, turrets_heard_types))
        return false;
    return npc_gun_sound_heard(at, craft_slots[0].deploy_state != 0);
}

// The turret fires at its target when it is within range.
void turrets_engage(dynamic& object, int n)
{
    turret& record = object.turrets[n];
    dynamic* const at = record.target;
    // Comes before the range test, so the player is warned from the moment a turret holds the
    // craft as its target, which can be at up to twice the gun range.
    fire_warn_player(object, at);
    // No wait is set here: the turret keeps its target and tries again on the next call.
    if (object.distance_between_hulls(at) >= object.objdef->gun_range)
        return;
    if ((object_types[record.ammo].flags & turrets_beam_flag) == 0) {
        // Something else in the line of fire holds the shot, and the turret pauses 500 ms before
        // testing the line again. Beam turrets skip this test.
        if (object.turret_line_target(n) != at) {
            record.wait_ms = turrets_blocked_wait_ms;
            return;
        }
        if (object.launch(object.region, turrets_kind_aimed, n, at, 0, nullptr, 1.0f, -1) != nullptr &&
            npc_gun_sound_heard(at, false))
            play_turret_sound(&object);
        return;
    }
    // On a command craft a turret with an efficiency of 0 gives no beam; turrets that launch
    // rounds are not checked for it here.
    if (object.is_command_craft() && cc_turret_efficiency(n) == 0)
        return;
    turrets_beam(object, record, object.objdef->turret_tags[n], *at);
    if (turrets_beam_heard(object, at))
        play_gun_sound(&object);
}

// Turret n itself is left out, so its own earlier target does not count as taken.
bool turrets_target_taken(const dynamic& object, int n, const dynamic* contact)
{
    for (int i = 0; i < object.objdef->turret_count; ++i) {
        if (i != n && object.turrets[i].target == contact)
            return true;
    }
    return false;
}

// A free contact the turret can engage, else the first it can engage (shared), else null.
dynamic* turrets_pick(const dynamic& object, int n)
{
    dynamic* shared = nullptr;
    // The order of the contact list decides. With contacts A and B and A held by another turret,
    // this one takes B; if it cannot engage B, it shares A.
    for (int c = 0; c < object.n_contacts && object.contacts != nullptr; ++c) {
        dynamic* const contact = object.contacts[c];
        if (!object.turret_can_engage(contact, n))
            continue;
        if (!turrets_target_taken(object, n, contact))
            return contact;
        if (shared == nullptr)
            shared = contact;
    }
    return shared;
}

// The null tests come first because the later ones read the contact and its objdef. A contact
// whose ai_flags carry the 0x04 bit is refused, and a strike order gives no exception to the
// hostility test.
bool tubes_contact_fits(const dynamic& object, const dynamic* contact)
{
    return contact != nullptr && (contact->flags & DYN_FLAG_LIVE) != 0 && contact->objdef != nullptr &&
           !objdef_is_munition(*contact->objdef) && !contact->is_person() &&
           !turrets_type_in(contact->objdef->type, tubes_ignored_types) && contact->cloak == 0 &&
           (contact->fx_flags & FX_UNTARGETABLE) == 0 && (contact->ai_flags & turrets_ai_may_fire) == 0 &&
           is_hostile(&object, contact, false);
}

// The angle between the tube's axis and the direction to the target is below a right angle.
bool tubes_bearing(const dynamic& object, const tag_vector& tag, const dynamic& at)
{
    // The axis runs from the tag's start to its end, both taken into world space, so it follows
    // the hull as it turns.
    const vec3d p = launch_world_point(object, tag.start);
    const vec3d d = launch_world_point(object, tag.end);
    vec3d axis;
    vec3d_sub(axis, d, p);
    vec3d_normalize(axis, axis);
    vec3d toward;
    vec3d_sub(toward, at.pos, p);
    vec3d_normalize(toward, toward);
    vec3d up;
    frame3d_get_column(up, object.orient, 2);
    int side = 0;
    return vec3d_turn_angle(axis, toward, up, side) < turrets_right_angle;
}

void tubes_fire(dynamic& object, int n, dynamic* at, missile_entry& entry)
{
    object.launch(object.region, turrets_kind_tube, n, at, entry.type, nullptr, 1.0f, -1);
    object.gun_charge = turrets_gun_pause_after_missile;
    object.tubes[n].reload_ms = object.objdef->reload_ms;
    --entry.count;
    if (object.in_player_fleet())
        craft_empty_weapon_slots(object.slot);
    // The other tubes begin their locks afresh, which spaces the launches out; fire_missiles only
    // halves them. The firing tube keeps its clock and target and is held by reload_ms.
    for (int k = 0; k < object.objdef->tube_count; ++k) {
        if (k != n)
            object.tubes[k].acquire_ms = 0;
    }
}

}  // namespace

// Serves both to keep a target and to pick a new one, so a target is dropped by the same rules
// that would refuse it. A null target or a turret index out of range gives false, which lets
// callers pass an empty record.
bool dynamic::turret_can_engage(const dynamic* at, int turret_index) const
{
    if (at == nullptr || objdef == nullptr || turret_index < 0 || turret_index >= objdef->turret_count ||
        objdef->turret_tags == nullptr || at->objdef == nullptr)
        return false;
    if (objdef->type == turrets_walker_type && turrets_type_in(at->objdef->type, turrets_walker_spares))
        return false;
    if ((at->flags & DYN_FLAG_LIVE) == 0 || at->status != STATUS_ACTIVE || (at->fx_flags & FX_UNTARGETABLE) != 0 ||
        at->cloak != 0 || at->fp_is_prone() || at->disabled != 0 || at->is_person())
        return false;
    // A stealthy object is passed over unless it belongs to the player's fleet.
    if (at->stealth != 0 && !at->in_player_fleet())
        return false;
    // Twice the range at which turrets_engage fires: with a gun range of 1000 a target is held at
    // 1999, but the shot waits until it is closer than 1000.
    if (distance_between_hulls(at) >= 2 * objdef->gun_range)
        return false;
    const bool strike = order == ORDER_STRIKE && order_target == at;
    // Hostility is asked from the target's side toward this object, the reverse of the order used
    // in fire_control.
    if (!is_hostile(at, this, strike))
        return false;
    const tag_vector& tag = objdef->turret_tags[turret_index];
    const vec3d p = launch_world_point(*this, tag.start);
    vec3d axis;
    vec3d_sub(axis, launch_world_point(*this, tag.end), p);
    vec3d_normalize(axis, axis);
    vec3d toward;
    vec3d_sub(toward, at->pos, p);
    vec3d_normalize(toward, toward);
    // Both vectors have unit length, so the dot product is the cosine of the angle off the axis;
    // exactly 60 degrees is already outside.
    return vec3d_dot(axis, toward) > turrets_cone_cosine;
}

// Each turret goes through the same cycle on its own: wait out its timers, test the target it
// holds, then either engage it or look for another. Targets held by other turrets influence the
// choice through turrets_pick.
void dynamic::turret_control()
{
    if (fire_controller_idle(*this) || objdef == nullptr || turrets == nullptr || objdef->turret_count <= 0)
        return;
    for (int n = 0; n < objdef->turret_count; ++n) {
        turret& record = turrets[n];
        // Any one timer still running skips the turret completely, so its target is not tested
        // again until all three are 0.
        if (record.wait_ms != 0 || record.recharge != 0 || record.beam_ms != 0)
            continue;
        if (turret_can_engage(record.target, n)) {
            turrets_engage(*this, n);
            continue;
        }
        record.target = nullptr;
        // A target picked here is not fired at yet; the next call tests it again and engages it.
        record.target = turrets_pick(*this, n);
        // Spares the search through the contacts for 300 ms when it has just found nothing.
        if (record.target == nullptr)
            record.wait_ms = turrets_no_target_wait_ms;
    }
}

// An empty tube first picks a target through tube_engage with mode 1; later calls use mode 0 to
// run the lock and fire. Unlike fire_controller_idle, the gate here does not look at ai_flags.
void dynamic::tube_control()
{
    if (region == nullptr || (region->flags & turrets_region_no_tubes) != 0 || anomaly != nullptr ||
        (hold_fire & 1) != 0 || status != STATUS_ACTIVE || disabled != 0 || objdef == nullptr || tubes == nullptr)
        return;
    for (int n = 0; n < objdef->tube_count; ++n) {
        if (tubes[n].reload_ms != 0)
            continue;
        if (tubes[n].target != nullptr) {
            tube_engage(n, tubes[n].target, 0);
            continue;
        }
        // Ends as soon as tube_engage has stored a target. A contact it refuses leaves the target
        // null, and the search goes on.
        for (int c = 0; c < n_contacts && contacts != nullptr && tubes[n].target == nullptr; ++c) {
            dynamic* const contact = contacts[c];
            if (!tubes_contact_fits(*this, contact))
                continue;
            // Given for each contact that fits, before the tube has checked range, bearing or
            // missile kind.
            fire_warn_player(*this, contact);
            tube_engage(n, contact, 1);
        }
    }
}

// With a nonzero mode it only claims the target; with 0 it works on the lock. In both, the first
// missile kind that suits decides, and when none does the tube ends up without a target.
void dynamic::tube_engage(int tube_index, dynamic* at, int mode)
{
    if (objdef == nullptr || tubes == nullptr || tube_index < 0 || tube_index >= objdef->tube_count ||
        objdef->tube_tags == nullptr)
        return;
    tube& record = tubes[tube_index];
    if (at != nullptr && at->status == STATUS_ACTIVE && at->disabled == 0 && missile_load != nullptr) {
        const float range = static_cast<float>(distance_between_hulls(at));
        for (int j = 0; j < n_missile_kinds; ++j) {
            missile_entry& entry = missile_load[j];
            if (entry.count <= 0 || !tube_can_engage(entry.type, at))
                continue;
            const ::objdef& missile = object_types[entry.type];
            // Here the range limits themselves are allowed, unlike in fire_missiles. The bearing
            // does not depend on the missile kind, so a target outside the tube's half-space fails
            // for all of them.
            if (range < missile.min_range || range > missile.max_range ||
                !tubes_bearing(*this, objdef->tube_tags[tube_index], *at))
                continue;
            if (mode != 0) {
                record.target = at;
                record.acquire_ms = 0;
                return;
            }
            // A clock of 0 means not started. Set to 1, it meets a lock-on time of 0 or 1 in this
            // same call.
            if (record.acquire_ms == 0)
                record.acquire_ms = 1;
            // The warning counter rises on each call while a lock on the player's craft is held,
            // not just once at its start.
            craft_control* const control = at == player_craft ? craft_control_of(at) : nullptr;
            if (control != nullptr)
                ++control->warn_missile_lock;
            // The lock is complete once the clock reaches the type's lock-on time.
            if (record.acquire_ms >= missile.acquire_ms)
                tubes_fire(*this, tube_index, at, entry);
            // Returns with the lock unfinished too, so target and clock survive to the next call.
            return;
        }
    }
    // Reached when the target is gone or disabled, or when no loaded kind suits its type, range
    // and bearing. Clearing both sends the tube back to the contact search.
    record.acquire_ms = 0;
    record.target = nullptr;
}

void dynamic::age_flash_list()
{
    // Holds the address of the pointer that leads to the current flash, so the head of the list is
    // unlinked in the same way as any other.
    timed_effect** link = &aux_list;
    while (*link != nullptr) {
        timed_effect* const flash = *link;
        // A frame longer than a flash's life would end it before it was ever drawn: a new flash
        // is kept for the one frame that shows it.
        const bool new_flash = flash->kind == muzzle_flash_record_kind && flash->life_ms == muzzle_flash_life_ms;
        // With a life of 100 and a frame of 200, a new flash gets max(-100, 1) = 1 and is drawn
        // once; the next pass no longer sees it as new and removes it.
        flash->life_ms = new_flash ? std::max(flash->life_ms - frame_ms, 1) : flash->life_ms - frame_ms;
        if (flash->life_ms > 0) {
            link = &flash->next;
            continue;
        }
        *link = flash->next;
        // The link was moved past the flash first, so the walk goes on from its successor without
        // reading freed memory. The list owns its entries.
        delete flash;
    }
}
