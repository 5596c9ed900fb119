#include "shell/keyboard_overlays.h"

// TODO(stand-in): the overlays themselves are not built yet; only their state exists, and
// nothing opens one.
int overlay_state = 0;
