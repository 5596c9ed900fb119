// World services that the frame loop drives once per frame.
#pragma once

#include <cstdint>

#include "world/landing_holds.h"
#include "world/transit_state.h"

struct region;

// Hold-off in ms between two hazard warnings.
extern int hazard_warning_ms;
// Per-frame counters of the collision pass, reset by the frame loop: the candidates of the beam
// and light tests, and those of them that passed the box test.
extern int collision_candidates;
extern int collision_pairs_tested;

// Proximity warnings, black-hole damage and gate entry for the player's craft.
void check_region_hazards();
// Advances the hyperspace anomalies of the region by ms.
void anomaly_tick(region* where, int ms);
