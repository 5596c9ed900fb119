#include "draw/hud_visibility.h"

// The HUD's draw sets it each frame; hidden until the first HUD frame.
int hud_visible = 0;
