// The head-up display of the forward views, and the popup menus drawn over it.
#pragma once

struct frame3d;
struct region;

// The whole HUD for the player's vehicle or person; nothing while view_toggle is set.
void hud_draw(const frame3d& camera, region* where);
// The open popup menus, skipping the frame in which the layout changes.
void hud_draw_menus();
// The command craft's armed weapons hold a missile lock on a target with one of records 1-8.
bool missile_lock_ready();
