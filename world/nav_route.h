// The player's navigation route as the HUD holds it: the route the waypoint page shows, searched
// once and kept between frames, and the cancelling of the navigation target.
#pragma once

struct dynamic;

// The craft the cached route (hud_route) was built for, and its start and end region indexes;
// null and -1 with no route cached.
extern dynamic* hud_route_owner;
extern int hud_route_ends[2];

// Cancels the player's navigation target.
void clear_nav_route();
// Gives the cached route back and forgets it.
void hud_route_free();
// As hud_route_free, when the world is freed.
void hud_route_reset();
// After a jump the waypoint page shows the hop the command craft has reached.
void hud_route_sync_index();
// The slot is the command craft and one of its route's hops starts in its current region.
bool hud_route_contains_region(int slot);
// The command craft's route to its navigation target, rebuilt when the target, the craft or its
// region no longer fit the cached one; null without a target or a route.
const struct route* hud_route_current();
