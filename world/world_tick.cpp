/*
 * Defines shared hazard and collision counters, and steps a region's anomalies, counting before
 * removal.
 */
#include "world/world_tick.h"

#include "world/anomalies.h"

int hazard_warning_ms = 0;
int collision_candidates = 0;
int collision_pairs_tested = 0;

void anomaly_tick(region* where, int ms)
{
    anomalies_count_transit(where, ms);
    anomalies_remove_finished(where);
}
