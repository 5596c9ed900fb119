#include "ship/upgrade_selection.h"

// Set by the LOGISTIX upgrade list when the player chooses a level.
uint8_t upgrade_selection = 0;
