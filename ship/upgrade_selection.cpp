#include "ship/upgrade_selection.h"

// TODO(stand-in): the LOGISTIX computer's upgrade page chooses the level; until it is built nothing
// chooses one, so it stays 0.
uint8_t upgrade_selection = 0;
