#include "draw/hud_visibility.h"

// TODO(stand-in): the HUD is not built yet; nothing sets this, so it stays hidden.
int hud_visible = 0;
