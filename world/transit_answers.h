// The world's answers to the player's comm prompts and transit keys: towing home, deliveries,
// recoveries, captures, the return to space, self-destruct and the station menu.
#pragma once

#include "world/self_destruct.h"
#include "world/transit_relocation.h"
#include "world/on_foot_uses.h"
#include "world/transitions.h"

// The command craft is towed to a base the player may use.
inline void transit_tow_to_base()
{
    transit_relocate_to_base();
}
// Answers to the delivery and capture questions (1 yes, 0 no).
void transit_deliver_answer(int yes);
void transit_capture_answer(int yes);
// Takes the towed object aboard.
void transit_recover_towed();
// The player's craft leaves the planet surface for space.
inline void transit_return_to_space()
{
    transit_leave_planet_request();
}
// The answer to the station question: the station's sound and menu.
inline void station_menu_open()
{
    transit_station_use();
}
