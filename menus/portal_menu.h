// The portal destination menu: where the player's person goes through a jump portal of a
// planet's surface (another portal of the area, a destination picked through the region menus,
// or nowhere), and the pieces the portal chain of the zone menus shares with it.
#pragma once

#include <cstdint>

#include "core/vec3d.h"
#include "menus/popup_menu.h"

// The order that stays pending while a portal menu is open; the executor does nothing for it.
inline constexpr int32_t pending_portal_destination = 32;
// The entries a portal list offers: the closing entry and eight portals.
inline constexpr int portal_list_entries = 9;

extern vec3d local_portal_positions[8];
extern int local_portal_count;
// The portal number (index + 1) of each entry of the local list; 0 for the closing entry and
// after the last entry.
extern int32_t local_portal_menu_entries[portal_list_entries];

// Opens the destination menu as the only open menu, centred on the screen.
void portal_menu_open();
Menu* menu_portal_destination(Menu* menu, int choice);
// The other portals of the surface area; no menu opens with fewer than two.
Menu* menu_local_portals(Menu* menu, int choice);
// The local list of the portals found last (local_portal_positions); null with fewer than two.
Menu* local_portals_open();

// The index of the portal the player stands at: the nearest closer than 200000 units (the first
// of equal distances), -1 when none is that close.
int portal_standing_at(const vec3d* positions, int count, const vec3d& where);
// portal_standing_at for the player's craft; -1 without one.
int portal_player_stands_at(const vec3d* positions, int count);
// Sends the player through to the position with the transporter and closes the menus.
Menu* portal_transport(const vec3d& position);
// Closes the menus without going anywhere; the click stays the menu's.
Menu* portal_stay();

// A portal list: the title text (a title and a closing entry, code 0), then "|label n" for each
// portal n but the one the player stands at, its number recorded in the next cell of codes; the
// cells after the last entry are 0.
struct portal_list {
    MenuHandler handler;
    int32_t* memory;
    const char* title;
    const char* label;
    const vec3d* positions;
    int count;
    int standing;    // left out; -1 for none
    int32_t* codes;  // portal_list_entries cells
};
// Builds the list in the middle of the screen.
Menu* portal_list_build(const portal_list& list);
// The portal of a list's entry k (2 or more), or -1 when no portal has that entry.
int portal_of_entry(const int32_t* codes, int choice);
