#include "world/world_tick.h"

#include "world/anomalies.h"

uint32_t transit_state = 0;
int transit_timer_ms = 0;
int hazard_warning_ms = 0;
int collision_candidates = 0;
int collision_pairs_tested = 0;

// TODO(stand-in): no transitions exist yet; nothing ever runs.
void transit_update()
{
}

// TODO(stand-in): fighter launches are not built yet.
void fighter_launch_countdowns()
{
}

void anomaly_tick(region* where, int ms)
{
    anomalies_count_transit(where, ms);
    anomalies_remove_finished(where);
}
