// The sub-pages the TACTICAL loadout page opens for one craft below its navigation bar: the cargo,
// the craft's crew and the drones, with the pictures they share.
#pragma once

#include "frontend/ui_toolkit.h"

// The sub-page values of the navigation pictures.
inline constexpr int subpage_weapons = 0;
inline constexpr int subpage_crew = 3;
inline constexpr int subpage_cargo = 4;
inline constexpr int subpage_drones = 5;

struct SubpageArt {
    ui_bitmap none[2];          // "none%d.bmp": the empty entry of craft menus
    ui_bitmap unload_all[2];    // "uldall%d.bmp"
    ui_bitmap jettison_all[2];  // "jetall%d.bmp"
};
extern SubpageArt subpage_art;
// The pictures above, the bars' and the category pictures.
void load_subpage_art();
void free_subpage_art();

// The report on a lost craft (kind 1 fighter, 2 shuttle, 3 vehicle; 5 drone with its number) with
// the sub-page its replace button opens again: 1 when shown, 2 for a craft present but not
// operational (its buttons then are dim), else 0.
int handle_unit_destroyed(int kind, int index, int subpage);

// Goods of an item category (0-6) between the ship's cargo and the shown shuttle, vehicle or
// transporter stage; a shuttle's carried vehicle and drone beside them. Without the full flag only
// the rows are redrawn.
void tactical_cargo_page(int category, bool full);
// The shown craft's seats (filled first) and the persons of a crew category (0 officers ..
// 7 prisoners) who board them; the reset flag starts the list from its first page.
void tactical_open_craft_crew();
void tactical_craft_crew_page(int category, bool reset);
// One drone: its status, its cargo unloaded into the ship or jettisoned.
void tactical_drone_page(int drone);
