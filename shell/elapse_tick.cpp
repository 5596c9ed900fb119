#include "shell/elapse_tick.h"

// TODO(stand-in): the player record's twelve-second upkeep (repairs, stores, crew, periodic
// script triggers) and the ship's energy books are not built yet.

void elapse_pre_tick()
{
}

void dvf_elapse_time()
{
}

void elapse_post_tick()
{
}

void ship_energy_bookkeeping()
{
}

void release_tube_missiles()
{
}

void watch_fighter_pilots()
{
}

void run_twelve_second_tick()
{
    elapse_pre_tick();
    dvf_elapse_time();
    elapse_post_tick();
}
