#include "hud/hud_panels.h"

// TODO(stand-in): the hot-button read-outs are not built yet; each draws nothing.

void status_readouts_draw() {}
void craft_button_readouts_draw() {}
