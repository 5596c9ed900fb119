/*
 * Keeps the pause, map and menu globals, and picks the region to show: the map's when it applies,
 * else the player craft's, or null without a craft.
 */
#include "world/command_state.h"

#include "draw/camera_view.h"
#include "objects/craft_slots.h"

uint32_t pause_count = 0;
region* map_region = nullptr;
uint8_t menu_redraw = 0;
uint8_t menu_zoom_back = 0;

region* shown_region()
{
    if (map_region != nullptr)
        return map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

region* hud_region()
{
    if (view_mode == view_mode_tactical_map)
        return shown_region();
    return player_craft != nullptr ? player_craft->region : nullptr;
}
