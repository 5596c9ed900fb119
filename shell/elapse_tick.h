// The twelve-second tick and the capital ship's per-frame bookkeeping.
#pragma once

void elapse_pre_tick();
void dvf_elapse_time();
void elapse_post_tick();
void ship_energy_bookkeeping();
void release_tube_missiles();
void watch_fighter_pilots();

// The pre-tick, the tick and the post-tick in that order.
void run_twelve_second_tick();
