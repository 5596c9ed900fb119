/*
 * Keeps one route cached for the HUD and cancels the navigation target. A query compares the cache
 * with the owner, the start, the goal and the command craft's region, and searches again only on a
 * mismatch. The route, its owner and its ends are shared globals that must change together, while
 * the start, hop count and cursor live in the command craft's control record.
 */
#include "world/nav_route.h"

#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/route_search.h"
#include "world/routes.h"

dynamic* hud_route_owner = nullptr;
int hud_route_ends[2] = {-1, -1};

namespace {

constexpr uint8_t autopilot_following = 0x3;

dynamic& command_craft()
{
    return craft_slots[0];
}

craft_control& command_control()
{
    return *craft_control_of(&craft_slots[0]);
}

int region_index_of(const dynamic& craft)
{
    return craft.region != nullptr ? craft.region->index : -1;
}

bool route_region_valid(int index)
{
    return index >= 0 && index < region_count;
}

bool route_cache_fits(const dynamic& ship, const craft_control& control)
{
    // The start compared is the one stored at the search, not the present region, so jumping along
    // the route keeps it. With hops starting in regions 4 and 7 the cache fits in both, but a
    // detour to 12 forces a new search.
    return hud_route != nullptr && hud_route_owner == player_craft && hud_route_ends[0] == control.route_start &&
           hud_route_ends[1] == ship.nav_region && hud_route_contains_region(0);
}

void route_rebuild(const dynamic& ship, craft_control& control)
{
    // The old route goes first, so the early returns below leave an empty cache and not a stale
    // one.
    hud_route_free();
    control.route_start = static_cast<int16_t>(region_index_of(ship));
    control.route_cursor = 0;
    if (!route_region_valid(control.route_start) || !route_region_valid(ship.nav_region))
        return;
    hud_route = route_find_plain(&regions[control.route_start], &regions[ship.nav_region]);
    if (hud_route == nullptr)
        return;
    control.route_hop_count = static_cast<int8_t>(route_step_count(*hud_route));
    hud_route_owner = player_craft;
    hud_route_ends[0] = control.route_start;
    hud_route_ends[1] = ship.nav_region;
}

}  // namespace

void clear_nav_route()
{
    if (gamer != nullptr)
        gamer->clearNavPoint();
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    // The player's nav point above is cleared even when there is no craft target to cancel.
    if (control == nullptr || craft->nav_region < 0)
        return;
    // Targets are dropped only where they equal the goal, so another target chosen meanwhile
    // survives.
    dynamic* const goal = craft->goal_object;
    if (craft->get_target() == goal)
        craft->set_target(nullptr);
    if (control->target == goal)
        control->target = nullptr;
    control->mfd2_page = 0;
    // Clears the two low bits and keeps the rest: 0x7 becomes 0x4.
    control->autopilot = static_cast<uint8_t>(control->autopilot & ~autopilot_following);
    craft->goal_object = nullptr;
    // The negative index makes hud_route_current answer null, though the cached route stays
    // allocated until it is freed or rebuilt.
    craft->nav_region = -1;
}

void hud_route_free()
{
    if (hud_route != nullptr)
        route_release(hud_route);
    hud_route = nullptr;
    hud_route_owner = nullptr;
    hud_route_ends[0] = -1;
    hud_route_ends[1] = -1;
}

void hud_route_reset()
{
    hud_route_free();
}

void hud_route_sync_index()
{
    const craft_control* const player = craft_control_of(player_craft);
    if (hud_route == nullptr || player == nullptr)
        return;
    const int here = region_index_of(command_craft());
    // When no hop starts in this region, the cursor keeps its old value.
    for (int i = 0; i < player->route_hop_count && i < route_max_hops; ++i)
        if (hud_route->hops[i].from == here) {
            command_control().route_cursor = static_cast<int8_t>(i);
            return;
        }
}

bool hud_route_contains_region(int slot)
{
    if (slot < 0 || slot >= craft_slot_count || hud_route == nullptr)
        return false;
    const craft_control& control = *craft_control_of(&craft_slots[slot]);
    if (control.is_command_craft == 0)
        return false;
    const int here = region_index_of(craft_slots[slot]);
    for (int i = 0; i < control.route_hop_count && i < route_max_hops; ++i)
        if (hud_route->hops[i].from == here)
            return true;
    return false;
}

const route* hud_route_current()
{
    dynamic& ship = command_craft();
    craft_control& control = command_control();
    if (ship.nav_region >= 0 && !route_cache_fits(ship, control))
        route_rebuild(ship, control);
    return ship.nav_region >= 0 ? hud_route : nullptr;
}
