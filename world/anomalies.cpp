/*
 * Keeps each region's singly linked list of anomalies. Creation pushes a record at the head, the
 * transit count moves it from in transit to transit over, and removal takes out records in the
 * remove state, which the count itself never sets. Objects hold plain pointers into these lists,
 * so both freeing routes first detach the nodes, then clear the pointers in every region's objects
 * and every craft slot, and delete last.
 */
#include "world/anomalies.h"

#include <cstdio>
#include <new>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/jump_checks.h"

namespace {

// Compares addresses only, so it answers whether a pointer is in the chain without reading through
// it.
bool anomalies_chain_holds(const anomaly* chain, const anomaly* wanted)
{
    for (const anomaly* a = chain; a != nullptr; a = a->next) {
        if (a == wanted)
            return true;
    }
    return false;
}

// Moves the region's anomalies to be removed onto a chain of their own; returns it.
anomaly* anomalies_unlink_finished(region* where)
{
    anomaly* gone = nullptr;
    // link points at the pointer that leads to the current node, so the head and an inner node
    // unlink the same way. After an unlink it stays put, since it already leads to the next node.
    anomaly** link = &where->anomalies;
    while (*link != nullptr) {
        anomaly* const a = *link;
        if (a->state != ANOMALY_REMOVE) {
            link = &a->next;
            continue;
        }
        *link = a->next;
        // Pushing at the head reverses the order: removing A then B gives B, A. Only membership
        // matters to the passes that follow.
        a->next = gone;
        gone = a;
    }
    return gone;
}

// The travellers of the region come out: an idle hyperdrive starts recharging.
void anomalies_release_travellers(region* where, const anomaly* gone)
{
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (object->anomaly == nullptr || !anomalies_chain_holds(gone, object->anomaly))
            continue;
        object->anomaly = nullptr;
        const objdef* const type = object->type_record();
        // A recharge that is already running is left alone; only a zero timer gets the type's full
        // time.
        if (object->jump_recharge == 0 && type != nullptr)
            object->jump_recharge = type->jump_recharge_ms;
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s: %s leaving hyperspace\n", current_time_text(), object_display_name(object));
    }
}

void anomalies_forget_in(dynamic& object, const anomaly* gone)
{
    if (object.anomaly != nullptr && anomalies_chain_holds(gone, object.anomaly))
        object.anomaly = nullptr;
}

// An object that changed region in transit, or a stowed craft, must not keep a freed anomaly.
void anomalies_forget_everywhere(const anomaly* gone)
{
    for (int i = 0; i < region_count; ++i) {
        for (dynamic* object = regions[i].objects; object != nullptr; object = object->next)
            anomalies_forget_in(*object, gone);
    }
    // A craft that is also in a region's list is merely visited twice; the second visit finds
    // null.
    for (int i = 0; i < craft_slot_count; ++i)
        anomalies_forget_in(craft_slots[i], gone);
}

void anomalies_free_chain(anomaly* gone)
{
    while (gone != nullptr) {
        // The link has to be read before the delete, as it lives in the freed node.
        anomaly* const next = gone->next;
        delete gone;
        gone = next;
    }
}

}  // namespace

void anomaly::set_endpoints(dynamic* obj)
{
    if (state != ANOMALY_NEW)
        return;
    vec3d pos;
    vec3d goal;
    vec3d dir;
    // Without a geometry the state is still new, so a later call can try again. The state is not
    // advanced on success either; that is left to the caller.
    if (!jump_geometry(obj, pos, goal, dir))
        return;
    entry = jump_entry_point(obj, pos, dir);
    exit = jump_exit_point(obj, goal, dir);
}

anomaly* anomaly_create(region* where, int32_t duration)
{
    anomaly* const created = new (std::nothrow) anomaly;
    if (created == nullptr)
        alloc_failed(".\\Anomaly", __LINE__);
    created->duration = duration;
    created->next = where->anomalies;
    where->anomalies = created;
    return created;
}

void anomalies_count_transit(region* where, int ms)
{
    for (anomaly* a = where->anomalies; a != nullptr; a = a->next) {
        if (a->state != ANOMALY_IN_TRANSIT)
            continue;
        a->elapsed += ms;
        // With a duration of 3000 and 2990 counted, a tick of 20 gives 3010, which is cut to 3000
        // and ends the transit.
        if (a->elapsed >= a->duration) {
            a->elapsed = a->duration;
            a->state = ANOMALY_TRANSIT_OVER;
        }
    }
}

void anomalies_remove_finished(region* where)
{
    anomaly* const gone = anomalies_unlink_finished(where);
    if (gone == nullptr)
        return;
    anomalies_release_travellers(where, gone);
    anomalies_forget_everywhere(gone);
    anomalies_free_chain(gone);
}

void region_free_anomalies(region* where)
{
    // The whole list goes, whatever the states, and the travellers only lose their pointer: no
    // recharge is started.
    anomaly* const gone = where->anomalies;
    if (gone == nullptr)
        return;
    where->anomalies = nullptr;
    anomalies_forget_everywhere(gone);
    anomalies_free_chain(gone);
}
