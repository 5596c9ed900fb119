// The view keys and the external camera's presets: they read the player's craft and set the
// camera records of draw/camera_view.h.
#pragma once

// View key 1-6 (forward, left, right, rear, up, down) for the player's vehicle kind; forward in
// the forward view flips view_toggle instead.
void select_view(int kind);
// The external camera around the player's object: a preset (0-4 angles, 5 the target, 6 the map
// selection), an external mode and a distance scale.
void set_external_view(int preset, int mode, float scale);
