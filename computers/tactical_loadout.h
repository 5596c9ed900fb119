// The TACTICAL loadout page's navigation bar: its pictures and the steps that take it from the
// craft kinds down to one craft.
#pragma once

#include "frontend/ui_hotspots.h"
#include "frontend/ui_toolkit.h"

// Picture slots: 0 weapons, 1 probes, 2 mines, 3 crew, 4 cargo, 5 drones, 6 the top bar of the
// transporter and the four craft kinds in five equal sections.
inline constexpr int loadout_pictures = 7;
inline constexpr int loadout_top_bar = 6;

struct LoadoutArt {
    ui_bitmap pictures[loadout_pictures] = {};
    ui_bitmap back = {0, 0, -1, 0};  // "ar41.bmp"
    ui_bitmap more = {0, 0, -1, 0};  // "ar51.bmp": four craft back or on
};
extern LoadoutArt loadout_art;

// Hot-spot callbacks, acting on a click: the kind of the spot's command (4 the transporter) with
// its list or craft strip; the craft of the spot's command with its own list, the kind's section
// of the top bar and its lit button at the bar's left.
int tactical_show_craft_kind(const ui_hotspot* spot);
int tactical_show_craft(const ui_hotspot* spot);
