#include "ship/fleet_command.h"

int32_t fleet_command_state = 0;
