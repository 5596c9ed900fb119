// The two pages of the configuration screen: the settings with their arrows, and the controller
// settings with the bindings of the chosen controller, rebound by clicking a row.
#pragma once

#include "frontend/ui_hotspots.h"

// The binding kind the controller page shows (0 joystick, 1 analog gamepad, 2 Xbox 360 gamepad),
// the first binding row shown, and the row being rebound (-1 none).
extern int config_binding_kind;
extern int config_binding_scroll;
extern int config_selected_row;

void config_show_settings_page();
void config_show_controller_page();
// Draws the page shown last again, with the choices as they are now.
void config_redraw_shown_page();

// The option after the current one, the first after the last; and the one before, the last
// before the first. Every listed option can be reached.
int config_next_option(int current, int count);
int config_previous_option(int current, int count);

// Waits for an input and makes its text the row's binding; Escape or a click keeps the text.
void config_rebind_row(int row);
