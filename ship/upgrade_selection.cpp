#include "ship/upgrade_selection.h"

// TODO(stand-in): the logistics screen is not built yet; nothing chooses a level, so it stays 0.
uint8_t upgrade_selection = 0;
