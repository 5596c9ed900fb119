// The HUD layer's entry: over the 3-D view it draws the HUD in the forward views, the on-foot zoom
// and scope overlays, or a view label with what the camera shows in every other view.
#pragma once

#include <cstdint>

struct frame3d;
struct region;

// Pixel edges of the HUD's 3-D view rectangle; the HUD narrows it for vehicles.
struct hud_rect {
    int bottom;
    int top;
    int right;
    int left;
};
extern hud_rect hud_view_rect;
// Text of the on-foot person's last action, shown in the middle of the screen; null for none.
extern const char* fp_action_text;

// Once per frame after the scene, its particles and full-screen effects, before the menus.
void cockpit_view_draw(region* where, const frame3d& camera);

// The comm panel's band along the top of the screen, 12 layout units high: its messages and
// speakers for this frame.
void cockpit_comm_window();
