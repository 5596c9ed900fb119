// World services that the frame loop drives once per frame.
#pragma once

#include <cstdint>

struct region;

// The running region transition, 0 when none runs, and the ms left in its stage.
extern uint32_t transit_state;
extern int transit_timer_ms;
// Hold-off in ms between two hazard warnings.
extern int hazard_warning_ms;
// Per-frame counters of the collision pass, reset by the frame loop: the candidates of the beam
// and light tests, and those of them that passed the box test.
extern int collision_candidates;
extern int collision_pairs_tested;

// One frame of the running transition.
void transit_update();
// Proximity warnings, black-hole damage and gate entry for the player's craft.
void check_region_hazards();
// Counts the fighters' launch countdowns down by frame_ms.
void fighter_launch_countdowns();
// Advances the hyperspace anomalies of the region by ms.
void anomaly_tick(region* where, int ms);
