#include "menus/craft_menu_targets.h"

#include <string>

#include "core/recorded_calls.h"
#include "menus/craft_menu_entries.h"
#include "menus/priority_menus.h"

// TODO(stand-in): the target, destination and fleet-order menus are not built yet; opening one is
// only recorded and no menu opens.
Menu* craft_open_region_targets()
{
    record_call({"menu_region_targets", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): see above.
Menu* craft_open_target_class()
{
    record_call({"menu_target_class", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): see above.
Menu* craft_open_tac_targets()
{
    record_call({"menu_tac_targets", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): see above.
Menu* craft_open_hsd_quadrant()
{
    record_call({"menu_hsd_quadrant", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): see above.
Menu* craft_open_fleet_orders()
{
    record_call({"menu_fleet_orders", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): the tactical map's view stack is not built yet; the way back is only recorded.
void craft_pop_map_view()
{
    record_call({"tacops_pop_view", nullptr, nullptr, 0, nullptr, {}});
}

void craft_priority_entry(menu_entries& entries, int32_t code, dynamic* object)
{
    std::string entry;
    menu_priority_entry(entry, nullptr, code, object);
    entries.fragment(entry.c_str(), code);
}

Menu* craft_priority_toggle(dynamic* object)
{
    return menu_priority_toggle(object);
}

// TODO(stand-in): the crew lists of shuttles and ATVs are not built yet; opening one is only
// recorded and no menu opens.
Menu* craft_open_shuttle_crew()
{
    record_call({"menu_shuttle_crew_list", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

// TODO(stand-in): see above.
Menu* craft_open_atv_crew()
{
    record_call({"menu_atv_crew_list", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}
