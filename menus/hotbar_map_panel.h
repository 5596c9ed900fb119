// The tactical map's command panel buttons that act without asking whether they can act now: the
// panel and its pages opened and closed, the map's video and grid switches, the hold and the exit.
#pragma once

// Runs the button's action; false for an id that is not one of these buttons.
bool hotbar_map_panel_click(int id);
