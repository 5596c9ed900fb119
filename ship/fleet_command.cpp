/*
 * Defines the fleet command state, initially off with no reasons.
 */
#include "ship/fleet_command.h"

int32_t fleet_command_state = 0;
const char* fleet_command_reasons[fleet_command_reason_count] = {};
