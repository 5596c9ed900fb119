#include "shell/elapse_tick.h"

#include <algorithm>

#include "objects/craft_slots.h"
#include "ship/gamer.h"
#include "world/frame_clock.h"
#include "world/transitions.h"

namespace {

constexpr int elapse_core_failure = 5;

// Pending minutes of a time skip run through the record's tick, one minute per five calls, after
// the call every tick makes.
int elapse_take_pending_minutes(GAMER_CLASS& record)
{
    const int minutes = std::max<int>(record.pendingMinutes, 0);
    game_minute += minutes;
    record.pendingMinutes = 0;
    return minutes * ms_per_game_minute / twelve_second_tick_ms + 1;
}

}  // namespace

// TODO(stand-in): the pre-tick and post-tick (craft fuel and figures, missile loads, status
// notice), the reactor overheat, the region-clear triggers, holding the landed teams, the
// commander's on-station message, the launch of stolen craft and the ship's energy books are not
// built yet.

void elapse_pre_tick()
{
}

void dvf_elapse_time()
{
    if (player_craft == nullptr || gamer == nullptr)
        return;
    const int steps = elapse_take_pending_minutes(*gamer);
    bool core_failed = false;
    for (int step = 0; step < steps; ++step)
        core_failed = gamer->tick() == elapse_core_failure || core_failed;
    if (core_failed)
        transit_to_command_craft();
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
