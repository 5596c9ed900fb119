#include "hud/hud_layout.h"

// TODO(stand-in): the cockpit and HUD layouts are not built yet; these only hold their values.
int zoom_repeat_ms = 0;
int last_hud_layout = -1;
