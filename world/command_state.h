// The pause that popup menus impose, the tactical map's region, and the per-frame fleet check.
#pragma once

#include <cstdint>

struct region;

// While non-zero only input, drawing and presentation run.
extern uint32_t pause_count;
// The region shown on the tactical map, or null.
extern region* map_region;
// A menu action asked for a redraw this frame (a click on a menu).
extern uint8_t menu_redraw;
// A menu asked the tactical map to zoom back out this frame; cleared before the menus act.
extern uint8_t menu_zoom_back;

// The region the camera shows: the tactical map's while it is open, else the player craft's; null
// without either.
region* shown_region();
// The region the HUD refers to: the one shown on the map in the map view, else the player's
// craft's region.
region* hud_region();

// Decides each flight frame whether the player holds fleet command (fleet_command_state), lists
// why not, announces a change and recalls the fleet when rank or a court martial loses it.
void check_fleet_command();
