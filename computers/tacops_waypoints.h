// The waypoint sets on the tactical map: each set's markers, legs and ranges, the numbered points
// with their pick labels, and the call sign of the craft that flies them.
#pragma once

// The palette colour of a set: the command craft, fighters, shuttles, ground vehicles and the
// rest each their own; the set the panel edits stands out.
int tacops_waypoint_colour(int set);
// Every set's waypoints in the map's region.
void tacops_draw_waypoints();
