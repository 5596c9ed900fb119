// The player's navigation command: a route for the capital ship to a space region chosen by name.
#pragma once

struct region;

// Plots the player's craft from region `from` to the space region named `name` plus its last
// letter "Z" (any case): the craft heads for the first gate and shows its waypoint page. The
// navigation officer reports whether there is a route.
void route_to_region_named(region* from, const char* name);
