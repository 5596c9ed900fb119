/*
 * Turns events in the world into runs of the script blocks that wait for them. An entry point
 * drops events it cannot use, changes the object's group flag where the event has one, and then
 * hands script_run_blocks a test of the block's operands against the event. Some events reach only
 * the object's own blocks, others those of other objects as well. The flag changes first, so the
 * blocks run with the new state in place. Since a block can take objects out of the world, walks
 * over all objects that still need the event's object check that it is present.
 */
#include "mission/script_triggers.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_dispatch.h"
#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "mission/script_run_state.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

int16_t trigger_operand(const uint8_t* block, int offset)
{
    return script_int16(block, offset);
}

// The block's id operand at 3 names the object, seen from the block's owner.
bool trigger_names(const dynamic& owner, const dynamic* object, const uint8_t* block)
{
    return script_id_matches(&owner, object, trigger_operand(block, 3));
}

// The object's own blocks run with it as context, then every other object's with their owner as
// context; the walk stops when a block takes the object out of the world, as later matches
// would read it.
template <class Match>
void trigger_own_then_all(dynamic& object, uint8_t trigger, const Match& match)
{
    // Taken before the object's own blocks run, because these may already remove it; the presence
    // check of the walk compares against this count.
    const uint32_t releases = dynamic_release_count;
    script_run_blocks(object, trigger, script_blocks_run::all, &object,
                      [&](const uint8_t* block) { return match(object, block); });
    script_for_each_object(
        [&](dynamic& owner) {
            // The object's own blocks have had their turn above and would run twice without this
            // test.
            if (&owner != &object)
                script_run_blocks(owner, trigger, script_blocks_run::all, &owner,
                                  [&](const uint8_t* block) { return match(owner, block); });
        },
        [&] { return script_object_present(&object, releases); });
}

// A killer, craft or other second object: the id at 5 is "any" or names it.
bool trigger_second_named(const dynamic& owner, const dynamic* second, const uint8_t* block)
{
    // "Any" is tested first, so such a block matches even when there is no second object, as with
    // a destruction that has no killer.
    const int id = trigger_operand(block, 5);
    return id == SCRIPT_ID_ANY || script_id_matches(&owner, second, id);
}

// Mines are left out on purpose of the test: a hostile mine still keeps a region from being clear,
// while other munitions do not. An object without a definition does not count as a munition.
bool trigger_is_munition(const dynamic& object)
{
    return object.objdef != nullptr && (object.objdef->flags & OBJDEF_FLAG_MUNITION) != 0 &&
           object.objdef->type != OBJTYPE_MINE;
}

// The region a region-clear block watches; null, with a line, for an index outside the table.
const region* trigger_watched_region(const uint8_t* block)
{
    const int index = trigger_operand(block, 3);
    // One past the last region is refused here; it does not stand for the owner's region as it
    // does in script_region_operand.
    if (index >= 0 && index < region_count)
        return &regions[index];
    script_log("SCRIPT ERROR: region clear of region %d outside the %d regions\n", index, region_count);
    return nullptr;
}

}  // namespace

// Script id 0 is never active, whatever the group flags hold.
bool script_object_active(const dynamic* object)
{
    return object != nullptr && object->script_id != 0 &&
           script_group_flags_test(SCRIPT_GROUP_ACTIVE, object->get_script_id()) != 0;
}

// An empty region, or one with nothing but munitions in it, counts as clear.
bool region_has_no_hostiles(const region& where, const dynamic* object)
{
    for (const dynamic* other = where.objects; other != nullptr; other = other->next) {
        if (trigger_is_munition(*other))
            continue;
        // Asked in both directions, so hostility on one side is enough.
        if (is_hostile(other, object, false) || is_hostile(object, other, false))
            return false;
    }
    return true;
}

void script_fire_first_update(dynamic* object)
{
    if (object != nullptr)
        script_run_blocks(*object, SCRIPT_ON_FIRST_UPDATE, script_blocks_run::all, object,
                          [](const uint8_t*) { return true; });
}

// Another object's block runs with the activated object as its context.
void script_fire_activated(dynamic* object)
{
    if (object == nullptr)
        return;
    script_group_flags_set(SCRIPT_GROUP_ACTIVE, object->get_script_id());
    const uint32_t releases = dynamic_release_count;
    script_for_each_object(
        [object](dynamic& owner) {
            // "First" limits each owner to one block; the walk still goes on to the other owners.
            script_run_blocks(owner, SCRIPT_ON_ACTIVATED, script_blocks_run::first, object,
                              [&](const uint8_t* block) { return trigger_names(owner, object, block); });
        },
        [&] { return script_object_present(object, releases); });
}

// Sets no group flag and gives the object's own blocks no precedence. Each block runs with its
// owner as context, not the attacked object as in script_fire_activated.
void script_fire_under_attack(dynamic* object)
{
    if (object == nullptr)
        return;
    const uint32_t releases = dynamic_release_count;
    script_for_each_object(
        [object](dynamic& owner) {
            script_run_blocks(owner, SCRIPT_ON_UNDER_ATTACK, script_blocks_run::first, &owner,
                              [&](const uint8_t* block) { return trigger_names(owner, object, block); });
        },
        [&] { return script_object_present(object, releases); });
}

// Only the first block over the whole region runs, so two scripts watching the same crossing do
// not both act; the walk ends with that run, so the region's list is walked directly.
void script_fire_damage_level(dynamic* object, int old_level, int new_level)
{
    if (object == nullptr || object->region == nullptr)
        return;
    for (dynamic* owner = object->region->objects; owner != nullptr; owner = owner->next) {
        const bool ran = script_run_blocks(*owner, SCRIPT_ON_DAMAGE_LEVEL, script_blocks_run::first, owner,
            [&](const uint8_t* block) {
                const int threshold = static_cast<int8_t>(block[5]);
                // Matches only a fall onto or through the threshold. With a threshold of 50, going
                // from 80 to 50 matches; going on from 50 to 40 does not, as the old level is no
                // longer above it. A rising level never matches.
                return old_level > threshold && threshold >= new_level && trigger_names(*owner, object, block);
            });
        if (ran)
            return;
    }
}

void script_fire_reach(dynamic* object, int reach_id, int flag)
{
    // Only the last reach id is remembered: 3, 3 signals once, but 3, 4, 3 signals three times.
    if (object == nullptr || reach_id < 0 || reach_id == object->script_fire_word)
        return;
    // Stored before the blocks run, so a block that leads to the same reach again does not signal
    // it a second time, and the object is not written to after a block that may have removed it.
    object->script_fire_word = reach_id;
    script_log("signalling reach id: %d for %s\n", reach_id, object_display_name(object));
    const int16_t id = static_cast<int16_t>(reach_id);
    script_run_blocks(*object, SCRIPT_ON_REACH, script_blocks_run::all, object, [&](const uint8_t* block) {
        // The flag is compared as a byte, so a flag of -1 matches a block that holds 255.
        return block[3] == static_cast<uint8_t>(flag) && script_int16(block, 4) == id;
    });
}

void script_fire_region_change(dynamic* object, int region_index)
{
    if (object == nullptr || region_index < 0)
        return;
    // At most one of the object's own blocks runs, even if several name the region; other objects'
    // blocks are not asked.
    script_run_blocks(*object, SCRIPT_ON_REGION_CHANGE, script_blocks_run::first, object,
                      [&](const uint8_t* block) { return trigger_operand(block, 3) == region_index; });
}

void script_fire_destroyed(dynamic* object, dynamic* killer)
{
    if (object == nullptr)
        return;
    script_group_flags_set(SCRIPT_GROUP_DESTROYED, object->get_script_id());
    // The object must fit the id at 3 and the killer the id at 5, both seen from the block's
    // owner.
    trigger_own_then_all(*object, SCRIPT_ON_DESTROYED, [&](const dynamic& owner, const uint8_t* block) {
        return trigger_names(owner, object, block) && trigger_second_named(owner, killer, block);
    });
}

void script_fire_target_reached(dynamic* target, dynamic* arriving)
{
    if (target == nullptr)
        return;
    // The flag goes to the target, not to the arriving object, which is only matched against the
    // block's second id.
    script_group_flags_set(SCRIPT_GROUP_TARGET_REACHED, target->get_script_id());
    trigger_own_then_all(*target, SCRIPT_ON_TARGET_REACHED, [&](const dynamic& owner, const uint8_t* block) {
        return trigger_names(owner, target, block) && trigger_second_named(owner, arriving, block);
    });
}

void script_fire_disabled(dynamic* object)
{
    if (object == nullptr)
        return;
    script_group_flags_set(SCRIPT_GROUP_DISABLED, object->get_script_id());
    trigger_own_then_all(*object, SCRIPT_ON_DISABLED, [&](const dynamic& owner, const uint8_t* block) {
        return trigger_names(owner, object, block);
    });
}

void script_fire_removed(dynamic* object)
{
    if (object == nullptr)
        return;
    // Cleared before the blocks run, so script_object_active already denies the object while its
    // removal is being handled.
    script_group_flags_clear(SCRIPT_GROUP_ACTIVE, object->get_script_id());
    trigger_own_then_all(*object, SCRIPT_ON_REMOVED, [&](const dynamic& owner, const uint8_t* block) {
        return trigger_names(owner, object, block);
    });
}

// Runs at every tick while the region stays clear.
void script_fire_region_clear()
{
    // No presence check is needed, as no single object has to last through the walk. Hostility is
    // judged from each owner's side, so one region can be clear for one owner and not for another.
    script_for_each_object([](dynamic& owner) {
        script_run_blocks(owner, SCRIPT_ON_REGION_CLEAR, script_blocks_run::all, &owner, [&](const uint8_t* block) {
            const region* const watched = trigger_watched_region(block);
            return watched != nullptr && region_has_no_hostiles(*watched, &owner);
        });
    });
}

void script_fire_docked(dynamic* object, int16_t dock_target_id)
{
    // A negative target id is dropped before the flag is set, so the object is not marked as
    // docked either.
    if (object == nullptr || dock_target_id < 0)
        return;
    script_group_flags_set(SCRIPT_GROUP_DOCKED, object->get_script_id());
    script_run_blocks(*object, SCRIPT_ON_DOCKED, script_blocks_run::all, object,
                      [&](const uint8_t* block) { return trigger_operand(block, 3) == dock_target_id; });
}

void script_fire_landed(dynamic* object, int16_t key)
{
    if (object == nullptr)
        return;
    script_group_flags_set(SCRIPT_GROUP_LANDED, object->get_script_id());
    script_run_blocks(*object, SCRIPT_ON_LANDED, script_blocks_run::all, object, [&](const uint8_t* block) {
        const int16_t wanted = trigger_operand(block, 3);
        // A block with -1 takes every key; otherwise the key must be equal.
        return wanted == key || wanted == -1;
    });
}

void script_fire_left_map(dynamic* object, int16_t key)
{
    // Leaving the map sets the landed flag and runs the landed blocks too, so only the key can
    // tell a block which of the two happened.
    script_fire_landed(object, key);
}
