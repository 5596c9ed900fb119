// The TACTICAL launch page's drawing: the shown craft (selected_craft_kind 1 fighter, 2 shuttle,
// 3 vehicle, selected_craft_index) and, for a fighter, the combat pilots beside it.
#pragma once

#include "frontend/ui_toolkit.h"

// "lamenu0.bmp" and "lamenu1.bmp": the kind menu, normal and lit; row k of 37 pixels is kind k + 1.
extern ui_bitmap launch_kind_menu[2];
// The pilot whose portrait the launch page or the crew page shows; -1 none.
extern int pilot_portrait_shown;

void tactical_draw_launch_page();
// Row k of the kind menu shows kind k + 1; the same kind or a kind without craft is ignored.
void tactical_choose_launch_kind(int row);
// The eight pilots with their statistics; a click on a pilot's row seats him in the fighter.
void tactical_draw_combat_pilots();
