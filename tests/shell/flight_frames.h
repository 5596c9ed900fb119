// The shell in flight for the frame-pass tests: the player in a craft, a profile loaded, the
// flight screen active and the frame passes begun; and back out again.
#pragma once

#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "world/event_queue.h"

namespace shell_test {

inline void begin_flight_frames(dynamic* craft)
{
    player_craft = craft;
    loaded_profile_slot = 0;
    active_screen = return_screen = screen_flight;
    flush_command_keys();
    begin_game_frames();
}

// The player in a deployed fighter (slot 1) beside the deployed command craft, in flight, with
// the game clock at its start.
inline void begin_fighter_flight()
{
    craft_slots_construct();
    craft_slots[0].deploy_state = 1;
    craft_slots[1].deploy_state = 1;
    craft_slots[1].slot = 1;
    begin_flight_frames(&craft_slots[1]);
    game_ms = 0;
    game_minute = 0;
    minute_ms_left = ms_per_game_minute;
}

// A world built in the passes leaves its scenario's launch asked for in the exit option; the next
// test's first pass would launch from a station that is no longer there. Its objects' queued
// events would name freed objects to the next world save, and the object it last viewed would
// anchor the next test's view.
inline void end_flight_frames()
{
    events_free(&minute_events);
    events_free(&ms_events);
    player_craft = nullptr;
    viewed_object = nullptr;
    loaded_profile_slot = -1;
    flush_command_keys();
    config_mgr.setExitOption(0);
}

}  // namespace shell_test
