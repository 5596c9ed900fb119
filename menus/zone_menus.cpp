/*
 * Builds and answers the chained menus that lead from an owner pair to a zone, a scene placement
 * and then either nearby targets or a jump portal. Each menu function has two modes: with a null
 * menu it builds the entries and names itself as handler, and with a menu it resolves the choice.
 * A choice is resolved by walking the planet's lists again and counting in the order of the build,
 * so both walks must apply the same filter. The steps hand their results on through the selected_
 * globals, and pending_order decides which chain follows the owner menu.
 */
#include "menus/zone_menus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "computers/tacops.h"
#include "core/race_names.h"
#include "core/text_table.h"
#include "menus/diagnostic_menus.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_menus.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/jump_portals.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

int selected_race = 0;
int selected_caste = 0;
// selected_zone and selected_scene point into the loaded planet's lists and own nothing, so they
// must not outlive that planet.
const pte_mzone* selected_zone = nullptr;
const pte_scene_placement* selected_scene = nullptr;
vec3d near_point{};
double near_radius = 0.0;
// Shared by both zone menus but counted differently: menu_select_mzone counts the planet's zones
// of every owner, menu_portal_zone just those of the chosen owner.
int zone_menu_count = 0;
int scene_menu_count = 0;
vec3d portal_positions[8] = {};
int portal_count = 0;
int nearest_portal = -1;
int32_t portal_menu_entries[portal_list_entries] = {};

namespace {

// The zone menu of the map chain shows every zone without scrolling.
constexpr int32_t zone_map_rows = 999;
// The target menu's class of the objects around a point.
constexpr int32_t zone_near_class = 14;
// One map step lets the zoom to the scene take effect before the objects are listed.
constexpr int zone_map_step_ms = 10;

// One slot per menu, passed by address to the menu builder, so the menus do not overwrite each
// other's value.
int32_t zone_memory_owner = 0;
int32_t zone_memory_zone = 0;
int32_t zone_memory_scene = 0;
int32_t zone_memory_portal_zone = 0;
int32_t zone_memory_portal_scene = 0;
int32_t zone_memory_portals = 0;

struct zone_owner {
    int race;
    int caste;
};

zone_owner zone_owner_of(const pte_site& site)
{
    return {race_from_name(site.race), caste_from_name(site.caste)};
}

// Owners are compared by looked-up numbers, so two spellings that map to the same numbers count as
// one owner.
bool zone_same_owner(zone_owner a, zone_owner b)
{
    return a.race == b.race && a.caste == b.caste;
}

// A site whose pair an earlier site of the list already has is not offered again.
bool zone_owner_seen_before(const pte_site& site)
{
    const zone_owner owner = zone_owner_of(site);
    // The walk stops at the site's own address, so the site must be an element of
    // pte_planet->sites and not a copy; otherwise the loop would run off the end of the list.
    for (const pte_site* earlier = pte_planet->sites; earlier != &site; earlier = earlier->next) {
        if (zone_same_owner(zone_owner_of(*earlier), owner))
            return true;
    }
    return false;
}

// Calls visit with each distinct owner pair of the planet's sites, in list order.
template <class Visit>
void zone_each_owner(Visit visit)
{
    if (pte_planet == nullptr)
        return;
    for (const pte_site* site = pte_planet->sites; site != nullptr; site = site->next) {
        // The result depends on list order alone, so building the owner menu and resolving its
        // choice number the pairs alike.
        if (!zone_owner_seen_before(*site))
            visit(zone_owner_of(*site));
    }
}

// A zone without a site belongs to no owner and is left out of both zone menus.
bool zone_has_chosen_owner(const pte_mzone& zone)
{
    return zone.site != nullptr && zone_same_owner(zone_owner_of(*zone.site), {selected_race, selected_caste});
}

// The zone of the chosen owner with that 1-based number, or null.
const pte_mzone* zone_owned_at(int number)
{
    if (pte_planet == nullptr)
        return nullptr;
    for (const pte_mzone* zone = pte_planet->zones; zone != nullptr; zone = zone->next) {
        // The number drops only for zones of the chosen owner, because the && skips the decrement
        // for the others. With zones A (chosen), B (other) and C (chosen), number 2 falls to 1 at
        // A, stays at B and reaches 0 at C, which is returned. Number 0 falls to -1 at once and
        // matches nothing.
        if (zone_has_chosen_owner(*zone) && --number == 0)
            return zone;
    }
    return nullptr;
}

// The zone's placement with that 0-based index, in list order.
const pte_scene_placement* zone_placement_at(const pte_mzone* zone, int index)
{
    // A null zone or an index past the end gives null, but a negative index gives the first
    // placement, so callers check the range of the choice first.
    const pte_scene_placement* placement = zone != nullptr ? zone->placements : nullptr;
    for (; placement != nullptr && index > 0; --index)
        placement = placement->next;
    return placement;
}

// A placement without a scene still gets an entry with an empty name. Skipping it would shift the
// numbers that zone_placement_at counts by.
const char* zone_scene_name(const pte_scene_placement& placement)
{
    return placement.scene != nullptr ? placement.scene->name : "";
}

// Changes the text from that offset to the end, so callers can leave the heading as it was looked
// up. The characters go through unsigned char because toupper is undefined for negative values.
void zone_upper(std::string& text, size_t from)
{
    std::transform(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

Menu* zone_build(MenuHandler handler, int32_t* memory, const std::string& text, bool sort, int32_t max_rows)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu->max_rows = max_rows;
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, sort);
    menu->handler = handler;
    return menu;
}

// The portal chain's menus keep their names as written, in list order, in the middle of the screen.
Menu* zone_build_centred(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard | menu_style_keeps_case);
    menu_build_from_text(memory, menu, text.c_str(), 0, 0, false);
    menu_center(menu, false, false);
    menu->handler = handler;
    return menu;
}

// "[TER/MIL]" of a placement's owner; nothing without a race.
void zone_owner_column(std::string& text, const pte_scene_placement& placement)
{
    if (placement.race[0] == '\0')
        return;
    text += '[';
    text += race_abbrev(race_from_name(placement.race));
    // A race without a caste gives just "[TER]".
    if (placement.caste[0] != '\0') {
        text += '/';
        text += caste_abbrev(caste_from_name(placement.caste));
    }
    text += ']';
}

// The middle of the placement's scene box on the map (surface u, v are half + y and half - x).
vec3d zone_box_centre(const pte_scene_placement& placement)
{
    const pte_scene_def& scene = *placement.scene;
    // The extents are relative to the placement: u 100 with extents -20 and 40 gives a centre of
    // 110. With a half size of 1000, a centre at u 1200, v 900 becomes x 100, y 200.
    const double u = placement.u + (scene.extent_min_u + scene.extent_max_u) / 2.0;
    const double v = placement.v + (scene.extent_min_v + scene.extent_max_v) / 2.0;
    const double half = tacops_planet_half();
    return {half - v, u - half, 0.0};
}

// The objects around the placement: the centre of its scene's box and half the box's diagonal.
void zone_near_placement(const pte_scene_placement& placement)
{
    // Cleared first, so a placement without a scene does not keep the point and radius of the one
    // chosen before.
    near_point = {};
    near_radius = 0.0;
    if (placement.scene == nullptr)
        return;
    const pte_scene_def& scene = *placement.scene;
    near_point = zone_box_centre(placement);
    // A box of 30 by 40 has the diagonal 50 and so the radius 25, which reaches its corners.
    near_radius = std::hypot(scene.extent_max_u - scene.extent_min_u, scene.extent_max_v - scene.extent_min_v) / 2.0;
}

}  // namespace

// The owner pairs are not stored between the two modes: the choice is found by running
// zone_each_owner again and counting.
Menu* menu_select_region(Menu* menu, int choice)
{
    if (menu == nullptr) {
        selected_zone = nullptr;
        std::string text = text_lookup("MENU_SELECT_REGION");
        zone_each_owner([&text](zone_owner owner) {
            text += '|';
            text += race_abbrev(owner.race);
            text += '/';
            text += caste_abbrev(owner.caste);
            text += '@';
        });
        return zone_build(menu_select_region, &zone_memory_owner, text, true, menu_default_max_rows);
    }
    int number = 0;
    bool found = false;
    zone_each_owner([&](zone_owner owner) {
        // The walk cannot stop early, so it counts on past the match; the number equals the choice
        // at most once.
        if (++number != choice)
            return;
        selected_race = owner.race;
        selected_caste = owner.caste;
        found = true;
    });
    // An unknown number leaves the selected owner as it was and keeps the menu.
    if (!found)
        return menu;
    // For any other pending order the same menu is returned, with the chosen owner already stored.
    if (pending_order == pending_centre_map)
        return menu_select_mzone(nullptr, 0);
    if (pending_order == pending_portal_destination)
        return menu_portal_zone(nullptr, 0);
    return menu;
}

Menu* menu_select_mzone(Menu* menu, int choice)
{
    if (menu == nullptr) {
        selected_zone = nullptr;
        zone_menu_count = 0;
        std::string text = text_lookup("MENU_SELECT_MZONE");
        // Marks where the heading ends, so that zone_upper changes only the zone names.
        const size_t body = text.size();
        for (const pte_mzone* zone = pte_planet != nullptr ? pte_planet->zones : nullptr; zone != nullptr;
             zone = zone->next) {
            // Counted before the owner filter, so the range check below is wider than the list
            // shown. The exact test is whether zone_owned_at finds a zone.
            ++zone_menu_count;
            if (!zone_has_chosen_owner(*zone))
                continue;
            text += '|';
            menu_append_name(text, zone->name);
            text += '@';
        }
        zone_upper(text, body);
        return zone_build(menu_select_mzone, &zone_memory_zone, text, true, zone_map_rows);
    }
    if (choice < 1 || choice > zone_menu_count)
        return menu;
    const pte_mzone* const zone = zone_owned_at(choice);
    // Closes the whole chain instead of returning the menu, since the number has no zone of the
    // chosen owner behind it.
    if (zone == nullptr) {
        menu_close_all();
        return nullptr;
    }
    // Must be set before the scene menu is built, which lists the placements of selected_zone.
    selected_zone = zone;
    tacops_zoom_to_zone(zone, false);
    return menu_select_scene(nullptr, 0);
}

Menu* menu_select_scene(Menu* menu, int choice)
{
    if (menu == nullptr) {
        selected_scene = nullptr;
        scene_menu_count = 0;
        std::string text = text_lookup("MENU_SELECT_SCENE");
        const size_t body = text.size();
        if (pte_planet != nullptr && selected_zone != nullptr) {
            for (const pte_scene_placement* placement = selected_zone->placements; placement != nullptr;
                 placement = placement->next) {
                ++scene_menu_count;
                text += '|';
                menu_append_name(text, zone_scene_name(*placement));
                // The tab separates the name from the owner column, which stays empty for a
                // placement without a race.
                text += '\t';
                zone_owner_column(text, *placement);
                text += '@';
            }
        }
        zone_upper(text, body);
        return zone_build(menu_select_scene, &zone_memory_scene, text, true, menu_default_max_rows);
    }
    if (choice < 1 || choice > scene_menu_count)
        return menu;
    // Choices start at 1 and placements at 0.
    const pte_scene_placement* const placement = zone_placement_at(selected_zone, choice - 1);
    if (placement == nullptr)
        return menu;
    selected_scene = placement;
    // The point, the class filter and the region are all set before menu_target_class is called,
    // because the target menu it opens lists the objects around this placement.
    zone_near_placement(*placement);
    tacops_zoom_to_scene(placement);
    target_class_filter = zone_near_class;
    // Without a map region the target menu works on debug_region.
    menu_region = map_region != nullptr ? map_region : debug_region;
    preset_target = nullptr;
    tacops_run(zone_map_step_ms);
    return menu_target_class(nullptr, 0);
}

// Entry 1 has to come from the looked-up text itself, since the first zone appended here is
// answered as choice 2.
Menu* menu_portal_zone(Menu* menu, int choice)
{
    if (menu == nullptr) {
        zone_menu_count = 0;
        std::string text = text_lookup("FP_DJP_MZONE");
        for (const pte_mzone* zone = pte_planet != nullptr ? pte_planet->zones : nullptr; zone != nullptr;
             zone = zone->next) {
            if (!zone_has_chosen_owner(*zone))
                continue;
            // Counted after the owner filter, so each number accepted below has a zone as long as
            // the planet and the owner stay the same.
            ++zone_menu_count;
            text += '|';
            menu_append_name(text, zone->name);
        }
        return zone_build_centred(menu_portal_zone, &zone_memory_portal_zone, text);
    }
    if (choice == 1)
        return portal_stay();
    // With three zones the valid choices are 2 to 4, and choice 4 asks for zone 3.
    if (choice < 2 || choice > zone_menu_count + 1)
        return menu;
    selected_zone = zone_owned_at(choice - 1);
    return menu_portal_scene(nullptr, 0);
}

Menu* menu_portal_scene(Menu* menu, int choice)
{
    if (menu == nullptr) {
        selected_scene = nullptr;
        scene_menu_count = 0;
        std::string text = text_lookup("FP_DJP_SCENE");
        // Without a selected zone the menu holds nothing but the looked-up text.
        for (const pte_scene_placement* placement = selected_zone != nullptr ? selected_zone->placements : nullptr;
             placement != nullptr; placement = placement->next) {
            ++scene_menu_count;
            text += '|';
            menu_append_name(text, zone_scene_name(*placement));
            text += '@';
        }
        return zone_build_centred(menu_portal_scene, &zone_memory_portal_scene, text);
    }
    if (choice == 1)
        return portal_stay();
    if (choice < 2 || choice > scene_menu_count + 1)
        return menu;
    // Two less than the choice: one for the stay entry and one because placements are counted from
    // 0.
    selected_scene = zone_placement_at(selected_zone, choice - 2);
    Menu* const portals = menu_portal_list(nullptr, 0);
    // A scene without portals gives no list, so this menu stays open for another choice.
    return portals != nullptr ? portals : menu;
}

Menu* menu_portal_list(Menu* menu, int choice)
{
    if (menu == nullptr) {
        // Refills the shared positions and count for the selected scene. The choice is later
        // resolved against them, so they must not change while the list is open.
        scene_portal_positions(selected_scene, portal_count, portal_positions);
        // Null tells menu_portal_scene that there is nothing to list.
        if (portal_count == 0)
            return nullptr;
        nearest_portal = portal_player_stands_at(portal_positions, portal_count);
        return portal_list_build({menu_portal_list, &zone_memory_portals, text_lookup("FP_DJP_AVAILABLE_PORTALS"),
                                  text_lookup("FP_DJP_PORTAL_ID"), portal_positions, portal_count, nearest_portal, portal_menu_entries});
    }
    if (choice == 1)
        return portal_stay();
    // The portal the player stands at has no entry, so entry numbers and portal indexes can
    // differ. The table filled with the list translates them, and a negative result keeps the
    // menu.
    const int portal = portal_of_entry(portal_menu_entries, choice);
    return portal >= 0 ? portal_transport(portal_positions[portal]) : menu;
}

// The positions array needs room for jump_portal_capacity entries. The count is reset first, so a
// null placement or one without a scene gives zero portals and leaves the array untouched.
void scene_portal_positions(const pte_scene_placement* placement, int& count, vec3d* positions)
{
    count = 0;
    if (placement == nullptr || placement->scene == nullptr)
        return;
    // The portal search takes a point of the surface inside the placement.
    jump_portals_near(positions, count, jump_portal_capacity, zone_box_centre(*placement));
}
