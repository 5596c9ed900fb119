/*
 * Forwards from the order menus to menus kept elsewhere; each craft_open_ function calls a menu
 * handler with a null menu, which asks it to build rather than to answer a choice.
 */
#include "menus/craft_menu_targets.h"

#include <string>

#include "menus/craft_menu_entries.h"
#include "menus/crew_menus.h"
#include "menus/hyperspace_menus.h"
#include "menus/priority_menus.h"
#include "menus/target_menus.h"
#include "world/tacops_view.h"

Menu* craft_open_region_targets()
{
    return menu_region_targets(nullptr, 0);
}

Menu* craft_open_target_class()
{
    return menu_target_class(nullptr, 0);
}

Menu* craft_open_tac_targets()
{
    return menu_tac_targets(nullptr, 0);
}

Menu* craft_open_hsd_quadrant()
{
    return menu_hsd_quadrant(nullptr, 0);
}

Menu* craft_open_fleet_orders()
{
    return menu_fleet_orders(nullptr, 0);
}

void craft_pop_map_view()
{
    tacops_pop_view();
}

void craft_priority_entry(menu_entries& entries, int32_t code, dynamic* object)
{
    // The text must come to exactly one entry, since fragment() notes a single code for it; a
    // second entry would shift the ordinals after it.
    std::string entry;
    menu_priority_entry(entry, nullptr, code, object);
    entries.fragment(entry.c_str(), code);
}

Menu* craft_priority_toggle(dynamic* object)
{
    return menu_priority_toggle(object);
}

Menu* craft_open_shuttle_crew()
{
    return menu_shuttle_crew_list(nullptr, 0);
}

Menu* craft_open_atv_crew()
{
    return menu_atv_crew_list(nullptr, 0);
}
