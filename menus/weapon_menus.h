// The menus of a weapon mount of the hot-button bar: select its missile or designate a fatal
// target for it, and launch a mine.
#pragma once

struct Menu;

// The mount is designation_weapon.
Menu* menu_weapon_select(Menu* menu, int choice);
Menu* menu_mine_launch(Menu* menu, int choice);
