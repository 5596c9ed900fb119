// The 2-D instruments laid over the tactical map: the comm strip, the strike countdown, the
// status column, the craft-group boxes, the hot-button bar, the command panel, the right panel's
// buttons, the object panel and the hover list.
#pragma once

#include <cstddef>

// One overlay frame.
void tacops_draw_overlay(int frame_ms);

// The strike's acquisition timer runs down; once it has run out and the player no longer aims,
// the strike is ready and the weapons officer says so once.
void tacops_strike_countdown(int frame_ms);

// The right HUD panel shows (no player craft, its panel switched on, or an alert revealing it).
bool tacops_right_panel_shown();
// The status column's first line: where the pointer lies on the planet; empty in space or off it.
void tacops_pointer_line(char* out, size_t size);
