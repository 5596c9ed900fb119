/*
 * Keeps a fixed-capacity list of the objects shown as contacts in one region, each with a
 * position, a colour and a screen place. contacts_rebuild refills it when the region changes or
 * the count is -1: it clears the old entries, then walks the player's own craft or the region's
 * objects through the filter, visibility and range tests into contact_add. Live objects carry
 * their index back in contact_slot, so the count must be reset together with those slots. The
 * filter and display mode come from the tactical map or from the player craft's control, and both
 * are read anew for each object.
 */
#include "world/contact_list.h"

#include <cstdint>
#include <iterator>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "world/command_state.h"
#include "world/region_load.h"
#include "world/relations.h"

contact_record contact_list[contact_capacity];
// -1 asks contacts_rebuild for a refill even in the same region. Until then contact_add refuses
// everything, and the loops over the list do nothing.
int contact_count = -1;
region* contacts_region = nullptr;

namespace {

// Palette indices of the list.
constexpr uint16_t contacts_unknown = 9;
constexpr uint16_t contacts_friend = 10;
constexpr uint16_t contacts_friend_free = 101;  // friendly but not under the player's orders
constexpr uint16_t contacts_hostile = 79;
constexpr uint16_t contacts_known = 15;
constexpr uint16_t contacts_disabled = 7;
constexpr uint16_t contacts_derelict = 8;
constexpr uint16_t contacts_locked = 14;
constexpr uint16_t contacts_towed = 11;

// Display class bits and the filter words' bits.
constexpr uint32_t contacts_flag_listed = 0x2;
constexpr uint32_t contacts_flag_shaded = 0x100;
constexpr uint32_t contacts_groups = 0x1c00;
constexpr uint32_t contacts_allow_hostile = 0x2000;
constexpr uint32_t contacts_allow_friendly = 0x4000;
constexpr uint32_t contacts_classes = 0x63fd;
// The own-craft bits, here and in the slot table, lie above the class and group bits, so one
// filter word serves both kinds of listing.
constexpr uint32_t contacts_own_probes = 0x100000;
constexpr uint32_t contacts_own_units = 0x200000;
constexpr uint32_t contacts_own_crew = 0x400000;

// Target display modes that change what is listed.
constexpr uint8_t contacts_mode_own_craft = 3;
constexpr uint8_t contacts_mode_hostile_persons = 4;
constexpr uint8_t contacts_mode_other_persons = 5;

constexpr int8_t contacts_status_hidden = 30;  // from here on (but vanished) an object is not listed
constexpr uint8_t contacts_untargetable = 0x20;
constexpr int contacts_debug_level_all = 2;
constexpr int contacts_identified_percent = 99;
// Any negative range means no limit; contacts_in_range tests the sign before it measures.
constexpr float contacts_no_range = -1.0f;
constexpr float contacts_person_range = 50000.0f;

// The craft slots of each kind the own-craft mode lists, its filter bit and colour.
struct contacts_slot_kind {
    int first;
    int last;
    uint32_t bit;
    uint16_t colour;
};
// Slot ranges include both ends. A filter of 0x30000 lists slot 0 in colour 9 and slots 1 to 16 in
// colour 11.
constexpr contacts_slot_kind contacts_slot_kinds[] = {
    {0, 0, 0x10000, 9}, {1, 16, 0x20000, 11}, {17, 32, 0x40000, 14}, {33, 48, 0x80000, 99}};

uint16_t contacts_item_colour(int16_t type)
{
    switch (type) {
    case REGION_ITEM_PLANET:
    case REGION_ITEM_BODY3:
        return 99;
    case REGION_ITEM_MOON:
        return 40;
    case REGION_ITEM_JUMPGATE:
        return 111;
    case REGION_ITEM_FLUXFIELD:
        return 92;
    case REGION_ITEM_WORMHOLE:
        return 127;
    case REGION_ITEM_BLACKHOLE:
    case 8:
    case 9:
    case REGION_ITEM_DEBRIS:
    case REGION_ITEM_GAS:
        return 74;
    default:
        return contacts_unknown;
    }
}

const craft_control* contacts_player_control()
{
    return player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
}

uint8_t contacts_display_mode()
{
    const craft_control* const control = contacts_player_control();
    return control != nullptr ? control->target_display_mode : 0;
}

// The map's filter in the map view, else the craft's real-time-map filter.
uint32_t contacts_filter()
{
    if (view_mode == view_mode_tactical_map)
        return static_cast<uint32_t>(tacops_filter);
    const craft_control* const control = contacts_player_control();
    return control != nullptr ? static_cast<uint32_t>(control->rtm_filter) : 0;
}

// Compares the object with the targets held in the command craft's display states. The search
// starts at 1, so a target held in state 0 alone does not count as locked.
bool contacts_locked_by_command_craft(const dynamic* object)
{
    if (player_craft == nullptr || !player_craft->is_command_craft())
        return false;
    const craft_control* const control = contacts_player_control();
    if (control == nullptr || control->mtd_states == nullptr)
        return false;
    for (int k = 1; k < mtd_states_command_craft; ++k) {
        if (control->mtd_states[k].target == object)
            return true;
    }
    return false;
}

// Person-only modes outside the map view: only live persons, hostile or not by the mode.
bool contacts_person_mode_takes(const dynamic* object, uint8_t mode)
{
    if ((object->flags & DYN_FLAG_LIVE) == 0 || !object->is_person())
        return false;
    const bool hostile = player_craft != nullptr && is_hostile(player_craft, object, false);
    return mode == contacts_mode_hostile_persons ? hostile : !hostile;
}

// Takes an object that shares a group bit with the filter, is not of a side the filter shuts out,
// and shares a class bit too. Flags 0x6 become 0x1c06, so a filter of 0x6404 takes them: 0x400
// matches the group, 0x4 the class, and both sides are allowed. A filter of 0, as without a player
// control, refuses everything.
bool contacts_filter_takes(const dynamic* object)
{
    uint32_t flags = object_display_flags(object);
    if (flags == 0)
        return false;
    // The shaded bit is also a class bit, so clearing it keeps a known object from passing on that
    // bit alone.
    if ((flags & display_flag_known) != 0)
        flags &= ~contacts_flag_shaded;
    // A listed object belongs to every group, so any group bit in the filter will do. The listed
    // bit is not among the classes, so the object still needs another bit to pass the last test.
    if ((flags & contacts_flag_listed) != 0)
        flags |= contacts_groups;
    const uint32_t filter = contacts_filter();
    if ((filter & flags & contacts_groups) == 0)
        return false;
    if ((filter & contacts_allow_friendly) == 0 && player_craft != nullptr && is_friendly(player_craft, object))
        return false;
    if ((filter & contacts_allow_hostile) == 0 && player_craft != nullptr && is_hostile(player_craft, object, false))
        return false;
    return (filter & flags & contacts_classes) != 0;
}

// Stowed and hidden objects show only to a detailed debug log; cloaked, untargetable and prone
// ones only to a craft that could cloak itself.
bool contacts_visible(const dynamic* object)
{
    // Status 30 is refused at debug level 2 but goes on to the next tests at level 3 with a log
    // open.
    if (object->status >= contacts_status_hidden && object->status != STATUS_VANISHED &&
        (debug_log == nullptr || debug_level <= contacts_debug_level_all))
        return false;
    if ((object->flags & DYN_FLAG_LIVE) == 0)
        return true;
    const bool concealed =
        object->is_cloaked() || (object->fx_flags & contacts_untargetable) != 0 || object->fp_is_prone();
    return !concealed || (player_craft != nullptr && player_craft->cloak_ready());
}

bool contacts_accepts(dynamic* object)
{
    const uint8_t mode = contacts_display_mode();
    // The person modes replace the filter altogether, sides and classes included. The map view
    // ignores them and goes by its own filter.
    if (view_mode != view_mode_tactical_map &&
        (mode == contacts_mode_hostile_persons || mode == contacts_mode_other_persons)) {
        if (!contacts_person_mode_takes(object, mode))
            return false;
    } else if (!contacts_filter_takes(object)) {
        return false;
    }
    return contacts_visible(object);
}

// False when the list is full; a live object records its entry (-1 when refused).
bool contacts_try_add(dynamic* object, bool take_all)
{
    // Capacity is tested before the object is, so false can only mean a full list. A refused
    // object still returns true, and the caller's walk goes on.
    if (contact_count >= contact_capacity)
        return false;
    frame3d identity;
    // With the identity frame, contact_add stores the position in the region's own axes.
    frame3d_identity(identity);
    const int index = contact_add(object, identity, take_all);
    if ((object->flags & DYN_FLAG_LIVE) != 0)
        object->contact_slot = index;
    return true;
}

// Adds with a colour of the caller's; false when the list is full.
bool contacts_add_coloured(dynamic* object, uint16_t colour)
{
    // The list must already have been reset to a count of zero or more. With room left and
    // everything taken, contact_add then cannot refuse, and the last entry is this object's.
    if (!contacts_try_add(object, true))
        return false;
    contact_list[contact_count - 1].colour = colour;  // taking all, the object was added last
    return true;
}

// Gives the distance limit for a refill, negative for none. A limit applies only when the same
// region is listed again, outside the map view and with a player craft, which contacts_in_range
// relies on when it reads the craft's position. The first listing of a new region is therefore
// unlimited.
float contacts_range(const region* where, bool same_region)
{
    if (!same_region || view_mode == view_mode_tactical_map || player_craft == nullptr)
        return contacts_no_range;
    const bool surface = where->surface_kind != 0;
    // A player on foot without cheats is settled here, before the display mode and radar setting
    // are looked at.
    if (cheats_enabled == 0 && player_craft->is_person())
        return surface ? contacts_person_range : contacts_no_range;
    if (contacts_display_mode() == contacts_mode_own_craft || !surface)
        return contacts_no_range;
    const craft_control* const control = contacts_player_control();
    // Reached only on a surface. Mode 1 keeps an object at exactly 5000 and drops one beyond it;
    // modes 2 and 3 share one limit.
    switch (control != nullptr ? control->radar_range_mode : 0) {
    case 1:
        return 5000.0f;
    case 2:
    case 3:
        return 250000.0f;
    default:
        return contacts_no_range;
    }
}

bool contacts_in_range(const dynamic* object, float range)
{
    if (range < 0.0f)
        return true;
    vec3d offset;
    vec3d_sub(offset, object->pos, player_craft->pos);
    return vec3d_length(offset) <= range;
}

// Clears the slots in every loaded region, statics included, because an object listed earlier may
// now be in another region and would keep an index into the new list. It follows the plain links,
// so it leaves the regions' own walks alone.
void contacts_forget_entries()
{
    for (region* r = loaded_regions; r != nullptr; r = r->next) {
        for (dynamic* list : {r->objects, r->statics}) {
            for (dynamic* object = list; object != nullptr; object = object->next)
                object->contact_slot = -1;
        }
    }
    contact_count = 0;
}

// A walk left before its end must say so, or the region's next walk counts as nested.
void contacts_end_walk(region& where)
{
    where.iter_current = nullptr;
}

// Own-craft mode: the player's vehicles, probes, ground units and crew in the region by the
// filter's kind bits. False when the list filled up.
bool contacts_add_own(region* where, uint32_t filter)
{
    for (const contacts_slot_kind& kind : contacts_slot_kinds) {
        if ((filter & kind.bit) == 0)
            continue;
        for (int n = kind.first; n <= kind.last; ++n) {
            craft_slot& craft = craft_slots[n];
            if (craft.deploy_state != 0 && craft.region == where && !contacts_add_coloured(&craft, kind.colour))
                return false;
        }
    }
    // Probes and ground units are read from slot 0 alone. Each is checked by its own region, so
    // they are listed even when that craft is elsewhere.
    const craft_slot& command = craft_slots[0];
    if ((filter & contacts_own_probes) != 0) {
        for (const probe_slot& probe : command.probe_slots) {
            if (probe.object != nullptr && probe.object->region == where && !contacts_add_coloured(probe.object, 15))
                return false;
        }
    }
    if ((filter & contacts_own_units) != 0) {
        for (dynamic* unit : command.atv_units) {
            if (unit != nullptr && unit->region == where && !contacts_add_coloured(unit, 7))
                return false;
        }
    }
    if ((filter & contacts_own_crew) != 0) {
        for (dynamic* object = where->first_object(); object != nullptr; object = where->next_object()) {
            if (object->crew_index >= 0 && !contacts_add_coloured(object, 79)) {
                contacts_end_walk(*where);
                return false;
            }
        }
    }
    return true;
}

// Every placed, solid object of the region within range (in own-craft mode only the listed
// class). False when the list filled up.
bool contacts_add_region(region* where, float range, bool listed_only)
{
    for (dynamic* object = where->first_object(); object != nullptr; object = where->next_object()) {
        if ((object->flags & DYN_FLAG_PLACED) == 0 || (object->flags & DYN_FLAG_LIGHT) != 0)
            continue;
        if (listed_only && (object_display_flags(object) & contacts_flag_listed) == 0)
            continue;
        // Range is tested first, so a distant object neither ends the walk nor has its slot
        // written. Once the list is full, the next object in range ends the walk, even one the
        // filter would have refused.
        if (contacts_in_range(object, range) && !contacts_try_add(object, false)) {
            contacts_end_walk(*where);
            return false;
        }
    }
    return true;
}

}  // namespace

// Later tests overrule earlier ones, so their order is the priority. A hostile craft that is
// disabled gets 7 rather than 79, and one under tow gets 11 whatever else holds. Below 99 percent
// identified the answer is the unknown colour at once, even for a locked or towed object.
uint16_t contact_colour(dynamic* object, uint32_t display_flags)
{
    if (object_identified_percent(object) < contacts_identified_percent)
        return contacts_unknown;
    const bool live = (object->flags & DYN_FLAG_LIVE) != 0;
    uint16_t colour = contacts_unknown;
    if (!live && (object->flags & DYN_FLAG_LIGHT) == 0) {
        if (const ::region_item* const item = object->region_item())
            colour = contacts_item_colour(item->type);
    }
    // Friends that are not live get the plain friend colour, as orders are asked about only for
    // live ones.
    if (player_craft != nullptr && is_friendly(player_craft, object))
        colour = live && !object->accepts_player_orders() ? contacts_friend_free : contacts_friend;
    if (player_craft != nullptr && is_hostile(player_craft, object, false))
        colour = contacts_hostile;
    if ((display_flags & display_flag_known) != 0)
        colour = contacts_known;
    if (object->disabled != 0)
        colour = contacts_disabled;
    if (live && (object->derelict & 1) != 0)
        colour = contacts_derelict;
    if (contacts_locked_by_command_craft(object))
        colour = contacts_locked;
    if (player_craft != nullptr && player_craft->towing == object)
        colour = contacts_towed;
    return colour;
}

void contact_refresh_colour(const dynamic* object)
{
    for (int k = 0; k < contact_count; ++k) {
        contact_record& entry = contact_list[k];
        if (entry.object == object) {
            entry.colour = contact_colour(entry.object, object_display_flags(entry.object));
            return;
        }
    }
}

// Appends the object and returns its index, or -1 when the list is full, awaits a refill or the
// object is refused. Recording the index in the object is left to the caller. With take_all the
// tests are skipped and the colour is left as it was, so the caller must set it.
int contact_add(dynamic* object, const frame3d& frame, bool take_all)
{
    if (contact_count < 0 || contact_count >= contact_capacity)
        return -1;
    if (!take_all && !contacts_accepts(object))
        return -1;
    contact_record& entry = contact_list[contact_count];
    entry.object = object;
    if (!take_all)
        entry.colour = contact_colour(object, object_display_flags(object));
    frame3d_rotate(entry.position, frame, object->orient.origin);
    vec3d_add_assign(entry.position, frame.origin);
    // A person's entry is moved from the object's origin along its third axis, by the length
    // fp_speed_factor gives.
    if (object->is_person()) {
        vec3d up;
        frame3d_get_column(up, object->orient, 2);
        vec3d_scale_assign(up, object->fp_speed_factor());
        vec3d_add_assign(entry.position, up);
    }
    // -1 means the entry has no screen place yet, as after contact_list_unplace.
    entry.screen_x = -1;
    entry.screen_y = -1;
    return contact_count++;
}

// Returns true only when the walk reached the region's end. False covers a list that still stands,
// no region at all, and one that filled up, so it does not mean the list is empty. An open map
// region overrides the one passed in.
bool contacts_rebuild(region* where)
{
    if (map_region != nullptr)
        where = map_region;
    // Must be worked out before contacts_region is overwritten below, since both the target check
    // and the range depend on it.
    const bool same_region = where == contacts_region;
    if (same_region && contact_count != -1)
        return false;
    craft_control* const control = player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
    // On a change of region, a target left behind in another region is dropped; a refill of the
    // same region keeps it.
    if (!same_region && control != nullptr && control->target != nullptr && control->target->region != where)
        control->target = nullptr;
    contacts_region = where;
    contacts_forget_entries();
    if (where == nullptr)
        return false;
    const float range = contacts_range(where, same_region);
    // The player's own objects go in first and so get their places before the region's listed ones
    // when room is short. If they fill the list, the region is not walked.
    if (control != nullptr && control->target_display_mode == contacts_mode_own_craft) {
        if (!contacts_add_own(where, contacts_filter()))
            return false;
        return contacts_add_region(where, range, true);
    }
    return contacts_add_region(where, range, false);
}

// A slot outside the list is ignored, so the -1 of an unlisted object may be passed.
void contact_set_position(int slot, const vec3d& position)
{
    if (slot >= 0 && slot < contact_count)
        contact_list[slot].position = position;
}

void contact_list_unplace()
{
    for (int k = 0; k < contact_count; ++k) {
        contact_list[k].screen_x = -1;
        contact_list[k].screen_y = -1;
    }
}
