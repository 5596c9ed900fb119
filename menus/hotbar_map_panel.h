// The tactical map's command panel buttons: the panel and its pages opened and closed, the map's
// video and grid switches, the hold and the exit, the ship computers, the waypoint editing, the
// orbital strike and the transporter; the buttons that can be unusable ask the panel first.
#pragma once

#include <cstdint>

struct hotbar_button;

// Runs the row's action; false for an id that is not one of these buttons.
bool hotbar_map_panel_click(const hotbar_button& row);
// Whether a panel mask bit (0x10000 the panel open, 0x20000..0x100000 its pages 1-4) holds now.
bool hotbar_map_panel_condition(uint32_t bit);
