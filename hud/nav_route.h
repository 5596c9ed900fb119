// The player's navigation route as the HUD holds it.
#pragma once

struct region;

// Cancels the player's navigation route.
void clear_nav_route();
// The route's current hop becomes the one that starts in the region.
void hud_route_sync_hop(region* where);
