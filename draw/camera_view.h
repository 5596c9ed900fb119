// The camera's view modes as the controls select them.
#pragma once

// Camera view code: 1 forward cockpit view, 24 on foot, 31 external, 32 tactical map.
extern int view_mode;
extern int external_view_on;
extern int external_view_mode;
extern float external_view_distance;
// Screen row the mouse aims through.
extern int aim_center_y;

// View key 1-6 for the player's vehicle kind (1 the forward view).
void select_view(int n);
// An external camera preset, a flag and a distance factor.
void set_external_view(int preset, int flag, float distance);
