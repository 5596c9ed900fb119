// The upgrade level chosen on the logistics screen, which an upgrade repair installs.
#pragma once

#include <cstdint>

extern uint8_t upgrade_selection;
