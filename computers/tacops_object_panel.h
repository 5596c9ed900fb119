// The tactical map's object panel (a live view of the selected object in the lower left corner)
// and the hover list that names everything under the pointer.
#pragma once

// The panel's rectangle; it moves right while the command panel is open.
void tacops_object_panel_rect(int& x0, int& x1, int& y0, int& y1);
// The panel, while the map's track video is on; a selection in another region is dropped.
void tacops_draw_object_panel();
// The list of the labels under the pointer, built, drawn and freed in one frame.
void tacops_draw_hover_list();
