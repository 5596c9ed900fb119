/*
 * Turns script ids into objects and objects back into ids. Item ids index the regions' item
 * tables, a few relation ids read a field of the context, and the rest are searched for among live
 * objects with script_id_matches as the test. Lookups try the context's own region before the
 * other loaded ones, so a nearer match wins. The result can be an object that is not live, unless
 * script_find_live_object is used.
 */
#include "mission/script_ids.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/region_load.h"

dynamic* script_detected_object = nullptr;

namespace {

bool script_ids_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

// The item of the region's range that the id names; false when the id is outside the range.
bool script_ids_item(const region* where, int id, dynamic*& object)
{
    // With first_item 100 and item_count 20, ids 100 to 119 belong to the region and id 120 does
    // not.
    if (where == nullptr || id < where->first_item || id >= where->first_item + where->item_count)
        return false;
    object = where->items[id - where->first_item].object;
    return true;
}

// Reports the range separately from the object, because an item can exist while its object is
// null.
dynamic* script_ids_item_object(const dynamic* context, int id, bool& in_range)
{
    dynamic* object = nullptr;
    in_range = script_ids_item(context != nullptr ? context->region : nullptr, id, object);
    for (const region* r = loaded_regions; r != nullptr && !in_range; r = r->next)
        in_range = script_ids_item(r, id, object);
    return object;
}

dynamic* script_ids_search_region(const dynamic* context, const region* where, int id)
{
    if (where == nullptr)
        return nullptr;
    for (dynamic* o = where->objects; o != nullptr; o = o->next) {
        if (script_id_matches(context, o, id))
            return o;
    }
    return nullptr;
}

// The first match in the context's region, then in every loaded region.
dynamic* script_ids_search(const dynamic* context, int id)
{
    // The context's region is walked again below if it is loaded, which costs time but cannot
    // change the result.
    if (dynamic* const found = script_ids_search_region(context, context != nullptr ? context->region : nullptr, id))
        return found;
    for (const region* r = loaded_regions; r != nullptr; r = r->next) {
        if (dynamic* const found = script_ids_search_region(context, r, id))
            return found;
    }
    return nullptr;
}

dynamic* script_ids_resolve(const dynamic* context, int id, bool& logged_as_missing)
{
    // A relation that turns out null, such as a missing launcher, counts as missing; only the
    // empty id does not.
    logged_as_missing = id != SCRIPT_ID_NONE;
    switch (id) {
    case SCRIPT_ID_NONE:
        return nullptr;
    case SCRIPT_ID_SELF:
        return const_cast<dynamic*>(context);
    case SCRIPT_ID_LAUNCHER:
        return context != nullptr ? context->launcher : nullptr;
    case SCRIPT_ID_LEADER:
        return context != nullptr ? context->leader.get() : nullptr;
    case SCRIPT_ID_TARGET:
        return context != nullptr ? context->get_target() : nullptr;
    case SCRIPT_ID_DETECTED:
        return script_detected_object;
    default:
        break;
    }
    if (id > 0 && id < SCRIPT_ID_GROUP_FIRST) {
        bool in_range = false;
        dynamic* const object = script_ids_item_object(context, id, in_range);
        // An item without an object is a normal state and stays out of the log; an id outside the
        // loaded ranges does not.
        logged_as_missing = !in_range;
        return object;
    }
    // Group ids, the player, disabled and derelict objects and negative ids all end here, so they
    // find live objects only.
    return script_ids_search(context, id);
}

}  // namespace

dynamic* script_find_object(const dynamic* context, int id)
{
    bool log_missing = false;
    dynamic* const found = script_ids_resolve(context, id, log_missing);
    // The message names the context, so a lookup without one fails silently.
    if (found == nullptr && log_missing && context != nullptr && debug_log != nullptr)
        std::fprintf(debug_log, "SCRIPT ERROR: %s failed to locate id %d\n", object_display_name(context), id);
    return found;
}

dynamic* script_find_live_object(const dynamic* context, int id)
{
    // The id is cut to 16 bits with its sign, so 65535 is looked up as -1.
    dynamic* const found = script_find_object(context, static_cast<int16_t>(id));
    return script_ids_live(found) ? found : nullptr;
}

bool script_id_matches(const dynamic* context, const dynamic* candidate, int id)
{
    if (!script_ids_live(candidate))
        return false;
    switch (id) {
    case SCRIPT_ID_SELF:
        return candidate == context;
    case SCRIPT_ID_ANY:
        return true;
    case SCRIPT_ID_PLAYER:
        return candidate == player_craft;
    case SCRIPT_ID_LAUNCHER:
        return context != nullptr && context->launcher == candidate;
    case SCRIPT_ID_LEADER:
        return context != nullptr && context->leader == candidate;
    case SCRIPT_ID_TARGET:
        return context != nullptr && context->get_target() == candidate;
    case SCRIPT_ID_DETECTED:
        return script_detected_object == candidate;
    case SCRIPT_ID_DISABLED:
        return candidate->disabled != 0;
    case SCRIPT_ID_DERELICT:
        return (candidate->derelict & 1) != 0;
    default:
        // Ids above 4096 without a case of their own are compared with script_id2, the others with
        // script_id.
        return id > SCRIPT_ID_SELF ? candidate->script_id2 == id : candidate->script_id == id;
    }
}

int script_id_of(::region* where, const dynamic* object)
{
    if (object == nullptr)
        return -1;
    if (script_ids_live(object))
        return object->get_script_id();
    // An object that is not live is known only through the item that holds it, and that search
    // needs a region.
    if (where == nullptr)
        return -1;
    for (int i = 0; i < where->item_count; ++i) {
        if (where->items[i].object == object)
            return where->first_item + i;
    }
    return -1;
}
