// The menus the craft and object order menus open next: the target and destination pickers, the
// fleet orders, the priority entry, and the tactical map's way back.
#pragma once

#include <cstdint>

struct Menu;
struct dynamic;
class menu_entries;

// The pickers that finish pending_order (each builds its menu; null when none opens).
Menu* craft_open_region_targets();
Menu* craft_open_target_class();
Menu* craft_open_tac_targets();
Menu* craft_open_hsd_quadrant();
Menu* craft_open_fleet_orders();
// The tactical map goes back to its previous view.
void craft_pop_map_view();
// Appends the priority-list entry for the object with its code.
void craft_priority_entry(menu_entries& entries, int32_t code, dynamic* object);
// Adds the object to the priority list or takes it off; the list menu when it must open.
Menu* craft_priority_toggle(dynamic* object);
// The crew lists of the menu's shuttle and ATV.
Menu* craft_open_shuttle_crew();
Menu* craft_open_atv_crew();
