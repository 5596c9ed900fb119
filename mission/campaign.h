// The campaign step sequencer.
#pragma once

#include <cstdint>

inline constexpr int campaign_finished = 4;

// The sequencer's state; 4 when the campaign is finished.
extern int campaign_state;

// The campaign position the save file carries: the game minute the current step is due, the
// number of steps the mission loaded and the current step's place among them (-1: none).
extern int32_t campaign_step_due;
extern int campaign_step_count;
extern int campaign_step_index;

void acm_step();
