/*
 * Walks the places that can point at an object and drops those pointers before its memory goes.
 * remove_object_references starts with single globals and lists, goes on to the craft slots, then
 * treats the objects of the loaded regions as possible holders. The full flag widens the pass to
 * links that outlast a mere death. For an object that will respawn, object_returns is asked once
 * and its answer is handed down, so that some holders keep their home. The object's flags, status
 * and region are read on the way and must still be intact.
 */
#include "world/object_removal.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/script_object.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/player_target.h"
#include "objects/player_views.h"
#include "objects/view_selection.h"
#include "ship/gamer.h"
#include "sound/sound_objects.h"
#include "world/attachments.h"
#include "world/boarding.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/dock_request.h"
#include "world/dock_target.h"
#include "world/group_members.h"
#include "world/menu_objects.h"
#include "world/recent_objects.h"
#include "world/region_load.h"
#include "world/region_tios.h"
#include "world/relations.h"
#include "world/released_objects.h"
#include "world/tacops_objects.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int bay_lost = 4;
// Added to game_minute when a bay loses its craft; 1800 minutes are 30 hours.
constexpr int bay_resupply_minutes = 1800;

// A field that points elsewhere is left alone, so this can be run on any candidate link without a
// check first.
template <class Link>
void clear_if(Link& field, const dynamic* object)
{
    if (field == object)
        field = nullptr;
}

// Falls back to an empty string because the result is printed through %s, which must not get null.
const char* removal_display_name(const dynamic& object)
{
    const object_type_file* const file = object_type_file_at(object.objdef_index);
    return file != nullptr && file->display_name != nullptr ? file->display_name : "";
}

// The object comes back after its respawn time: holders may keep orbiting it.
bool object_returns(const dynamic& object)
{
    // Relies on the live flag still being set. A missing type record or a dormant time of 0 counts
    // as gone for good.
    const objdef* const type = object.type_record();
    return (object.flags & DYN_FLAG_LIVE) != 0 && !group_member_stays_gone(object) && type != nullptr &&
           type->dormant_ms != 0;
}

void forget_in_tios(region* where, const dynamic* object)
{
    // Several entries may name the object, so the walk does not stop at the first. Each stays in
    // the list with the gone mark set and the not-saved mark removed.
    for (TIO* tio = where != nullptr ? where->tios : nullptr; tio != nullptr; tio = tio->next) {
        if (tio->object != object)
            continue;
        if ((tio->flags & TIO_OWNS_OBJECT) != 0)
            tio->object = nullptr;
        tio->flags = (tio->flags | TIO_OBJECT_GONE) & ~TIO_NOT_SAVED;
    }
}

// Only the object the external view looks at takes the view away with it: a spent round or a
// far wreck leaves the player's view as it is.
void leave_the_view(const dynamic* object)
{
    if (viewed_object != object)
        return;
    viewed_object = nullptr;
    if (external_view_on == 0)
        return;
    // An open map region takes the view to the tactical map. Otherwise view 1 is selected, except
    // when the player's own craft is going: then the view mode is left as it is.
    if (map_region != nullptr)
        view_mode = view_mode_tactical_map;
    else if (object != player_craft)
        select_view(1);
}

// How many states of a slot are searched: all of the command craft's in slot 0, one in slots 1 to
// 16 and 33 to 48, none elsewhere. Slot 5 gives 1, slot 20 gives 0.
int mtd_state_count(int index)
{
    if (index == 0)
        return mtd_states_command_craft;
    const bool fighter = index >= 1 && index <= 16;
    const bool ground_vehicle = index >= 33 && index <= 48;
    return fighter || ground_vehicle ? 1 : 0;
}

void forget_in_mtd_states(craft_control& slot, int index, const dynamic* object)
{
    mtd_states_forget(slot.mtd_states, mtd_state_count(index), object);
}

// Only a lost probe is detached: an active one still works for the player.
void detach_probes(craft_control& command_craft, const dynamic* object)
{
    if (object->status == STATUS_ACTIVE)
        return;
    for (probe_slot& probe : command_craft.probe_slots) {
        if (probe.object != object)
            continue;
        probe.object = nullptr;
        if (gamer != nullptr)
            gamer->reloadProbe(probe.launcher);
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Probe in slot %d detached\n", probe.launcher);
        // Comes last because it sets launcher to 0, and the reload and the log line need that
        // number.
        probe.clear();
    }
}

void forget_in_craft_slots(const dynamic* object)
{
    for (int i = 0; i < craft_slot_count; ++i) {
        craft_control& control = craft_slots[i];
        clear_if(control.target, object);
        // target_b holds the object chosen in the command menu.
        clear_if(control.target_b, object);
        forget_in_mtd_states(control, i, object);
    }
    // Probes and units are searched in slot 0 alone, while the targets above are cleared in every
    // slot.
    craft_control& command_craft = craft_slots[0];
    detach_probes(command_craft, object);
    std::replace(std::begin(command_craft.atv_units), std::end(command_craft.atv_units), const_cast<dynamic*>(object),
                 static_cast<dynamic*>(nullptr));
}

// A person keeps all three links to an object that returns. Any other holder keeps just the orbit
// then, and loses launcher and dock target. When the object does not return, all three are
// cleared.
void forget_as_home(dynamic& holder, const dynamic* object, bool returns)
{
    if (returns && holder.is_person())
        return;
    if (!returns)
        clear_if(holder.orbit_body, object);
    clear_if(holder.launcher, object);
    clear_if(holder.dock_target, object);
}

void forget_in_bays(dynamic& holder, const dynamic* object)
{
    for (int bay = 0; holder.bays != nullptr && bay < holder.n_fighters; ++bay) {
        bay_entry& entry = holder.bays[bay];
        if (entry.craft != object)
            continue;
        entry.craft = nullptr;
        entry.state = bay_lost;
        // The minute at which the resupply is due: a loss at minute 600 gives 2400.
        entry.word = game_minute + bay_resupply_minutes;
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s fighter %d destroyed (resupply in %d minutes)\n", removal_display_name(holder), bay,
                         bay_resupply_minutes);
    }
}

// Reached in a full pass only, so an object that merely dies keeps its followers, tows and bays.
void forget_in_links(dynamic& holder, const dynamic* object, bool returns)
{
    clear_if(holder.last_collider, object);
    clear_if(holder.leader, object);
    clear_if(holder.escort_target, object);
    forget_as_home(holder, object, returns);
    clear_if(holder.towing, object);
    // watch_target is the lock target.
    clear_if(holder.watch_target, object);
    clear_if(holder.support, object);
    if (holder.attached_owner == object)
        holder.attached_owner = nullptr;
    clear_if(holder.towed_by, object);
    clear_if(holder.tow_goal, object);
    clear_if(holder.goal_object, object);
    forget_in_bays(holder, object);
}

void forget_in_weapons(dynamic& holder, const dynamic* object)
{
    // The turret and tube counts come from the type record, so without one both arrays are passed
    // over. The attached list needs no count and is walked regardless.
    const objdef* const type = holder.type_record();
    for (int i = 0; type != nullptr && holder.turrets != nullptr && i < type->turret_count; ++i)
        clear_if(holder.turrets[i].target, object);
    for (int i = 0; type != nullptr && holder.tubes != nullptr && i < type->tube_count; ++i)
        clear_if(holder.tubes[i].target, object);
    for (attach_node* node = holder.attached; node != nullptr; node = node->next)
        clear_if(node->object, object);
}

void forget_in_object(dynamic& holder, const dynamic* object, bool full, bool returns)
{
    forget_in_relations(holder, object);
    // Entries become null in place and n_contacts does not shrink, so readers of the list must
    // expect gaps.
    for (int i = 0; holder.contacts != nullptr && i < holder.n_contacts; ++i)
        clear_if(holder.contacts[i], object);
    clear_if(holder.order_target, object);
    if (holder.target == object) {
        holder.set_target(nullptr);
        clear_if(player_target, &holder);
    }
    if (full)
        forget_in_links(holder, object, returns);
    forget_in_weapons(holder, object);
}

void forget_in_regions(const dynamic* object, bool full)
{
    const bool returns = object_returns(*object);
    for (region* where = loaded_regions; where != nullptr; where = where->next) {
        // Statics are checked for their launcher alone; the objects below get the whole pass.
        for (dynamic* item = where->statics; item != nullptr; item = item->next)
            clear_if(item->launcher, object);
        for (dynamic* holder = where->objects; holder != nullptr; holder = holder->next)
            forget_in_object(*holder, object, full, returns);
    }
}

}  // namespace

// The object must not be null: its status and flags are read even when full is false.
void remove_object_references(dynamic* object, bool full)
{
    sound_forget_object(object);
    // The contact list is rebuilt, which drops the object.
    contact_count = -1;
    clear_if(player_missile, object);
    if (full)
        forget_in_tios(object->region, object);
    waypoints_release_object(object);
    std::replace(std::begin(menu_object_list), std::end(menu_object_list), object, static_cast<dynamic*>(nullptr));
    clear_if(dock_target, object);
    clear_if(dock_station, object);
    clear_if(board_target, object);
    clear_if(player_target, object);
    clear_if(view_target, object);
    if (full)
        leave_the_view(object);
    forget_in_craft_slots(object);
    if (full) {
        tacops_forget_object(object);
        recent_objects_forget(object);
    }
    forget_in_regions(object, full);
    // A caller that drops the live flag beforehand skips this step, and also makes object_returns
    // answer false.
    if ((object->flags & DYN_FLAG_LIVE) != 0) {
        clear_if(script_object, object);
        events_remove_object(object);
    }
}
