// The menus of the command craft's ten probes: the menu of one probe (launch, jump, running
// program, detach, views of the tactical map), its detach confirmation, and the second display's
// probe selector.
#pragma once

#include <cstdint>

struct Menu;

inline constexpr int probe_menu_entry_count = 10;

// The probe 0-9 the probe menu is about.
extern int32_t menu_probe_index;
// The action code of each entry of the probe menu, filled while it is built.
extern int32_t probe_menu_actions[probe_menu_entry_count];

Menu* menu_probe(Menu* menu, int choice);
Menu* menu_probe_detach(Menu* menu, int choice);
Menu* menu_probe_select(Menu* menu, int choice);
