/*
 * Keeps a region's chains of objects: the scene's instances, the object list, the statics and the
 * TIOs. The first three are linked through the same next field, so an object can be in only one of
 * them at a time, and a walk runs through them in that order. Changes to the object list also
 * adjust the counts and region_list_edits, so the list must not be relinked by hand.
 */
#include "world/region_objects.h"

#include <cassert>
#include <cstdio>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "objects/dynamic.h"
#include "world/contact_list.h"
#include "world/object_groups.h"
#include "world/object_removal.h"
#include "world/region_index.h"
#include "world/region_tios.h"

namespace {

constexpr const char* cyclic_list_text = "Cyclic Dynamic List suspected\n";

dynamic* scene_head(const region& where)
{
    return where.scene != nullptr ? where.scene->instances : nullptr;
}

void count_scene_member(region& where, int delta)
{
    if (where.scene != nullptr)
        where.scene->instance_count = static_cast<int16_t>(where.scene->instance_count + delta);
}

bool list_holds(const dynamic* head, const dynamic* object)
{
    for (const dynamic* p = head; p != nullptr; p = p->next) {
        if (p == object)
            return true;
    }
    return false;
}

// Whether p->next is p or an object before p; only the list from head to p is searched.
bool links_backwards(const dynamic* head, const dynamic* p)
{
    // The search ends at p because check_cycles has already passed the links before it; with A, B,
    // C and C linked to B, it stops at B.
    for (const dynamic* q = head; q != p; q = q->next) {
        if (q == p->next)
            return true;
    }
    return p->next == p;
}

bool is_item_object(const region& where, const dynamic* object)
{
    for (int k = 0; k < where.item_count; ++k) {
        if (where.items[k].object == object)
            return true;
    }
    return false;
}

}  // namespace

bool region_is_nulspace(const region& where)
{
    return where.name != nullptr && strcasecmp(where.name, "NULSPACE") == 0;
}

// Starts the region's single walk, whose place is kept in iter_phase (0 scene, 1 objects, 2
// statics) and iter_current. Empty lists are skipped, so null means that all three are empty.
dynamic* region::first_object()
{
    // A walk that runs to its end leaves no current object; one still open here is being nested.
    assert(iter_current == nullptr && "nested walk of one region");
    iter_phase = 0;
    iter_current = scene_head(*this);
    if (iter_current != nullptr)
        return iter_current;
    iter_phase = 1;
    iter_current = objects;
    if (iter_current == nullptr) {
        iter_phase = 2;
        iter_current = statics;
    }
    return iter_current;
}

// Reads the link only when stepping, so the current object must stay linked until then, and
// objects appended during the walk are still met. At the end of a list it moves on to the next one
// that is not empty; after the statics it keeps returning null.
dynamic* region::next_object()
{
    if (iter_current != nullptr) {
        iter_current = iter_current->next;
        if (iter_current != nullptr)
            return iter_current;
    }
    if (iter_phase == 0) {
        iter_phase = 1;
        iter_current = objects;
    }
    if (iter_current == nullptr && iter_phase == 1) {
        iter_phase = 2;
        iter_current = statics;
    }
    return iter_current;
}

void region::insert_object(dynamic* object, dynamic* after)
{
    probe_coverage = 0;
    contact_count = -1;
    // Makes region_index::current fail, so the next search through the index builds the grid again
    // with this object in it.
    ++region_list_edits;
    object_count = static_cast<int16_t>(object_count + 1);
    count_scene_member(*this, 1);
    object->region = this;
    object->contact_slot = -1;
    // In other regions the object keeps the birth_region it came with.
    if (surface_kind == 0 && !region_is_nulspace(*this))
        object->birth_region = this;
    // The flags are read before the list is searched, so after must point to a readable object
    // even if it has left this region. An after that is not live or not in this list is ignored
    // and the object goes to the tail.
    if (after != nullptr && (after->flags & DYN_FLAG_LIVE) != 0 && list_holds(objects, after)) {
        object->next = after->next;
        after->next = object;
        return;
    }
    dynamic** link = &objects;
    while (*link != nullptr)
        link = &(*link)->next;
    object->next = nullptr;
    *link = object;
    check_cycles();
}

// Returns false without a scene and leaves the object untouched. Statics count as scene members
// but not in object_count, and they do not mark the object list as edited.
bool region::insert_static(dynamic* object)
{
    if (scene == nullptr)
        return false;
    count_scene_member(*this, 1);
    object->region = this;
    if (statics == nullptr) {
        object->next = nullptr;
        statics = object;
        return true;
    }
    dynamic* p = statics;
    // Stops at the first static of the same type, or at the tail. With types 3, 5, 5, 7, a new 5
    // goes behind the first 5, while a new 4 goes to the end.
    while (true) {
        // Statics of one type stay together.
        if (p->next != nullptr && p->objdef_index == object->objdef_index) {
            object->next = p->next;
            p->next = object;
            return true;
        }
        if (p->next == nullptr)
            break;
        p = p->next;
    }
    object->next = nullptr;
    p->next = object;
    return true;
}

void region::remove_object(dynamic* object, bool full)
{
    if (object == nullptr || objects == nullptr)
        return;
    probe_coverage = 0;
    dynamic** link = &objects;
    while (*link != nullptr && *link != object)
        link = &(*link)->next;
    if (*link != nullptr)
        region_unlink_object(*this, link, full);
}

// The link is the pointer that holds the object, either the list head or the previous object's
// next, and must not hold null. Afterwards it holds the following object, so a caller walking by
// links must not advance after a removal.
void region_unlink_object(region& where, dynamic** link, bool full)
{
    dynamic* const object = *link;
    where.probe_coverage = 0;
    *link = object->next;
    ++region_list_edits;
    where.object_count = static_cast<int16_t>(where.object_count - 1);
    count_scene_member(where, -1);
    object->next = nullptr;
    // By now the object is off the list and its next is null, so this call no longer finds it
    // there.
    remove_object_references(object, full);
    contact_count = -1;
}

void region::check_cycles()
{
    if (debug_log == nullptr)
        return;
    for (const dynamic* p = objects; p != nullptr; p = p->next) {
        if (!links_backwards(objects, p))
            continue;
        std::fputs(cyclic_list_text, debug_log);
        // With the head null, a later walk of this list ends at once instead of going round the
        // cycle.
        objects = nullptr;
        report_fatal_error(cyclic_list_text);
        shutdown_and_exit(1);
    }
}

// Returns the first item in table order whose zone holds the position, so the earlier of two
// overlapping zones wins.
region_item* region::item_near(const vec3d& pos) const
{
    for (int k = 0; items != nullptr && k < item_count; ++k) {
        region_item& item = items[k];
        // The zone's inner and outer edges, in percent of the item object's radius.
        const int inner_pct = item.value_a;
        const int outer_pct = item.value_b;
        const dynamic* const object = item.object;
        // An outer edge of 0 means no outer limit, but it gets past this test only with a negative
        // inner edge.
        if (object == nullptr || object->model_group == nullptr || outer_pct <= inner_pct)
            continue;
        const double r = static_cast<int>(object->radius);
        vec3d apart;
        vec3d_sub(apart, pos, object->pos);
        const double distance = vec3d_length(apart);
        // The radius is cut to a whole number first: with radius 250.7 and edges 50 and 200, the
        // zone runs from 125 to 500, both included.
        const bool inside_outer = outer_pct == 0 || distance <= r * outer_pct / 100;
        const bool outside_inner = inner_pct < 1 || distance >= r * inner_pct / 100;
        if (inside_outer && outside_inner)
            return &item;
    }
    return nullptr;
}

// An insertion sort that puts the largest view depth first. Depths 5, 9, 5 become 9, 5, 5, the two
// fives in their old order.
void region::sort_scene_by_depth(const frame3d& camera)
{
    if (scene == nullptr)
        return;
    dynamic* sorted = nullptr;
    dynamic* member = scene->instances;
    while (member != nullptr) {
        // Taken now because putting the member into the sorted chain overwrites its next.
        dynamic* const following = member->next;
        vec3d relative;
        vec3d_sub(relative, member->pos, view_origin);
        vec3d seen;
        frame3d_rotate(seen, camera, relative);
        member->view_depth = static_cast<float>(seen.z + camera.origin.z);
        // Before the first smaller depth: equal depths keep their order.
        dynamic** link = &sorted;
        while (*link != nullptr && (*link)->view_depth >= member->view_depth)
            link = &(*link)->next;
        member->next = *link;
        *link = member;
        member = following;
    }
    scene->instances = sorted;
}

// Puts the items' objects first, in item order. Instances S, B, T, A with items A, B become A, B,
// S, T.
void region::link_item_objects()
{
    if (scene == nullptr || items == nullptr || item_count <= 0)
        return;
    // The scene's other instances (a station's parts) stay chained behind the items' objects: the
    // scene owns them, and a chain without them would lose them.
    dynamic* others = nullptr;
    dynamic** others_link = &others;
    for (dynamic* member = scene->instances; member != nullptr; member = member->next) {
        if (!is_item_object(*this, member)) {
            *others_link = member;
            others_link = &member->next;
        }
    }
    *others_link = nullptr;
    // The others had to be gathered first: this loop overwrites the next links that lead to them.
    dynamic** link = &scene->instances;
    for (int k = 0; k < item_count; ++k) {
        if (items[k].object == nullptr)
            continue;
        *link = items[k].object;
        link = &items[k].object->next;
    }
    *link = others;
}

TIO* region::find_tio(int32_t id, int32_t key) const
{
    for (TIO* tio = tios; tio != nullptr; tio = tio->next) {
        if (tio->id == id && tio->key == key)
            return tio;
    }
    return nullptr;
}

// The list takes ownership: remove_tio deletes the TIO, so it must come from new. The newest
// stands first, and find_tio returns it before an older one with the same id and key.
void region::add_tio(TIO* tio)
{
    tio->next = tios;
    tios = tio;
}

// A TIO that is not in this list is neither unlinked nor deleted.
void region::remove_tio(TIO* tio)
{
    for (TIO** link = &tios; *link != nullptr; link = &(*link)->next) {
        if (*link == tio) {
            *link = tio->next;
            delete tio;
            return;
        }
    }
}

void region_insert_object(region* where, dynamic* object, dynamic* after)
{
    where->insert_object(object, after);
}

void region_remove_object(region* where, dynamic* object)
{
    where->remove_object(object, true);
}
