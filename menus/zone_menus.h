// The menus that walk a loaded planet's owners, zones and scene placements: the map chain, which
// zooms the tactical map and lists the objects around a placement, and the portal chain, which
// ends at one of a scene's jump portals.
#pragma once

#include <cstdint>

#include "core/vec3d.h"
#include "menus/portal_menu.h"

struct Menu;
struct pte_mzone;
struct pte_scene_placement;

extern int selected_race;
extern int selected_caste;
extern const pte_mzone* selected_zone;
extern const pte_scene_placement* selected_scene;
// Centre and radius of the objects the target menu lists around a chosen placement.
extern vec3d near_point;
extern double near_radius;
extern int zone_menu_count;
extern int scene_menu_count;
extern vec3d portal_positions[8];
extern int portal_count;
// The portal the player stands at, left out of the list; -1 for none.
extern int nearest_portal;
// The portal number (index + 1) of each entry of the portal list; 0 for the first entry.
extern int32_t portal_menu_entries[portal_list_entries];

// The owner pairs of the planet's sites; the next menu depends on the pending order.
Menu* menu_select_region(Menu* menu, int choice);
// The map chain.
Menu* menu_select_mzone(Menu* menu, int choice);
Menu* menu_select_scene(Menu* menu, int choice);
// The portal chain.
Menu* menu_portal_zone(Menu* menu, int choice);
Menu* menu_portal_scene(Menu* menu, int choice);
Menu* menu_portal_list(Menu* menu, int choice);

// The positions of the jump portals in the placement's scene, at most eight.
void scene_portal_positions(const pte_scene_placement* placement, int& count, vec3d* positions);
