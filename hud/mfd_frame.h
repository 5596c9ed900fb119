// What the three multi-function displays share around their pages.
#pragma once

struct craft_control;

// A display's rectangle in pixels, bounds included.
struct mfd_rect {
    int left;
    int right;
    int top;
    int bottom;
};

// Fills the display (darker with the focus), shrinks the rectangle by inset_x at the sides and 2
// at top and bottom, and checks the display's power entry. False when the power fails: the
// display then shows "MALFUNCTION" and nothing else.
bool mfd_open(mfd_rect& r, const craft_control& control, int focus_value, int inset_x, int power_entry);
// The interference over the page once it is drawn.
void mfd_close(const mfd_rect& r, const craft_control& control);
