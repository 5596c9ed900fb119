// What the space radar page and the surface radar share: the read-outs at the page's top, the
// remembered spot of the selected target that blinks after the contacts, the mouse's hold on a
// contact's screen place, and the zoom text.
#pragma once

#include <cstdint>

struct contact_record;
struct frame3d;

struct radar_spot {
    bool shown = false;
    int x = 0;
    int y = 0;
    uint32_t argb = 0;
};

// Half the size of a contact's dot: larger on wide screens.
int radar_dot_half();
// Range, the craft's own speed and the name of the selected target at the page's top, and its
// marker in the 3-D view.
void radar_target_texts(const contact_record& contact, int left, int right, int top, const frame3d& frame);
// "R 0" and "C 0" at the read-out places when no target was shown.
void radar_idle_texts(int left, int right, int top);
// The remembered target's dot again, grown by `grow`, while the fast blink is on.
void radar_spot_blink(const radar_spot& spot, int grow);
// Keeps the contact's screen place while the mouse is over the page.
void radar_hold_place(contact_record& contact, int x, int y, int left, int right, int top, int bottom);
// "x<2^exponent>" at the page's lower left.
void radar_zoom_text(int left, int bottom, int exponent);

// The surface radar: contacts around the craft seen from above, lit by the sensor's sweep or ping
// ring and fading after it.
void radar_surface_draw(int left, int right, int top, int bottom, const frame3d& frame);
