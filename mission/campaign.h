// The campaign step sequencer.
#pragma once

inline constexpr int campaign_finished = 4;

// The sequencer's state; 4 when the campaign is finished.
extern int campaign_state;

void acm_step();
