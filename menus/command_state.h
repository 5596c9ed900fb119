// The pause that popup menus impose, the tactical map's region, and the per-frame fleet checks.
#pragma once

#include <cstdint>

struct region;

// While non-zero only input, drawing and presentation run.
extern uint32_t pause_count;
// The region shown on the tactical map, or null.
extern region* map_region;

void update_craft_readiness();
void check_fleet_command();
