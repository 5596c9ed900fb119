// Whether the player holds fleet command and control.
#pragma once

#include <cstdint>

// 0 off, 1 on, 2 on because cheats are enabled.
extern int32_t fleet_command_state;
