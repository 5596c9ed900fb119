/*
 * Drives the campaign steps through their stages by comparing the game clock with the minute the
 * current stage is due. Before that minute acm_step waits, watching for the player's arrival and
 * repeating signals; from then on it advances to the next stage or step. Stage ends are timed in
 * game minutes, the repeat signal in milliseconds of frame time.
 */
#include "mission/campaign.h"

#include <cstddef>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/save_file_globals.h"
#include "mission/script_signals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"

int campaign_state = 0;
int32_t campaign_step_due = 0;
int campaign_step_count = 0;
int campaign_step_index = -1;
int32_t campaign_retry_ms = campaign_retry_period_ms;
std::vector<CampaignStep> campaign_steps;

namespace {

constexpr int campaign_computer = 0;
constexpr int campaign_orders_delay_ms = 1000;
constexpr int campaign_orders_colour = 15;
constexpr int campaign_orders_mode = 4;

void campaign_signal(int32_t key)
{
    // Keeps the low 16 bits: key 65537 fires signal 1, and 65535 fires -1.
    script_fire_signal(static_cast<int16_t>(key & 0xFFFF));
}

// A log entry that could not be written the first time is tried once more: the failed attempt
// has started the log with its date header.
void campaign_start_step(const CampaignStep& step, int32_t now)
{
    campaign_state = 1;
    campaign_skip_enabled = 0;
    campaign_retry_ms = campaign_retry_period_ms;
    // A first stage of 30 minutes begun at minute 100 is due at 130.
    campaign_step_due = now + step.stage_minutes[0];
    if (acm_log(step.log_entries) == 0)
        acm_log(step.log_entries);
    comm_message(campaign_computer, text_lookup("DVV24"), "DVV24.WAV", campaign_orders_delay_ms, campaign_orders_colour,
                 campaign_orders_mode);
    campaign_signal(step.start_signal);
}

// A region index outside the table never matches, so such a step leaves stage 1 by time alone.
bool campaign_player_in(const CampaignStep& step)
{
    return player_craft != nullptr && step.region >= 0 && step.region < region_count &&
           player_craft->region == &regions[step.region];
}

// Stage 1 ends at the next call once the player is in the step's region; stages 2 and 3 repeat
// their signal every five seconds of game time.
void campaign_wait(const CampaignStep& step)
{
    // With the due minute at 0, the next acm_step takes the advance branch.
    if (campaign_player_in(step) && campaign_state == 1)
        campaign_step_due = 0;
    // Outside stages 2 and 3 the countdown is refilled on each call, so it does not run down.
    if (campaign_state != 2 && campaign_state != 3)
        campaign_retry_ms = campaign_retry_period_ms;
    campaign_retry_ms -= frame_ms;
    // At 16 ms a frame the countdown is 8 after 312 frames, and the next one takes it to -8 and
    // fires. A value above the period is also reloaded.
    if (campaign_retry_ms < 0 || campaign_retry_ms > campaign_retry_period_ms) {
        campaign_signal(step.repeat_signal);
        campaign_retry_ms = campaign_retry_period_ms;
    }
}

void campaign_advance(const CampaignStep& step, int32_t now)
{
    switch (campaign_state) {
    case 0: campaign_start_step(step, now); break;
    case 1:
        campaign_state = 2;
        campaign_step_due = now + step.stage_minutes[1];
        campaign_signal(step.arrival_signal);
        break;
    case 2:
        campaign_state = 3;
        campaign_step_due = now + step.stage_minutes[2];
        events_stop_sounds(ms_events);
        events_stop_sounds(minute_events);
        campaign_signal(step.third_signal);
        break;
    case 3:
        // The last step stays in its third stage.
        if (campaign_step_index + 1 < static_cast<int>(campaign_steps.size())) {
            ++campaign_step_index;
            campaign_start_step(campaign_steps[static_cast<size_t>(campaign_step_index)], now);
        }
        // On the last step the due minute is not renewed, so later calls keep coming here and
        // campaign_wait no longer repeats its signal.
        break;
    default: break;
    }
}

}  // namespace

const CampaignStep* current_campaign_step()
{
    if (campaign_step_index < 0 || campaign_step_index >= static_cast<int>(campaign_steps.size()))
        return nullptr;
    return &campaign_steps[static_cast<size_t>(campaign_step_index)];
}

void acm_step()
{
    if (campaign_steps.empty() || campaign_state == campaign_finished || gamer == nullptr)
        return;
    const auto now = static_cast<int32_t>(gamer->getClock());
    if (campaign_state == 0) {
        campaign_step_index = 0;
        // A due minute that is already set is kept, so the start is not pushed back on each frame.
        if (campaign_step_due == 0)
            campaign_step_due = now + 1;
    }
    const CampaignStep* const step = current_campaign_step();
    if (step == nullptr)
        return;
    if (now < campaign_step_due)
        campaign_wait(*step);
    else
        campaign_advance(*step, now);
}
