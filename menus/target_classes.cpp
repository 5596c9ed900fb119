/*
 * Decides which contacts belong to a target class and gathers them for a menu. The display flags
 * first split contacts into region items and other objects: classes up to hazard take items, the
 * later ones take the rest. Some general exclusions follow, one of which depends on the pending
 * order. Items are then told apart by item type, other objects by radar colour or by their own
 * state. Collecting overwrites one shared object list and its count, so a result lasts until the
 * next collection.
 */
#include "menus/target_classes.h"

#include "core/object_types.h"
#include "core/region_table.h"
#include "menus/menu_orders.h"
#include "menus/zone_menus.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/type_tables.h"
#include "world/contact_list.h"
#include "world/menu_objects.h"
#include "world/relations.h"

int menu_object_count = 0;

namespace {

// Display flags: both bits mark a region item; the first alone an object of no particular class.
constexpr uint32_t classes_item_bits = 0x2 | 0x1000;
constexpr uint32_t classes_unclassed_bit = 0x1;
constexpr int16_t classes_cargo_pod_type = 4;
// Order 2 goes through a link, which a flux field is not.
constexpr int32_t classes_link_order = 2;

enum : int16_t {
    item_planet = 1,
    item_moon = 2,
    item_body3 = 3,
    item_gate = 4,
    item_flux = 5,
    item_wormhole = 6,
};

// Indexed by class number, as is classes_colours below, so a class that is added or moved needs
// the same position in both tables.
constexpr const char* classes_titles[target_class_count] = {
    "MENU_TC_PLANET",   "MENU_TC_MOON",   "MENU_TC_NAVIGATION", "MENU_TC_HAZARD",  "MENU_TC_FRIENDLY",
    "MENU_TC_ENEMY",    "MENU_TC_DISABLED", "MENU_TC_THREAT",   "MENU_TC_TRACTOR", "MENU_TC_FATAL",
    "MENU_TC_SOS",      "MENU_TC_OTHER",  "MENU_GEN_CARGO",     "MENU_GEN_HOSTILE", "",
    "MENU_TC_SUPPORT"};

// The radar colour of each craft class from friendly to SOS; 0 where the class is not by colour.
constexpr uint16_t classes_colours[target_class_count] = {0, 0, 0, 0, 10, 79, 7, 15, 11, 14, 8, 0, 0, 0, 0, 0};
constexpr uint16_t classes_friendly_second_colour = 101;
constexpr uint16_t classes_other_colour = 9;

// Object types flagged as munitions that are not fired: mines and the like.
constexpr int16_t classes_not_munitions[] = {10, 29, 30, 38, 39, 40};

bool classes_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// An object without a type record counts as no munition, so a live hostile one still gets into the
// hostile class.
bool classes_is_munition(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    if (type == nullptr || !objdef_is_munition(*type))
        return false;
    for (const int16_t excluded : classes_not_munitions) {
        if (type->type == excluded)
            return false;
    }
    return true;
}

bool classes_hostile(const dynamic& object)
{
    return is_hostile(&object, player_craft, false);
}

bool classes_item_in_class(int16_t type, int target_class)
{
    switch (target_class) {
    case target_class_planet: return type == item_planet || type == item_body3;
    case target_class_moon: return type == item_moon;
    case target_class_navigation: return type == item_gate || type == item_wormhole || type == item_flux;
    // Hazard is whatever the other three leave over: item types below 1 or above 6. The caller
    // passes only classes 0 to 3 here; any other class would be treated as hazard.
    default: return type < item_planet || type > item_wormhole;
    }
}

bool classes_near(const dynamic& object)
{
    vec3d ground = object.pos;
    // The object's own height is dropped, so an object at (60, 80, 5000) is 100 away from a
    // near_point at the origin and is taken with a near_radius of 100.
    ground.z = 0.0;
    vec3d offset;
    return vec3d_length(vec3d_sub(offset, ground, near_point)) <= near_radius;
}

bool classes_object_in_class(const contact_record& contact, uint32_t flags, int target_class)
{
    const dynamic& object = *contact.object;
    switch (target_class) {
    case target_class_friendly:
        return contact.colour == classes_colours[target_class] || contact.colour == classes_friendly_second_colour;
    case target_class_other: return (flags & classes_unclassed_bit) != 0 || contact.colour == classes_other_colour;
    case target_class_cargo: {
        const ::objdef* const type = object.type_record();
        const bool pod = type != nullptr && type->type == classes_cargo_pod_type;
        // A live cargo pod counts even when it is hostile or empty; another object has to carry
        // cargo and not be hostile.
        return classes_live(object) && (pod || (object.n_cargo != 0 && !classes_hostile(object)));
    }
    case target_class_hostile: return classes_live(object) && classes_hostile(object) && !classes_is_munition(object);
    case target_class_near: return classes_near(object);
    case target_class_support: return classes_live(object) && object.is_player_asset();
    // Reached for enemy to SOS, which have one colour each. The classes whose colour is 0 have a
    // case above or were settled as items, so that 0 is never compared.
    default: return contact.colour == classes_colours[target_class];
    }
}

bool classes_unclassed_allowed(int target_class)
{
    return target_class == target_class_support || target_class == target_class_near ||
           target_class == target_class_other || target_class == target_class_cargo ||
           target_class == target_class_hazard;
}

}  // namespace

const char* target_class_title(int target_class)
{
    if (target_class < 0 || target_class >= target_class_count)
        return nullptr;
    return classes_titles[target_class];
}

bool target_class_takes(const contact_record& contact, int target_class)
{
    if (contact.object == nullptr || target_class < 0 || target_class >= target_class_count)
        return false;
    const dynamic& object = *contact.object;
    const uint32_t flags = object_display_flags(&object);
    const bool item_flags = (flags & classes_item_bits) == classes_item_bits;
    // This can still be null for an object flagged as an item. Such an object is in no class: the
    // item classes reject it for the missing record, the others for its flags.
    const ::region_item* const item = item_flags ? object.region_item() : nullptr;
    if (target_class <= target_class_hazard) {
        if (item == nullptr)
            return false;
    } else if (item_flags) {
        return false;
    }
    if (item != nullptr && item->type == item_flux && pending_order == classes_link_order)
        return false;
    if ((flags & classes_unclassed_bit) != 0 && !classes_unclassed_allowed(target_class))
        return false;
    // The player's own live units are listed under support alone, so one with the friendly colour
    // does not show up among the friendly craft as well.
    if (target_class != target_class_support && classes_live(object) && object.is_player_asset())
        return false;
    if (item != nullptr)
        return classes_item_in_class(item->type, target_class);
    return classes_object_in_class(contact, flags, target_class);
}

int target_class_collect(std::span<const contact_record> contacts, int target_class)
{
    menu_object_count = 0;
    for (const contact_record& contact : contacts) {
        // Once the list is full the remaining contacts are left out, so the order of the contacts
        // decides which ones are offered.
        if (menu_object_count == menu_object_list_size)
            break;
        if (target_class_takes(contact, target_class))
            menu_object_list[menu_object_count++] = contact.object;
    }
    return menu_object_count;
}
