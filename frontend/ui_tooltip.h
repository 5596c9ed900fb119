// One tooltip at a time, over a saved piece of the screen.
#pragma once

// Takes the current tooltip away, then shows the text at (y, x); null or empty shows nothing.
void ui_tooltip(int y, int x, const char* text);
// Unless forced, a tooltip younger than 90 ticks stays; otherwise it goes, the screen under it
// drawn back when `restore` is set.
void ui_tooltip_hide(int force, int restore);
