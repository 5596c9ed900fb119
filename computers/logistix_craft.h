// What the LOGISTIX craft page shares with its repair panel: the chosen system, the action
// buttons and the panel's drawings.
#pragma once

#include "frontend/ui_toolkit.h"

// The chosen system's offset from the entry's first id and its screen row; -1 none.
extern int selected_system;
extern int selected_system_row;
// Which four materials the options panel lists (0 or 1).
extern int materials_page;

// The action buttons by row (0 replace, 1 repair with materials, 2 upgrade, 3 buy a unit, 4
// repair now), dim and lit.
extern ui_bitmap repair_action_bitmaps[5][2];

// The global id of the chosen system of the entry shown; -1 none.
int selected_system_id();
// Redraws the chosen system's row of the list, highlighted or not.
void logistix_redraw_system_row(bool highlighted);
// Puts the page background back over the right-hand panel.
void logistix_clear_repair_panel();

// The repair panel's forms: options (flag 1 the second materials page, 0x10 the materials part
// only), status (refresh: the values only), the upgrade list and the quote of an immediate repair.
void logistix_repair_options(int system_id, int flags);
void logistix_repair_status(int system_id, bool refresh);
void logistix_upgrade_list(int system_id);
void logistix_repair_quote(int system_id);

// The lit left arrow that leads back from the status panel and the upgrade list.
extern ui_bitmap logistix_left_arrow;
