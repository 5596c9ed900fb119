// Which region the tactical map may show, and the static it shows for one frame when it falls back
// to the player's own region.
#pragma once

// Whether the map may go on showing map_region: the player's craft is there or in its parent
// space, the region was opened from a menu or is always open, or a probe of the command craft is
// there.
bool tacops_region_allowed();
// Back to the player's region, with the view reset and the selection dropped.
void tacops_fall_back();
// Random white noise over a cleared screen.
void tacops_draw_static();
