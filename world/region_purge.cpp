// Purging the dead, ageing the destroyed and freeing what a region holds.
#include <cstddef>
#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "effects/particle_removal.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "world/anomalies.h"
#include "world/collision_lookahead.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/group_members.h"
#include "world/object_groups.h"
#include "world/object_removal.h"
#include "world/region_objects.h"
#include "world/region_tios.h"

namespace {

constexpr int32_t stow_when_asleep = 0x100000;
constexpr int32_t static_kept_forever = -2;
constexpr int8_t status_references_cleared = 30;

// The orders of the last purge's walks over the objects and the statics, for each walk to fetch
// ahead: a purge reads little of each record, but the frame's other walks have pushed them all
// out of the cache by then.
collision_lookahead purge_order;
collision_lookahead purge_statics_order;

// These records belong to the craft slots, so the code here must never hand them to
// dynamic_release.
bool owned_by_craft_slot(const dynamic& object)
{
    return object.slot >= 0 && object.slot < craft_slot_count;
}

// Zero, also the answer for an object without a type, means that it cannot come back and
// purge_dead removes it for good.
int32_t respawn_minutes(const dynamic& object)
{
    // The type's rebuild time doubles as its respawn time.
    const objdef* const type = object.type_record();
    return type != nullptr ? type->dormant_ms : 0;
}

// A life of exactly 0 is still alive. A vanished object with dormant_ms left is only asleep, and a
// running settle countdown holds off either kind of death.
bool object_is_dead(const dynamic& object)
{
    const bool spent = object.life_ms < 0 || (object.status == STATUS_VANISHED && object.dormant_ms == 0);
    // fx_timer holds the settle countdown a beam-down starts.
    return spent && object.fx_timer == 0;
}

// Of the negative lives only -2 survives, so -1 is freed; a vanished static goes whatever its
// life.
bool static_is_kept(const dynamic& object)
{
    return (object.life_ms == static_kept_forever || object.life_ms >= 0) && object.status != STATUS_VANISHED;
}

void put_to_sleep(dynamic& object, int32_t minutes)
{
    object.dormant_ms = minutes * ms_per_game_minute;
    object.disabled = 1;
    const objdef* const type = object.type_record();
    if (type != nullptr && (type->flags & stow_when_asleep) != 0)
        object.status = STATUS_STOWED;
    else
        object.apply_damage_skin();
}

// A craft slot's record lives on; only what it owns for this flight goes.
void release_object(dynamic* object)
{
    // The pointers are nulled after the deletes because the record stays in use and must not keep
    // pointing at freed parts.
    if (owned_by_craft_slot(*object)) {
        delete object->items;
        object->items = nullptr;
        delete object->model_instance;
        object->model_instance = nullptr;
        return;
    }
    object->free_parts(false);
    dynamic_release(object);
}

void free_static(dynamic* object)
{
    // The effect is removed and its pointer cleared before the record is torn down, so nothing
    // later can reach it through the object.
    particle_system_remove(object->effect);
    object->effect = nullptr;
    object->free_parts(false);
    dynamic_release(object);
}

template <class Node>
void delete_chain(Node*& head)
{
    while (head != nullptr) {
        Node* const next = head->next;
        delete head;
        head = next;
    }
}

}  // namespace

// Walks both chains once. A dead object goes to sleep in place if respawn is set, its type has
// respawn minutes and its group member may return; otherwise it is unlinked and released. `kept`
// is the last object left in the chain, so the link to the current one is known without a search;
// null stands for the list head. Statics are never put to sleep.
void region::purge_dead(bool respawn)
{
    dynamic* kept = nullptr;
    dynamic* object = objects;
    std::size_t place = 0;
    while (object != nullptr) {
        collision_fetch(purge_order.step(place++, *object), *object, object->life_ms, object->status, object->next);
        if (!object_is_dead(*object)) {
            kept = object;
            object = object->next;
            continue;
        }
        const int32_t minutes = respawn_minutes(*object);
        if (respawn && !group_member_stays_gone(*object) && minutes != 0) {
            put_to_sleep(*object, minutes);
            kept = object;
            object = object->next;
            continue;
        }
        // Only an object with no respawn time marks its member as gone. One with, say, 5 minutes
        // that is removed because respawn is false leaves the flag alone.
        if (object->group_member != nullptr && minutes == 0)
            object->group_member->flags |= GROUP_MEMBER_GONE;
        region_unlink_object(*this, kept != nullptr ? &kept->next : &objects, true);
        release_object(object);
        object = kept != nullptr ? kept->next : objects;
    }
    purge_order.finish(place);

    place = 0;
    dynamic** link = &statics;
    while (*link != nullptr) {
        dynamic* const item = *link;
        collision_fetch(purge_statics_order.step(place++, *item), *item, item->life_ms, item->status, item->next);
        if (static_is_kept(*item)) {
            link = &item->next;
            continue;
        }
        *link = item->next;
        item->next = nullptr;
        remove_object_references(item, true);
        free_static(item);
    }
    purge_statics_order.finish(place);
    check_cycles();
}

void region::step_objects()
{
    for (dynamic* object = first_object(); object != nullptr; object = next_object()) {
        object->step_dying();
        // The wreck step writes the status byte too; both run.
        if ((object->flags & DYN_FLAG_LIVE) != 0)
            object->destroyed_step(frame_ms);
    }
}

void dynamic::step_dying()
{
    if (pause_count != 0 || (flags & DYN_FLAG_PLACED) == 0)
        return;
    if (status == STATUS_ACTIVE || status == STATUS_VANISHED || status == STATUS_STOWED)
        return;
    // The byte wraps: 127 goes to -128 and -1 to 0. Counting ends when it lands on one of the
    // resting states tested above.
    status = static_cast<int8_t>(static_cast<uint8_t>(status) + 1);
    // Tested for equality, so the references go on the step from 29 to 30 and not again on each
    // step after it.
    if (status == status_references_cleared) {
        contact_count = -1;
        remove_object_references(this, true);
    }
}

// Each loop moves the head on before it frees, so the region never lists a freed record. The
// scene's members stay allocated and lose just their model instances.
void region::free_lists()
{
    // First, while every object is still listed: nothing may keep pointing at a freed anomaly.
    region_free_anomalies(this);
    region_free_crater_marks(*this);
    region_free_surface_marks(*this);
    while (statics != nullptr) {
        dynamic* const item = statics;
        statics = item->next;
        item->next = nullptr;
        free_static(item);
    }
    while (objects != nullptr) {
        dynamic* const object = objects;
        objects = object->next;
        object->next = nullptr;
        if (debug_log != nullptr && debug_level > 2) {
            const char* const file = object->model_group != nullptr ? object->model_group->file_name : nullptr;
            std::fprintf(debug_log, "freeing %s\n", file != nullptr ? file : "");
        }
        // The record is only taken off the chain; unlike release_object, this leaves its items and
        // model instance in place.
        if (owned_by_craft_slot(*object))
            continue;
        object->free_parts(false);
        dynamic_release(object);
    }
    object_count = 0;
    delete_chain(tios);
    for (dynamic* member = scene != nullptr ? scene->instances : nullptr; member != nullptr; member = member->next) {
        delete member->model_instance;
        member->model_instance = nullptr;
    }
    next = nullptr;
}
