// The HUD panels that the main draw places: displays and their frames and tabs, markers, maps and
// read-outs. Each draws inside the rectangle it is given and keeps the clip rectangle as it found
// it.
#pragma once

#include <cstdint>

struct dynamic;
struct frame3d;

// The three multi-function displays, left/right/top/bottom in pixels.
void target_display_draw(int left, int right, int top, int bottom, const frame3d& camera);
void mfd2_draw(int left, int right, int top, int bottom, const frame3d& camera);
void mfd1_draw(int left, int right, int top, int bottom);
// The frame around a display in its colour; focus_value is the display's mfd_focus value.
void display_frame_draw(int left, int right, int top, int bottom, int focus_value, uint32_t argb);
// The page tabs of the shown displays.
void display_tabs_draw();

// The missile lock's range dial and reticles around (x, y), the dial at most size across.
void missile_lock_reticle_draw(int x, int y, int size);

// Heading strip and the on-foot map.
void heading_strip_draw(int x, int y, int width, int heading, int flag);
void hud_map_draw(int x, int y, int width, int height, int heading, uint32_t argb);

// Read-outs.
void target_info_table_draw();
// The selected missile, whether it suits the target, the lock state and the master mode; x in
// pixels, the rest in layout units.
void missile_status_draw(int x, int y, int name_x, int name_y, int class_x, int class_y);
// The range and closing speed of the object at the given places and text alignments; the closing
// speed in closing_colour while the two close in.
void radar_target_readout(const dynamic* target, int range_x, int range_y, int range_align, int closing_x,
                          int closing_y, int closing_align, int closing_colour);
// The aim marks of the selected mount's muzzles in the 3-D view seen through the camera.
void gun_aim_marks_draw(const frame3d& camera);
void status_readouts_draw();
// On foot: the weapon in hand with its rounds, magazines and fire mode in the bottom-left corner,
// and the equipment, armour and status line along the bottom.
void weapon_panel_draw();
void fp_status_line_draw();
// The weapon-slot and mine grids at (x, y), cells size / 5 across, in layout units.
void mine_grid_draw(int x, int y, int size);
void weapon_slot_grid_draw(int x, int y, int size);
void lamp_row_draw();
void craft_button_readouts_draw();
void naval_gun_gauge_draw(int column_y);
