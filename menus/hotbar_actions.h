// What a click on a hot-button row does: toggles of the HUD groups and displays, the keys it
// stands for, and the command menus it opens at the button.
#pragma once

struct hotbar_button;

inline constexpr int hotbar_commlink_id = 150;

// Runs the row's action for a fresh left press; a menu it opens is anchored beside the row.
void hotbar_click(const hotbar_button& row);
