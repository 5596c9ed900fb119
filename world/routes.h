// Routes between regions and the craft slots' waypoint sets.
#pragma once

// Empties the waypoint set of craft slot 0-48.
void waypoint_set_reset(int slot);
