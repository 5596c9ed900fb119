// The twelve-second tick and the capital ship's per-frame bookkeeping.
#pragma once

#include <cstdint>

// The commander's location id the pre-tick saw, -1 before the first.
extern int16_t commander_location_before_tick;

void elapse_pre_tick();
void dvf_elapse_time();
void elapse_post_tick();
void ship_energy_bookkeeping();
void release_tube_missiles();
void watch_fighter_pilots();
// Stores the health percent of a ship system of the player record.
void ship_system_set_health(int system, int percent);

// The pre-tick, the tick and the post-tick in that order.
void run_twelve_second_tick();
