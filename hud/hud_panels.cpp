#include "hud/hud_panels.h"

// TODO(stand-in): the hot-button and weapon read-outs are not built yet; each draws nothing.

void gun_aim_marks_draw() {}
void status_readouts_draw() {}
void weapon_panel_draw() {}
void mine_grid_draw(int, int, int) {}
void weapon_slot_grid_draw(int, int, int) {}
void craft_button_readouts_draw() {}
void naval_gun_gauge_draw(int) {}
