// The tactical map's command panel: the MENU button, the column above it and the line of the open
// page, with live labels; and whether each of its buttons can act now.
#pragma once

#include <cstddef>

struct hotbar_button;

// Palette colours of a usable and an unusable button's label.
inline constexpr int tacops_panel_usable = 10;
inline constexpr int tacops_panel_unusable = 79;
// The transporter stage holds this many load units.
inline constexpr int tacops_transporter_capacity = 1500;

// The player commands (career commander) and the command craft is out in play.
bool tacops_active_commander();
// A fighter or shuttle that is crewed and whose record reads ready, or a crewed ground vehicle;
// false for every other slot.
bool tacops_slot_ready(int slot);
// Whether the transporter reaches the map's region now.
bool tacops_transporter_available();
// The map shows a level on which waypoints can be edited, and a set is chosen.
bool tacops_waypoints_editable();
// Whether panel row 1..33 can act now. A player who is not an active commander always edits his
// own craft's waypoints: every call points tacops_list_index back at his craft's slot.
bool tacops_button_enabled(int row);

// What waits in the transporter room and on its stage.
struct tacops_staging {
    int crew = 0;
    int load = 0;
    bool any = false;
};
tacops_staging tacops_transporter_staging();

// Whether the row is drawn with the panel's page as it is now.
bool tacops_panel_row_shown(const hotbar_button& row);
// The row's label into out (empty for none); returns its palette colour.
int tacops_panel_label(const hotbar_button& row, char* out, size_t size);
// Draws the visible rows of the map's button table.
void tacops_draw_panel();
