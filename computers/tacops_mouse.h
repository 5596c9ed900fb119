// The tactical map's mouse: dragging turns, pans and zooms the camera, a click picks what lies
// under the pointer and completes the armed pick state.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct pte_mzone;

// Whether the button was down at the previous poll, a drag is on and the mouse moved during it.
extern uint8_t tacops_left_down;
extern uint8_t tacops_right_down;
extern uint8_t tacops_pan_drag;
extern uint8_t tacops_rotate_drag;
extern uint8_t tacops_left_moved;
extern uint8_t tacops_right_moved;
// The drag began inside the object panel; the left press began there.
extern int32_t tacops_drag_in_panel;
extern uint8_t tacops_mouse_consumed;
// The mouse and its buttons (bit 0 left, bit 1 right) at the end of the last map frame.
extern int32_t tacops_mouse_pos[2];
extern int32_t tacops_prev_buttons;
// The object panel's own camera and its information text's scroll.
extern uint32_t tacops_panel_view[2];
extern float tacops_panel_zoom;
extern int32_t tacops_panel_scroll;

// The map frame keeps the mouse it was drawn with.
void tacops_keep_mouse();
// A button still held when the map opens does not click.
void tacops_take_buttons();
// One poll of the mouse (the key handler runs it unless a popup menu is open).
void tacops_mouse_poll();

// Marks the labels under the mouse and returns the nearest (-1 none), their number and the
// union of their boxes.
int tacops_collect_picks(vec3d& box_min, vec3d& box_max, int& count);
// The left-click pick; false when nothing lies under the mouse.
bool tacops_pick();
// The box of contact entry `index`: its position give or take its object's radius.
void tacops_contact_box(int index, vec3d& low, vec3d& high);
// Widens low .. high to take in a .. b.
void tacops_join_box(vec3d& low, vec3d& high, const vec3d& a, const vec3d& b);
// Zooms to a box as a click on a cluster does: the cursor on its centre, the zoom its largest side
// (the view before is kept on the stack), the camera straight down and following nothing.
void tacops_zoom_to_box(const vec3d& low, const vec3d& high);
// The zone at position n of the loaded planet's zone list; null when the list is shorter.
const pte_mzone* tacops_zone_by_ordinal(int n);
// The object panel is shown and the mouse lies on it.
bool tacops_pointer_in_panel();

void tacops_pan_begin();
void tacops_pan();
void tacops_pan_end();
void tacops_rotate_begin();
void tacops_rotate();
void tacops_rotate_end();
void tacops_zoom_drag_begin();
void tacops_zoom_drag();
