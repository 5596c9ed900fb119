// The on-foot weapon overlays: the zoom circles with the zoom and ammunition read-outs, and the
// raised scope with its vision mode and, in mode 1, the three displays inside it.
#pragma once

struct frame3d;

void weapon_zoom_draw(const frame3d& camera);
void weapon_scope_draw(const frame3d& camera);
