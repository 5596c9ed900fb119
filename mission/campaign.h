// The campaign step sequencer.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int campaign_finished = 4;

// The sequencer's state; 4 when the campaign is finished.
extern int campaign_state;

// The campaign position the save file carries: the game minute the current step is due, the
// number of steps the mission loaded and the current step's place among them (-1: none).
extern int32_t campaign_step_due;
extern int campaign_step_count;
extern int campaign_step_index;

// One step of a campaign mission, in mission-file order.
struct CampaignStep {
    int32_t id = 0;               // the scripts' section headers and conditions compare it
    int32_t region = 0;           // index of the target region
    int32_t start_signal = 0;
    int32_t arrival_signal = 0;
    int32_t third_signal = 0;
    int32_t repeat_signal = 0;
    int32_t stage_minutes[3] = {};
    std::vector<uint16_t> log_entries;  // string-table indexes of the orders' paragraphs
};

extern std::vector<CampaignStep> campaign_steps;

// The current step; null when the mission has none or the index is outside the steps.
const CampaignStep* current_campaign_step();

// The countdown of the repeat signal of stages 2 and 3, reloaded with five seconds.
inline constexpr int32_t campaign_retry_period_ms = 5000;
extern int32_t campaign_retry_ms;

// One step of the sequencer, once a frame: starts the first step a game minute after the first
// frame, waits for the player to reach the step's region or for the stage's time to run out,
// drives the step through its three stages and signals the scripts at each.
void acm_step();

// Appends the headquarters entry of the log paragraphs (string-table indexes) to the captain's
// log in one write: 1 when written, 0 when the log could not be opened (its date header is
// written through the player record then).
int acm_log(const std::vector<uint16_t>& entries);
