#include "world/route_plot.h"

#include <strings.h>

#include <cstring>

#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "world/route_search.h"
#include "world/routes.h"

namespace {

// Region names are table texts of at most 259 characters.
constexpr size_t route_plot_name_max = 259;
constexpr int route_plot_navigator = 4;

// The space region named `name` plus "Z"; null when there is none, also when the name is too long
// to name any region.
region* route_plot_destination(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    if (length + 1 > route_plot_name_max)
        return nullptr;
    char wanted[route_plot_name_max + 1];
    std::memcpy(wanted, name, length);
    wanted[length] = 'Z';
    wanted[length + 1] = '\0';
    for (int i = 0; i < region_count; ++i) {
        if (regions[i].name != nullptr && strcasecmp(regions[i].name, wanted) == 0)
            return &regions[i];
    }
    return nullptr;
}

void route_plot_report(const char* key, const char* voice)
{
    comm_message(route_plot_navigator, text_lookup(key), voice, 500, 15, 0);
}

// The second display turns to the waypoint page with the input focus, at its first hop.
void route_plot_show_waypoints(craft_control& control)
{
    control.mfd_focus = 1;
    control.mfd2_page = 1;
    control.mfd2_on = 1;
    control.route_cursor = 0;
    control.transit_flags = static_cast<uint8_t>(control.transit_flags & ~0x3u);
}

void route_plot_follow(dynamic& craft, const route& plotted, const region& destination)
{
    craft.route_state = static_cast<int16_t>(plotted.from);
    craft.route_flag = 0;
    craft.get_goal();
    dynamic* const gate = route_step_object(plotted, craft.route_flag);
    craft.set_target(gate);
    if (craft_control* const control = craft_control_of(&craft)) {
        control->target = gate;
        route_plot_show_waypoints(*control);
    }
    craft.nav_region = destination.index;
    craft.ai_state = AI_STATE_COLLIDE;
    craft.order = ORDER_NAVIGATE;
}

}  // namespace

void route_to_region_named(region* from, const char* name)
{
    regions_clear_visited();
    region* const destination = route_plot_destination(name);
    route* const plotted = destination != nullptr && player_craft != nullptr
                               ? route_find(from, destination, "CC", route_max_hops)
                               : nullptr;
    if (plotted == nullptr) {
        route_plot_report("DVV82BNO", "DVV82BNO.WAV");
        return;
    }
    route_plot_follow(*player_craft, *plotted, *destination);
    route_plot_report("DVV82ANO", "DVV82ANO.WAV");
    route_release(plotted);
}
